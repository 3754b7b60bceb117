// The add-group dialog: which button keeps it open, what it tells, what stays in the name field,
// and that it frames itself where no window manager does.
#include "caddgroupdlg.h"
#include "ctitlebanddialog.h"
#include "devicesfixture.h"
#include "dialogedge.h"
#include "tipplaces.h"

#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QTranslator>

namespace {

QToolButton* button(const CAddGroupDlg& dialog, const QString& text)
{
    return buttonWithText(&dialog, text);
}

using AddGroupDlg = DevicesFixture;

// A name that went in is emptied for the next one; a refused one stays to be corrected, and the
// dialog with it, whichever button was pressed.
TEST_F(AddGroupDlg, EachButtonAddsOrTellsWhyNot)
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
        const char* left; // in the field afterwards
    };
    const Case cases[] = {
        {"Yard", "Save and Continue", {"Added Success!"}, true, true, ""},
        {"Roof", "Save", {"Added Success!"}, false, true, ""},
        {"", "Save and Continue", {"Input group name!"}, true, false, ""},
        {"", "Save", {"Input group name!"}, true, false, ""},
        // Blanks alone would be a nameless folder in every tree.
        {"   ", "Save and Continue", {"Input group name!"}, true, false, ""},
        {"\t ", "Save", {"Input group name!"}, true, false, ""},
        // Blanks around a name would make two groups that read the same.
        {" padded",
         "Save and Continue",
         {"Group name cannot begin or end with a blank!"},
         true,
         false,
         " padded"},
        {"padded\t",
         "Save",
         {"Group name cannot begin or end with a blank!"},
         true,
         false,
         "padded\t"},
        {" Hall ", "Save", {"Group name cannot begin or end with a blank!"}, true, false, " Hall "},
        {"Front door", "Save and Continue", {"Added Success!"}, true, true, ""},
        {"Hall", "Save and Continue", {"Group name is already used!"}, true, false, "Hall"},
        {"Hall", "Save", {"Group name is already used!"}, true, false, "Hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.button);
        const QStringList before = groupNames();
        CAddGroupDlg dialog;
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>();
        field->setText(c.name);
        TipPlaces places;
        EXPECT_EQ(tipsOf([&] { QTest::mouseClick(button(dialog, c.button), Qt::LeftButton); }),
                  c.tips);
        // What is wrong with the name stands by it.
        if (!c.added)
            EXPECT_TRUE(places.standsBy(c.tips.value(0), field));
        EXPECT_EQ(dialog.isVisible(), c.staysOpen);
        EXPECT_EQ(field->text(), c.left);
        QStringList expected = before;
        if (c.added)
            expected << c.name;
        EXPECT_EQ(groupNames(), expected);
    }
}

// The default group reads in the operator's language; its stored name is one an operator of
// another language never sees. Either is taken: a group of that name would read as a second
// default group.
TEST_F(AddGroupDlg, TheDefaultGroupsShownAndStoredNamesAreTaken)
{
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ULP_BUILD_BIN "/translations/Russian.qm")));
    QCoreApplication::installTranslator(&russian);
    logIn();
    const QString taken =
        QCoreApplication::translate("CAddGroupDlg", "Group name is already used!");
    ASSERT_NE(taken, "Group name is already used!");
    const QStringList before = groupNames();
    for (const QString& name :
         {QStringLiteral("Группа по умолчанию"), QStringLiteral("Default Group")}) {
        SCOPED_TRACE(name.toStdString());
        CAddGroupDlg dialog;
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>();
        field->setText(name);
        EXPECT_EQ(tipsOf([&] {
                      QTest::mouseClick(
                          button(dialog, QCoreApplication::translate("CAddGroupDlg", "Save")),
                          Qt::LeftButton);
                  }),
                  QStringList{taken});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(field->text(), name);
        EXPECT_EQ(groupNames(), before);
    }
}

TEST_F(AddGroupDlg, CancelClosesAndAddsNothing)
{
    logIn();
    const QStringList before = groupNames();
    CAddGroupDlg dialog;
    dialog.show();
    dialog.findChild<QLineEdit*>()->setText("Porch");
    EXPECT_EQ(tipsOf([&] { QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton); }),
              QStringList());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(groupNames(), before);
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
    for (const char* text : {"Save", "Save and Continue", "Cancel"})
        EXPECT_EQ(button(dialog, text)->objectName(), "CommonToolButton") << text;
}

// Without a window manager nothing frames the dialog: it draws its own edge and title, and is
// dragged by its title band.
TEST_F(AddGroupDlg, FramesItselfWithoutAWindowManager)
{
    QWidget page;
    CAddGroupDlg dialog(&page);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GE(lowestEdgeContrast(&dialog, page.palette().color(QPalette::Window)),
              kVisibleEdgeContrast);
    EXPECT_TRUE(titleDrawnInBand(&dialog, CTitleBandDialog::kBandBottom));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    const QPoint band(dialog.width() / 2, CTitleBandDialog::kBandBottom / 2);
    ASSERT_EQ(dialog.childAt(band), nullptr);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, band);
    QTest::mouseMove(&dialog, band + QPoint(40, 25));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, band + QPoint(40, 25));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
}

} // namespace
