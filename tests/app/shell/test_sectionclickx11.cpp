// A click into a time or date box and typed digits set the part under the pointer, in every
// such box of the program, on a private X server with a window manager (openbox) and without
// one: a click on the hour and "10" gives 10, on the minute and "30" gives 30, and so on for the
// day and the month.
#include "cdstsettingdlg.h"
#include "cloginfoclient.h"
#include "cloginfodevice.h"
#include "configpageharness.h"
#include "cplaybacksearchdevice.h"
#include "cplaybacksearchlocal.h"
#include "crecordconfig.h"
#include "crecordsettings.h"
#include "csectionclick.h"
#include "csnapconfig.h"
#include "csystemconfig.h"
#include "mainwindowfixture.h"
#include "morrow.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <functional>
#include <memory>
#include <optional>

namespace {

void typeDigits(const char* digits)
{
    for (const char* d = digits; *d; ++d) {
        const KeyCode code = XKeysymToKeycode(x(), XK_0 + (*d - '0'));
        XTestFakeKeyEvent(x(), code, True, CurrentTime);
        XTestFakeKeyEvent(x(), code, False, CurrentTime);
    }
    XFlush(x());
}

void clickAt(QPoint at)
{
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(x(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(), 1, False, CurrentTime);
    XFlush(x());
}

// Where on the screen a click lands between the first two digits of a part of the box.
std::optional<QPoint> insidePart(QDateTimeEdit* box, QDateTimeEdit::Section part)
{
    auto* text = box->findChild<QLineEdit*>();
    int first = -1;
    for (int i = 0; i < text->text().size() && first < 0; ++i) {
        text->setCursorPosition(i);
        if (box->currentSection() == part)
            first = i;
    }
    text->setCursorPosition(0);
    if (first < 0)
        return std::nullopt;
    // The points whose nearest cursor place lies after the part's first digit.
    const int y = text->height() / 2;
    int from = -1;
    int to = -1;
    for (int px = 0; px < text->width(); ++px) {
        if (text->cursorPositionAt(QPoint(px, y)) == first + 1) {
            if (from < 0)
                from = px;
            to = px;
        }
    }
    if (from < 0)
        return std::nullopt;
    return text->mapToGlobal(QPoint((from + to) / 2, y));
}

// Counts the releases of the left button that reach a widget: a window manager may hold a click
// a while before it lets it through, and the keys typed after it must not overtake it.
class ReleaseCounter : public QObject
{
public:
    explicit ReleaseCounter(QWidget* widget) { widget->installEventFilter(this); }

    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

// What the operator types into each part, and what the part then shows.
const struct
{
    QDateTimeEdit::Section part;
    const char* typed;
} PARTS[] = {
    {QDateTimeEdit::HourSection, "10"},
    {QDateTimeEdit::MinuteSection, "30"},
    {QDateTimeEdit::DaySection, "12"},
    {QDateTimeEdit::MonthSection, "11"},
};

// A window of the program that holds time or date boxes, and the boxes it holds.
struct Holder
{
    const char* name;
    std::function<QWidget*(ConfigPageHarness&)> build;
    std::function<QList<QDateTimeEdit*>(QWidget*)> boxes;
};

template <class Page, class Record> QWidget* openPage(ConfigPageHarness& harness, Record record)
{
    auto* page = new Page;
    harness.open(page);
    harness.answer(record);
    return page;
}

std::function<QList<QDateTimeEdit*>(QWidget*)> named(QStringList names)
{
    return [names](QWidget* window) {
        QList<QDateTimeEdit*> boxes;
        for (const QString& name : names)
            boxes << window->findChild<QDateTimeEdit*>(name);
        return boxes;
    };
}

// The begin and end boxes of a form that names them.
template <class Form> QList<QDateTimeEdit*> span(QWidget* window)
{
    auto* form = static_cast<Form*>(window);
    return {form->beginEdit(), form->endEdit()};
}

const Holder HOLDERS[] = {
    {"Snap Config",
     [](ConfigPageHarness& h) {
         SDK_SnapshotConfig r{};
         r.preSnapCount = 1;
         r.snapshotMode = 2;
         return openPage<CSnapConfig>(h, r);
     },
     named({"timeEditBeginTime1", "timeEditEndTime1"})},
    {"Record Config",
     [](ConfigPageHarness& h) {
         RECORDSETTING_CONFIG r{};
         r.recordLengthMinutes = 30;
         r.recordMode = 2;
         return openPage<CRecordConfig>(h, r);
     },
     named({"timeEditBeginTime2", "timeEditEndTime2"})},
    {"device general settings",
     [](ConfigPageHarness& h) { return openPage<CSystemConfig>(h, GENERAL_CONFIG_INFO{}); },
     named({"dateEditDate", "timeEditTime"})},
    {"DST setting",
     [](ConfigPageHarness&) {
         auto* dialog = new CDSTSettingDlg;
         const DstTimePoint begin{2026, 3, 0, 1, 2, 0};
         const DstTimePoint end{2026, 10, 0, 1, 3, 0};
         dialog->setDstTimes(&begin, &end);
         return dialog;
     },
     named({"dateEditBegin", "timeEditBegin", "dateEditEnd", "timeEditEnd"})},
    {"playback search on the device", [](ConfigPageHarness&) { return new CPlaybackSearchDevice; },
     &span<CRecordSearchForm>},
    {"playback search of local records",
     [](ConfigPageHarness&) { return new CPlaybackSearchLocal; }, &span<CRecordSearchForm>},
    {"client log", [](ConfigPageHarness&) { return new CLogInfoClient; }, &span<CLogInfoClient>},
    {"device log", [](ConfigPageHarness&) { return new CLogInfoDevice; }, &span<CLogInfoDevice>},
    {"local record settings", [](ConfigPageHarness&) { return new CRecordSettings; },
     named({"m_teStart", "m_teEnd"})},
};

class SectionClickX11 : public MainWindowTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            if (WindowManagerProcess::program().isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(m_windowManager.start());
        }
        MainWindowTest::SetUp();
        m_up = true;
        CSectionClick::install();
        loginAdmin();
    }

    void TearDown() override
    {
        if (m_up)
            MainWindowTest::TearDown();
        m_windowManager.stop();
    }

    WindowManagerProcess m_windowManager;
    bool m_up = false;
};

TEST_P(SectionClickX11, TypedDigitsSetThePartUnderTheClick)
{
    for (const Holder& holder : HOLDERS) {
        SCOPED_TRACE(holder.name);
        ConfigPageHarness harness(8, 0);
        std::unique_ptr<QWidget> window(holder.build(harness));
        window->resize(window->sizeHint().expandedTo(QSize(900, 500)));
        window->move(40, 40);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (GetParam()) {
            ASSERT_TRUE(framedAndPlaced(window.get()));
        }
        // The operator's window is the active one, as the program's main window is.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QList<QDateTimeEdit*> boxes = holder.boxes(window.get());
        ASSERT_FALSE(boxes.isEmpty());
        for (QDateTimeEdit* box : boxes) {
            ASSERT_NE(box, nullptr);
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            // Every part starts where the digits typed make another value.
            box->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
            for (const auto& part : PARTS) {
                if (!(box->displayedSections() & part.part))
                    continue;
                SCOPED_TRACE(part.typed);
                const std::optional<QPoint> at = insidePart(box, part.part);
                ASSERT_TRUE(at.has_value());
                ReleaseCounter counter(box->findChild<QLineEdit*>());
                clickAt(*at);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return counter.releases == 1 && box->hasFocus(); }, 5000));
                typeDigits(part.typed);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return box->sectionText(part.part) == QLatin1String(part.typed); }, 5000))
                    << qPrintable(box->text());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SectionClickX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "None";
                         });

} // namespace
