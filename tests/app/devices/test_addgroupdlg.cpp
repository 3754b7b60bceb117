// The add-group dialog: which button keeps it open, what it tells, and that the name field is
// emptied for the next name whatever became of the last one.
#include "caddgroupdlg.h"
#include "devicesfixture.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton* button(const CAddGroupDlg& dialog, const QString& text)
{
    return buttonWithText(&dialog, text);
}

using AddGroupDlg = DevicesFixture;

TEST_F(AddGroupDlg, EachButtonAddsTellsAndEmptiesTheField)
{
    logIn();
    ASSERT_GT(m_gateway->addGroup("Hall"), 0);
    struct Case
    {
        const char* name;
        const char* button;
        QStringList tips;
        bool staysOpen;
        bool added;
    };
    const Case cases[] = {
        {"Yard", "Save and Continue", {"Added Success!"}, true, true},
        {"Roof", "Save", {"Added Success!"}, false, true},
        {"", "Save and Continue", {"Input group name!"}, true, false},
        {"", "Save", {"Input group name!"}, false, false},
        // Blanks alone would be a nameless folder in every tree.
        {"   ", "Save and Continue", {"Input group name!"}, true, false},
        {"\t ", "Save", {"Input group name!"}, false, false},
        // A taken name is refused without a word.
        {"Hall", "Save and Continue", {}, true, false},
        {"Hall", "Save", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.button);
        const QStringList before = groupNames();
        CAddGroupDlg dialog;
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>();
        field->setText(c.name);
        EXPECT_EQ(tipsOf([&] { QTest::mouseClick(button(dialog, c.button), Qt::LeftButton); }),
                  c.tips);
        EXPECT_EQ(dialog.isVisible(), c.staysOpen);
        EXPECT_EQ(field->text(), "");
        QStringList expected = before;
        if (c.added)
            expected << c.name;
        EXPECT_EQ(groupNames(), expected);
    }
}

TEST_F(AddGroupDlg, TheFormAsTheOperatorSeesIt)
{
    CAddGroupDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Add Group");
    EXPECT_EQ(dialog.size(), QSize(350, 200));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    auto* field = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(field->placeholderText(), "Input group name please");
    QTest::keyClicks(field, QString(40, 'g'));
    EXPECT_EQ(field->text(), QString(32, 'g'));
    for (const char* text : {"Save", "Save and Continue"})
        EXPECT_EQ(button(dialog, text)->objectName(), "CommonToolButton") << text;
}

} // namespace
