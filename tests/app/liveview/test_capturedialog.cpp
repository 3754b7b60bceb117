// The capture dialog: its form, what it shows of a captured file, the picture sized on show, and
// the factory running it for every capture, from a file or a device's live window, keeping the
// saved pictures and deleting the others.
#include "capplifecycle.h"
#include "capptiming.h"
#include "captureoperator.h"
#include "ccapturedialog.h"
#include "ctitlebanddialog.h"
#include "livewindow.h"
#include "pagefixture.h"
#include "plaintext.h"
#include "quiethome.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <thread>

namespace {

// A folder whose path names no picture format, so only the names a test gives decide.
class PictureFolder
{
public:
    // QTemporaryDir puts random letters in the folder's name, and they can happen to spell a word
    // such as "bmp". The format check works on the whole path, as the row "jpeg/shot.png" shows by
    // expecting JPG, so such a name would change a test's result. The member's initialiser has
    // already made the first folder when this body runs.
    PictureFolder()
    {
        // QString::contains respects case here. Upper-case "BMP" is in the list, but "JPG" and
        // "PNG" are not: the tests expect SHOT.JPG and SHOT.PNG to match no format.
        static const char* const FORMAT_WORDS[] = {"bmp", "BMP", "jpg", "jpeg", "png"};
        auto namesFormat = [](const QString& path) {
            for (const char* word : FORMAT_WORDS)
                if (path.contains(QLatin1String(word)))
                    return true;
            return false;
        };
        // The new folder is created while the old one still exists, so it cannot get the same
        // name. The assignment then destroys the old QTemporaryDir, which removes its folder from
        // disk.
        while (namesFormat(m_dir->path()))
            m_dir = std::make_unique<QTemporaryDir>();
    }

    QString path() const { return m_dir->path(); }

    // Writes a picture of the size in the given format under the relative path: its left half
    // red, its right half blue.
    QString picture(const QString& relative, const char* format, QSize size) const
    {
        const QString path = m_dir->filePath(relative);
        // QImage::save does not create folders, so a relative path such as "upper/SHOT.JPG" needs
        // its parent made first. For a bare file name this is the temporary folder itself, and
        // mkpath has nothing to do.
        QDir().mkpath(QFileInfo(path).path());
        // A new QImage holds undefined pixels. The two rectangles below must therefore cover all
        // of it.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        // The right half takes what the integer division left over: a width of 471 gives 235 red
        // columns and 236 blue ones, with no unpainted column between them.
        painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                         Qt::blue);
        // The painter has to let go of the image before it is saved, or the drawing may not be
        // finished.
        painter.end();
        // The format is passed explicitly, so the file's content follows the argument and not the
        // extension. A failed save marks the test as failed but still returns the path.
        EXPECT_TRUE(image.save(path, format)) << qPrintable(path);
        return path;
    }

    // A file of that name that is no picture.
    QString broken(const QString& relative) const
    {
        const QString path = m_dir->filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes may sit in QFile's buffer until the object closes on return, which is before
        // the caller can use the path.
        file.write("not a picture");
        return path;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir = std::make_unique<QTemporaryDir>();
};

// Near enough for a picture that went through a lossy format.
bool near(const QColor& seen, Qt::GlobalColor expected)
{
    // Each channel may be off by at most 23. Red is 255, 0, 0, so a pixel passes with red from 232
    // up and green and blue up to 23. The two halves of a test picture cannot be taken for each
    // other.
    const QColor want(expected);
    return std::abs(seen.red() - want.red()) < 24 && std::abs(seen.green() - want.green()) < 24 &&
           std::abs(seen.blue() - want.blue()) < 24;
}

// Text in another layout gives an invalid QDateTime rather than an error, so the table test checks
// isValid before it compares times.
QDateTime shownTime(const CaptureOperator::Seen& seen)
{
    return QDateTime::fromString(seen.time, QStringLiteral("yyyy-MM-dd,hh:mm:ss"));
}

QDateTime thisSecond()
{
    QDateTime now = QDateTime::currentDateTime();
    // The dialog shows whole seconds. A capture at 10:00:05.700 reads 10:00:05, which would seem
    // earlier than a start time of 10:00:05.400. With the milliseconds dropped, both are 10:00:05
    // and the "not before" check holds.
    return now.addMSecs(-now.time().msec());
}

} // namespace

// GoogleTest builds a new fixture object for each test, so the pictures of one test are gone
// before the next begins.
class CaptureDialog : public GatewayFixture
{
protected:
    PictureFolder m_folder;
};

TEST_F(CaptureDialog, TheFormHasItsNamesPlacesAndTexts)
{
    CCaptureDialog dialog;
    EXPECT_EQ(dialog.objectName(), "CaptureDlg");
    EXPECT_EQ(dialog.windowTitle(), "Capture Infomation");
    // The form as drawn, below the title band the dialog frames itself with.
    constexpr int band = CTitleBandDialog::kBandBottom;
    // Equal minimum and maximum sizes are what fix the dialog's size.
    EXPECT_EQ(dialog.minimumSize(), QSize(731, 460 + band));
    EXPECT_EQ(dialog.maximumSize(), QSize(731, 460 + band));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    // Geometry is relative to the parent widget. verticalLayoutWidget lies inside the group box,
    // so its y of 20 has no band added, while the others are placed on the dialog and move down by
    // it. Its 471 by 381 is also the area that the picture sizes in the later tests are worked out
    // from.
    const struct
    {
        const char* name;
        QRect place;
    } places[] = {
        {"groupBoxPic", {10, band, 491, 411}},
        {"verticalLayoutWidget", {10, 20, 471, 381}},
        // A little wider than first drawn, so "Device:" in Russian leaves the date whole.
        {"gridLayoutWidget", {506, 40 + band, 215, 371}},
        {"horizontalLayoutWidget", {10, 420 + band, 701, 32}},
    };
    for (const auto& row : places) {
        const QWidget* widget = dialog.findChild<QWidget*>(row.name);
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->geometry(), row.place) << row.name;
    }
    EXPECT_EQ(dialog.findChild<QWidget*>("verticalLayoutWidget")->parentWidget()->objectName(),
              "groupBoxPic");

    const struct
    {
        const char* caption;
        const char* text;
    } captions[] = {{"label_11", "Device:"}, {"label_13", "Channel:"}, {"label", "Time:"},
                    {"label_3", "Format:"},  {"label_5", "Size:"},     {"label_10", "Save Path:"}};
    for (const auto& row : captions)
        EXPECT_EQ(dialog.findChild<QLabel*>(row.caption)->text(), row.text) << row.caption;

    // Both buttons carry the same object name, so they can only be told apart by position.
    // findChildren returns them in child order, and the count is asserted before they are indexed.
    const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>("CommonToolButton");
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Save");
    EXPECT_EQ(buttons[1]->text(), "Cancel");
    for (const QToolButton* button : buttons)
        EXPECT_EQ(button->minimumSize(), QSize(75, 30));
    const QLineEdit* folder = dialog.findChild<QLineEdit*>("lineEditSavePath");
    EXPECT_TRUE(folder->isReadOnly());
    EXPECT_EQ(folder->minimumWidth(), 300);

    // The reason stays out of sight, filled and selected.
    const QTextEdit* reason = dialog.findChild<QTextEdit*>("textEditReason");
    EXPECT_TRUE(reason->isHidden());
    EXPECT_TRUE(dialog.findChild<QLabel*>("labelReson")->isHidden());
    EXPECT_EQ(reason->toPlainText(), "Daily maintenance");
    EXPECT_EQ(reason->textCursor().selectedText(), "Daily maintenance");
}

// Rows run in order on one dialog: a format no test matches keeps the row before's, and a
// picture fills the width of its area unless it is too tall for it.
TEST_F(CaptureDialog, TheDeviceNameShowsAsTyped)
{
    CCaptureDialog dialog;
    auto* name = dialog.findChild<QLabel*>("labelDeviceName");
    ASSERT_NE(name, nullptr);
    // A QLabel by default guesses whether its text is rich text, so a device name containing tags
    // would be rendered as formatting unless the label is told otherwise.
    name->setText(kMarkupName);
    EXPECT_TRUE(showsAsTyped(name));
}

TEST_F(CaptureDialog, ShowsTheFileItsFormatItsSizeAndThePictureSizedToTheLabel)
{
    // The area is 471 by 381 and fractions are cut off. 800x600 at full width needs 471 * 600 /
    // 800 = 353.25, so it shows as 471x353. 352x288 would need a height of 385, more than 381, so
    // the height decides: 381 * 352 / 288 = 465.67 gives 465x381. Small pictures are enlarged the
    // same way: 100x200 becomes 190x381. The order of rows matters for the format: SHOT.JPG
    // matches nothing and keeps BMP from the row above, and SHOT.PNG keeps JPG.
    const struct
    {
        const char* relative;
        const char* writtenAs;
        QSize size;
        int channel;
        const char* format;
        QSize shown;
    } rows[] = {
        {"pictures/20160101_120000.bmp", "BMP", {800, 600}, 0, "BMP", {471, 353}},
        {"upper/SHOT.JPG", "JPG", {352, 288}, 3, "BMP", {465, 381}},
        {"upper/SHOT.BMP", "BMP", {288, 352}, 15, "BMP", {311, 381}},
        {"jpeg/shot.png", "PNG", {1920, 1080}, 1, "JPG", {471, 264}},
        {"upper/SHOT.PNG", "PNG", {704, 576}, 2, "JPG", {465, 381}},
        {"png/shot.jpeg", "JPG", {100, 200}, 2, "JPG", {190, 381}},
        {"lower/shot.png", "PNG", {400, 300}, 63, "PNG", {471, 353}},
        {"lower/shot.jpg", "JPG", {471, 381}, 7, "JPG", {471, 381}},
    };
    CCaptureDialog dialog;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.relative);
        const QString path = m_folder.picture(row.relative, row.writtenAs, row.size);
        // The two time stamps enclose both setCaptureInfo and show, so the check holds whichever
        // of them sets the time. The later stamp keeps its milliseconds, because a time cut to the
        // second cannot exceed it.
        const QDateTime before = thisSecond();
        dialog.setCaptureInfo(999, row.channel, 5, path);
        dialog.show();
        const QDateTime after = QDateTime::currentDateTime();
        // The dialog is read while it is still on screen, since the picture gets its size on show.
        const CaptureOperator::Seen seen = CaptureOperator::read(dialog);
        dialog.hide();

        EXPECT_EQ(seen.title, QFileInfo(path).fileName());
        EXPECT_EQ(seen.folder, QFileInfo(path).path());
        EXPECT_EQ(seen.format, row.format);
        EXPECT_EQ(seen.size, QStringLiteral("%1*%2").arg(row.size.width()).arg(row.size.height()));
        // Channels count from 0 inside the program and from 1 on screen: 63 shows as 64.
        EXPECT_EQ(seen.channel, QString::number(row.channel + 1));
        // No device of that id: the name stays empty.
        EXPECT_EQ(seen.device, QString());
        EXPECT_TRUE(shownTime(seen).isValid()) << qPrintable(seen.time);
        EXPECT_GE(shownTime(seen), before);
        EXPECT_LE(shownTime(seen), after);

        EXPECT_EQ(seen.pictureLabel, row.shown);
        // This one is an assertion because the pixel reads below would fall outside a smaller or
        // empty picture.
        ASSERT_EQ(seen.picture.size(), row.shown);
        const int y = row.shown.height() / 2;
        // Samples close to both edges at middle height, for a width of 471 at columns 2 and 468.
        // Red on one side and blue on the other show that the picture was scaled whole, neither
        // cropped nor mirrored.
        EXPECT_TRUE(near(seen.picture.pixelColor(2, y), Qt::red));
        EXPECT_TRUE(near(seen.picture.pixelColor(row.shown.width() - 3, y), Qt::blue));
    }
}

// The factory owns the dialog and the test keeps a plain pointer to look at it, so m_dialog must
// not be used once the factory has let the dialog go.
class CaptureDialogInFactory : public PageFactoryFixture
{
protected:
    void SetUp() override
    {
        PageFactoryFixture::SetUp();
        auto dialog = std::make_unique<CCaptureDialog>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        m_dialog = dialog.get();
        m_factory->setCaptureDialog(std::move(dialog));
    }

    PictureFolder m_folder;
    CCaptureDialog* m_dialog = nullptr;
};

TEST_F(CaptureDialogInFactory, SaveKeepsThePictureEveryOtherWayOutDeletesIt)
{
    const struct
    {
        const char* name;
        CaptureOperator::Action action;
        bool kept;
    } rows[] = {
        {"saved.bmp", CaptureOperator::Save, true},
        {"cancelled.bmp", CaptureOperator::Cancel, false},
        {"escaped.bmp", CaptureOperator::Escape, false},
        {"closed.bmp", CaptureOperator::CloseWindow, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = m_folder.picture(row.name, "BMP", {352, 288});
        // The operator must be in place before the capture is reported. onPictureCaptured comes
        // back only when the dialog has been left, as the check on seen() straight after it relies
        // on, and without an operator nobody would close the dialog.
        CaptureOperator operatorAtScreen({row.action});
        m_factory->onPictureCaptured(1, 0, 0, path);
        ASSERT_EQ(operatorAtScreen.seen().size(), 1);
        EXPECT_EQ(operatorAtScreen.seen()[0].title, row.name);
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(QFile::exists(path), row.kept);
    }
}

// The actions are used up in order, one for each dialog shown, so every file's fate also tells
// whether the dialog acted on the right picture.
TEST_F(CaptureDialogInFactory, CapturesReportedWhileTheDialogRunsAreShownAfterItInTurn)
{
    const QString first = m_folder.picture("first.jpg", "JPG", {800, 600});
    const QString second = m_folder.picture("second.bmp", "BMP", {352, 288});
    const QString third = m_folder.picture("third.png", "PNG", {704, 576});
    CaptureOperator operatorAtScreen(
        {CaptureOperator::Save, CaptureOperator::Cancel, CaptureOperator::Save});
    int delivered = 0;
    // The receiver lives in the test's thread, so emits from the library thread are queued and the
    // counter is only changed here, without a lock. It is declared after the counter and destroyed
    // before it, which ends the connection in time.
    QObject receiver;
    QObject::connect(m_gateway, &CGlobalLogic::capturePicture, &receiver, [&] { ++delivered; });
    // Two quick captures come from a library thread while the first picture is on screen.
    operatorAtScreen.whileShowingFirst = [&] {
        std::thread library([&] {
            emit m_gateway->capturePicture(12, 1, 65, second);
            emit m_gateway->capturePicture(13, 2, 130, third);
        });
        // After the join both signals have been emitted, but their queued deliveries still wait
        // for this thread to process events.
        library.join();
        // qWaitFor processes events, so both captures arrive while the first dialog is still open.
        // Without the wait they might arrive only after it had closed, and the case would not be
        // tested.
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivered == 2; }, 20000));
    };

    m_factory->onPictureCaptured(11, 0, 3, first);
    const QList<CaptureOperator::Seen>& seen = operatorAtScreen.seen();
    // No wait is needed here: the one call above returns after all three pictures have been shown.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].title, "first.jpg");
    EXPECT_EQ(seen[0].format, "JPG");
    EXPECT_EQ(seen[0].size, "800*600");
    EXPECT_EQ(seen[1].title, "second.bmp");
    EXPECT_EQ(seen[1].channel, "2");
    EXPECT_EQ(seen[1].format, "BMP");
    EXPECT_EQ(seen[1].size, "352*288");
    EXPECT_EQ(seen[2].title, "third.png");
    EXPECT_EQ(seen[2].channel, "3");
    EXPECT_EQ(seen[2].format, "PNG");
    EXPECT_EQ(seen[2].size, "704*576");
    EXPECT_EQ(seen[0].picture.size(), QSize(471, 353));
    EXPECT_EQ(seen[1].picture.size(), QSize(465, 381));
    EXPECT_EQ(seen[2].picture.size(), QSize(465, 381));
    // Save, Cancel, Save, each applied to its own file. The third capture was already waiting when
    // the second was cancelled, and it is left alone.
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(third));
}

// The buttons act on the file that did not load: it must be the one on screen, not the
// picture before it.
TEST_F(CaptureDialogInFactory, AFileThatIsNoPictureShowsNoPictureAndItsOwnName)
{
    // The two files differ in folder, name, channel and format, so any field left over from the
    // first picture shows up in the checks on the second.
    const QString good = m_folder.picture("earlier/good.jpg", "JPG", {800, 600});
    const QString bad = m_folder.broken("later/bad.bmp");
    CaptureOperator operatorAtScreen({CaptureOperator::Save, CaptureOperator::Cancel});
    m_factory->onPictureCaptured(2, 0, 0, good);
    m_factory->onPictureCaptured(3, 4, 1, bad);

    const QList<CaptureOperator::Seen>& seen = operatorAtScreen.seen();
    ASSERT_EQ(seen.size(), 2);
    // Makes sure that the first picture did appear; otherwise the empty second one would prove
    // nothing.
    EXPECT_FALSE(seen[0].picture.isNull());
    EXPECT_EQ(seen[1].title, "bad.bmp");
    EXPECT_EQ(seen[1].folder, QFileInfo(bad).path());
    EXPECT_EQ(seen[1].channel, "5");
    // The format comes from the path and is shown even though the content is unreadable. The size
    // comes from the picture, so it is empty and not the earlier 800*600.
    EXPECT_EQ(seen[1].format, "BMP");
    EXPECT_EQ(seen[1].size, QString());
    EXPECT_TRUE(seen[1].picture.isNull());
    EXPECT_TRUE(QFile::exists(good));
    // Cancel deletes the file although it could not be loaded.
    EXPECT_FALSE(QFile::exists(bad));
}

using CaptureDialogWithDevice = WithLiveWindow<CaptureDialogInFactory>;

TEST_F(CaptureDialogWithDevice, ALiveWindowsCaptureShowsTheDeviceAndThePicture)
{
    ASSERT_GT(playInWindow("gate", 7), 0);
    // The library writes the capture into this folder, which keeps it out of any real picture
    // folder and lets the folder shown be compared.
    ASSERT_EQ(m_gateway->setCapturePath(m_folder.path()), 1);

    CaptureOperator operatorAtScreen({CaptureOperator::Save});
    const QDateTime before = thisSecond();
    ASSERT_TRUE(m_gateway->captureByWnd(7, 0));
    // The capture is reported some time after captureByWnd has returned, so the test has to
    // process events until the dialog has been seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !operatorAtScreen.seen().isEmpty(); }, 20000));
    const CaptureOperator::Seen seen = operatorAtScreen.seen()[0];
    EXPECT_EQ(seen.device, "gate");
    EXPECT_EQ(seen.channel, "1");
    EXPECT_EQ(seen.format, "BMP");
    EXPECT_EQ(seen.size, "352*288");
    EXPECT_EQ(seen.folder, m_folder.path());
    // The file name is chosen during the capture, so only its ending can be checked here, and the
    // shown title is then used to find the saved file.
    EXPECT_TRUE(seen.title.endsWith(".bmp")) << qPrintable(seen.title);
    EXPECT_GE(shownTime(seen), before);
    EXPECT_EQ(seen.picture.size(), QSize(465, 381));
    EXPECT_TRUE(QFile::exists(m_folder.path() + "/" + seen.title));
}

// The program, once started, shows every capture the library reports in the capture dialog.
TEST(CaptureDialogAtStartUp, TheStartedProgramShowsCapturesInTheDialog)
{
    AppHome home;
    ASSERT_TRUE(home.isValid());
    quietProgramHome(home);
    // These objects are shared by the whole test process. They are reset before the start so that
    // nothing from earlier tests reaches the program, and again at the end for the tests that
    // follow.
    CAppSettings::resetForTest();
    CGlobalData::instance()->resetForTest();
    CAppLifecycle life;
    // The login step is replaced by a direct local login, so the start-up does not wait for
    // someone to fill in a form. It counts as passed when userLogin returns a positive number.
    life.setLoginStep([] {
        return CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, "") > 0;
    });
    ASSERT_EQ(life.startUp(), CAppLifecycle::Start::Running);
    PictureFolder folder;
    const QString path = folder.picture("dropped.bmp", "BMP", {352, 288});

    CaptureOperator operatorAtScreen({CaptureOperator::Cancel});
    // The signal comes from another thread, as in the earlier test. It is only queued when the
    // join returns, and the wait below delivers it.
    std::thread library([&] { emit CGlobalLogic::instance()->capturePicture(1, 0, 0, path); });
    library.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !operatorAtScreen.seen().isEmpty(); }, 20000));
    EXPECT_FALSE(QFile::exists(path));

    // The program is shut down before the shared objects it uses are reset.
    life.shutDown(0);
    CSqlLogManager::resetForTest();
    CAppSettings::resetForTest();
    CGlobalData::instance()->resetForTest();
    // A freshly built CAppTiming holds the default, which is copied back into the shared instance
    // for later tests.
    CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
}
