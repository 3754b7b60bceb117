// The save-view dialog: a name of at most 32 characters, sent as typed while the dialog is still
// open, a tip for an empty one, and a name longer than the library keeps cut on a letter
// boundary so that the view is stored under a whole name.
#include "caddviewprojectdlg.h"
#include "livewindow.h"
#include "tipplaces.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Types the name into an open dialog and presses Save; what the signal carried and whether the
// dialog was on screen then.
struct Sent
{
    QStringList names;
    bool openWhenSent = false;
};

Sent saveName(CAddViewProjectDlg& dialog, const QString& name)
{
    Sent sent;
    QObject::connect(&dialog, &CAddViewProjectDlg::viewSaved, &dialog, [&](const QString& text) {
        sent.names.append(text);
        sent.openWhenSent = dialog.isVisible();
    });
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QLineEdit*>()->setText(name);
        dialog.findChild<QToolButton*>("CommonToolButton")->click();
    });
    dialog.exec();
    return sent;
}

} // namespace

using AddViewDialog = WithLiveWindow<GatewayFixture>;

TEST_F(AddViewDialog, TheFormTakesAtMost32Characters)
{
    CAddViewProjectDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Add View");
    EXPECT_EQ(dialog.minimumSize(), QSize(350, 200));
    EXPECT_EQ(dialog.maximumSize(), QSize(350, 200));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Name:");
    auto* edit = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(edit->placeholderText(), "Input view name please");
    const auto* save = dialog.findChild<QToolButton*>("CommonToolButton");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save");
    EXPECT_EQ(save->size(), QSize(80, 35));

    dialog.show();
    QTest::keyClicks(edit, QString(33, QLatin1Char('v')));
    EXPECT_EQ(edit->text(), QString(32, QLatin1Char('v')));
}

// Without a window manager the dialog has no frame to close it by: Cancel leaves it unsaved.
TEST_F(AddViewDialog, CancelLeavesWithoutSaving)
{
    CAddViewProjectDlg dialog;
    QSignalSpy saved(&dialog, &CAddViewProjectDlg::viewSaved);
    QToolButton* cancel = nullptr;
    for (auto* button : dialog.findChildren<QToolButton*>("CommonToolButton")) {
        if (button->text() == "Cancel")
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->size(), QSize(80, 35));
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QLineEdit*>()->setText("lobby");
        cancel->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(tips().isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AddViewDialog, AnEmptyNameShowsATipAndTheDialogStays)
{
    CAddViewProjectDlg dialog;
    QSignalSpy saved(&dialog, &CAddViewProjectDlg::viewSaved);
    dialog.show();
    TipPlaces places;
    dialog.findChild<QToolButton*>("CommonToolButton")->click();
    EXPECT_EQ(tips(), QStringList{"Input view name!"});
    EXPECT_TRUE(places.standsBy("Input view name!", dialog.findChild<QLineEdit*>()));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AddViewDialog, TheNameGoesOutAsTypedBeforeTheDialogCloses)
{
    for (const QString& name : {QStringLiteral("   "), QStringLiteral("  front door "),
                                QStringLiteral("x"), QString(32, QLatin1Char('w'))}) {
        SCOPED_TRACE(qPrintable(name));
        CAddViewProjectDlg dialog;
        const Sent sent = saveName(dialog, name);
        EXPECT_EQ(sent.names, QStringList{name});
        EXPECT_TRUE(sent.openWhenSent);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(tips().isEmpty());
}

// The library keeps 63 bytes of a name; 32 letters of other scripts take more.
TEST_F(AddViewDialog, ALongNameIsCutOnALetterBoundaryAndStoredWhole)
{
    ASSERT_GT(playInWindow("hall", 0), 0);

    const QString cyrillic = QStringLiteral("ж");
    const QString han = QStringLiteral("视");
    const QString accented = QStringLiteral("e\u0301");
    const QString smile = QStringLiteral("\U0001F600");
    const struct
    {
        const char* what;
        QString typed;
        QString stored;
    } rows[] = {
        {"32 two-byte letters", cyrillic.repeated(32), cyrillic.repeated(31)},
        {"a Latin letter and 31 three-byte letters", "a" + han.repeated(31),
         "a" + han.repeated(20)},
        {"an accent past the last byte", han.repeated(20) + "a" + accented, han.repeated(20) + "a"},
        {"16 four-byte letters", smile.repeated(16), smile.repeated(15)},
        {"63 bytes", han.repeated(21), han.repeated(21)},
        {"32 Latin letters", QString(32, QLatin1Char('v')), QString(32, QLatin1Char('v'))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CAddViewProjectDlg dialog;
        const Sent sent = saveName(dialog, row.typed);
        ASSERT_EQ(sent.names.size(), 1);
        EXPECT_EQ(sent.names[0], row.stored);

        // Saved as the live-view page saves it.
        QSignalSpy added(m_gateway, &CGlobalLogic::viewProjectAdded);
        const int view =
            m_gateway->createViewProject(sent.names[0].toLocal8Bit().constData(), 0, 1);
        ASSERT_GT(view, 0);
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.at(0).at(1).toString(), row.stored);
        OVK_ViewProjectInfo project;
        ASSERT_EQ(m_gateway->getViewProject(view, &project), 1);
        EXPECT_EQ(QByteArray(project.Name), row.stored.toUtf8());
    }
}
