/*
 * Plays an operator's session on the running program and writes what came of it to the report. run
 * logs in and then follows one course picked by the settings: local recordings, the map, a record
 * search, or a tour of the home and configuration functions. The script runs on the driver's
 * thread, so widgets are looked up and touched in work given to m_gui: call for an answer, post
 * for clicks, waitUntil for their outcome. Lookups are repeated in each piece of work, since a
 * widget may be gone by the next one.
 */
#include "operatorscript.h"

#include "guithread.h"
#include "report.h"
#include "ui.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <chrono>

namespace {

// Limits end only waits that failed: a sanitized program on a busy machine is slow, not wrong.
constexpr int kStartMs = 180000;   // the program up to its login form
constexpr int kStepMs = 60000;     // a window, a page or a record the operator waits for
constexpr int kConnectMs = 120000; // a device the wizard added, until it is logged in
// What a click does at once (a page switched to) has been done when the first look after the
// click is taken: this limit only bounds a look for what the click did not do.
constexpr int kClickMs = 3000;
// How often a device that is not logged in yet is clicked again.
constexpr int kRetryMs = 2000;

QString classOf(const QWidget* widget)
{
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : QString();
}

// The configuration window, while the main window shows it.
QWidget* configWindow()
{
    // inherits goes by the class name in the meta-object, so the driver needs none of the
    // program's own headers. Any other page in front gives null, and so do the lookups built on
    // this one.
    QWidget* page = ui::currentPage();
    return page && page->inherits("CDeviceConfigWidget") ? page : nullptr;
}

QWidget* functionPanel()
{
    QWidget* window = configWindow();
    return window ? window->findChild<QWidget*>(QStringLiteral("DeviceConfigPanel")) : nullptr;
}

// What the configuration window shows: its function panel or a function's page.
QWidget* functionPage()
{
    // The window may hold several stacked layouts; the one that contains the panel is the one that
    // switches between functions. While the panel is in front the result is the panel itself,
    // which is how callers tell the two cases apart.
    QWidget* panel = functionPanel();
    if (!panel)
        return nullptr;
    for (QStackedLayout* stack : configWindow()->findChildren<QStackedLayout*>())
        if (stack->indexOf(panel) >= 0)
            return stack->currentWidget();
    return nullptr;
}

// The panel's functions are open to the operator: a device is bound and logged in.
bool functionsOpen()
{
    QWidget* panel = functionPanel();
    if (!panel)
        return false;
    const QList<QWidget*> groups = panel->findChildren<QWidget*>(QStringLiteral("ButtonPannel"));
    // all_of is true for an empty list, so a panel without any group has to be ruled out first.
    return !groups.isEmpty() &&
           std::all_of(groups.begin(), groups.end(), [](QWidget* g) { return g->isEnabled(); });
}

// A page and the pages of its shown tabs are locked until their records came.
bool loaded(const QWidget* page)
{
    if (!page || !page->isEnabled())
        return false;
    // Parts that are not visible are skipped: a page behind another tab may stay locked without
    // holding up the wait. The page itself is not among its children and is therefore asked above.
    const QList<QWidget*> parts = page->findChildren<QWidget*>();
    return std::none_of(parts.begin(), parts.end(), [](const QWidget* part) {
        return part->inherits("CConfigPageBase") && part->isVisible() && !part->isEnabled();
    });
}

QTreeView* deviceTree()
{
    QWidget* window = configWindow();
    return window ? window->findChild<QTreeView*>() : nullptr;
}

QModelIndex deviceItem(const QString& name)
{
    QTreeView* tree = deviceTree();
    QAbstractItemModel* model = tree ? tree->model() : nullptr;
    // match needs a valid index to start from, which an empty model cannot give.
    if (!model || model->rowCount() == 0)
        return QModelIndex();
    // The search goes through all levels, since a device may stand below another item, and stops
    // at the first exact match. The index is good only until the model changes, so callers look it
    // up anew in each piece of work.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// Names, not pointers, go back to the driver's thread: a button may be deleted while the script is
// still working through the list.
QStringList buttonNames(const QList<QAbstractButton*>& buttons)
{
    QStringList names;
    for (const QAbstractButton* button : buttons)
        names << ui::nameOf(button);
    return names;
}

} // namespace

// Keeps references to the thread and the report, so both must outlive the script. Only the
// settings become its own.
OperatorScript::OperatorScript(GuiThread& gui, Report& report, Settings settings)
    : m_gui(gui), m_report(report), m_settings(std::move(settings))
{}

void OperatorScript::run()
{
    try {
        // After a failed login there is nothing to quit: logIn has pressed Cancel if the form was
        // there.
        if (logIn()) {
            // The result is not looked at: a wizard that failed is in the report as a failed step,
            // and the session goes on.
            if (m_settings.localRecords.isEmpty())
                finishWizard();
            // The first setting that is filled wins: local recordings, then the map, then a
            // search. With none of them the full tour runs.
            if (!m_settings.localRecords.isEmpty()) {
                checkLocalRecords();
            } else if (m_settings.editMap) {
                editMap();
            } else if (m_settings.searchDevice.isEmpty()) {
                openHomeFunctions();
                openConfigFunctions();
            } else {
                searchRecords();
            }
            quit();
        }
    } catch (const GuiThread::Gone&) {
        step(QStringLiteral("program"), false, QStringLiteral("ended before the session"));
    }
    // Written after a full session, a failed login and a program that ended early alike, so a
    // reader of the report can wait for this line in each case.
    m_report.line({QStringLiteral("done")});
}

bool OperatorScript::logIn()
{
    // A function rather than a pointer: the form is looked up each time, on the application's
    // thread.
    const auto form = [] { return ui::window("CLoginDlg"); };
    if (!m_gui.waitUntil(
            [form] { return ui::control(form(), QStringLiteral("UserName")) != nullptr; },
            kStartMs))
        return step(QStringLiteral("login"), false, QStringLiteral("no login form"));
    // post returns before the work has run, so user and password are copied into it. Work is done
    // in the order it was queued, so the fields are filled before the click that press hands over
    // next.
    m_gui.post([form, user = m_settings.user, password = m_settings.password] {
        if (QWidget* field = ui::control(form(), QStringLiteral("UserName")))
            ui::type(field, user);
        if (QWidget* field = ui::control(form(), QStringLiteral("Password")))
            ui::type(field, password);
    });
    press([form] { return ui::button(form(), QStringLiteral("OK")); });
    // A refused login says why in a tip that fades.
    QString tip;
    if (!m_gui.waitUntil(
            [&tip] {
                // Keeps the last tip that was not empty. A tip seen in an early look would
                // otherwise be lost by the time the wait gives up.
                const QString shown = ui::tip();
                tip = shown.isEmpty() ? tip : shown;
                return ui::mainWindow() != nullptr;
            },
            kStepMs)) {
        // The program ends when its login is cancelled.
        press([form] { return ui::button(form(), QStringLiteral("Cancel")); });
        return step(QStringLiteral("login"), false, tip);
    }
    return step(QStringLiteral("login"), true, m_settings.user);
}

bool OperatorScript::finishWizard()
{
    const auto next = [] { return ui::button(ui::window("CWizardDlg"), QStringLiteral("Next")); };
    if (!m_gui.waitUntil([next] { return next() != nullptr; }, kStepMs))
        return step(QStringLiteral("wizard"), false, QStringLiteral("no wizard"));
    // Adding the devices found is the wizard's first choice.
    press(next);
    // The program asks before it may change a device's address.
    const auto yes = [] {
        // Looked for in whatever dialog is modal at that moment, because the question is a window
        // apart from the wizard.
        return ui::button(QApplication::activeModalWidget(), QStringLiteral("Yes"));
    };
    if (!m_gui.waitUntil([yes] { return yes() != nullptr; }, kStepMs))
        return step(QStringLiteral("wizard"), false, QStringLiteral("no question"));
    press(yes);
    // The countdown, then the device manager.
    const bool managerShown = m_gui.waitUntil(
        [] {
            // Both must hold: the tab may already be there while a dialog still covers the main
            // window.
            return !QApplication::activeModalWidget() &&
                   ui::currentTab() == QLatin1String("Device Manager");
        },
        kStepMs);
    return step(QStringLiteral("wizard"), managerShown,
                managerShown ? QString() : QStringLiteral("no device manager after the countdown"));
}

void OperatorScript::openHomeFunctions()
{
    if (!goHome()) {
        step(QStringLiteral("home"), false, QStringLiteral("no home page"));
        return;
    }
    // The names are read once. Each function leaves the home page, so the loop goes back there
    // before every press.
    const QStringList functions =
        m_gui.call([] { return buttonNames(ui::buttons(ui::homePage())); });
    for (const QString& function : functions) {
        if (!goHome()) {
            // One function that blocks the way home does not end the tour; the next one tries
            // again.
            m_report.line({QStringLiteral("home"), function, QStringLiteral("nothing"),
                           QStringLiteral("the home page did not come back")});
            continue;
        }
        press([function] { return ui::button(ui::homePage(), function); });
        const bool opened = m_gui.waitUntil(
            [function] {
                // The home page must be hidden and the tab must carry the function's name.
                // startsWith also accepts a tab whose text goes on after the name.
                return ui::homePage() && !ui::homePage()->isVisible() &&
                       ui::currentTab().startsWith(function);
            },
            kClickMs);
        // The detail fits the outcome: the class of the page that opened, or the tip that may say
        // why none did.
        const QString detail =
            m_gui.call([opened] { return opened ? classOf(ui::currentPage()) : ui::tip(); });
        m_report.line({QStringLiteral("home"), function,
                       opened ? QStringLiteral("page") : QStringLiteral("nothing"), detail});
        if (opened)
            shoot(QStringLiteral("home"), function);
    }
}

namespace {

QWidget* playbackPage()
{
    QWidget* page = ui::currentPage();
    return page && page->inherits("CPlaybackWidget") ? page : nullptr;
}

QWidget* deviceSearchForm()
{
    QWidget* page = playbackPage();
    // The form is found even while its tab is hidden, so a caller that needs it in front also asks
    // isVisible.
    return page ? page->findChild<QWidget*>(QStringLiteral("PlaybackSearchDevice")) : nullptr;
}

QWidget* localSearchForm()
{
    QWidget* page = playbackPage();
    return page ? page->findChild<QWidget*>(QStringLiteral("PlaybackSearchLocal")) : nullptr;
}

// A channel of the device in a search form's tree, once the device has that many channels.
QModelIndex channelIn(QWidget* form, const QString& device, int channel)
{
    auto* tree = form ? form->findChild<QTreeView*>() : nullptr;
    QAbstractItemModel* model = tree ? tree->model() : nullptr;
    if (!model || model->rowCount() == 0)
        return QModelIndex();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, device, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    // The channel is a row below the device, counted from 0: asking for channel 1 succeeds only
    // when the device has at least two.
    return found.isEmpty() ? QModelIndex() : model->index(channel, 0, found.first());
}

// The first channel of the device in the Device form's tree, once the device has channels.
QModelIndex firstChannel(const QString& device)
{
    return channelIn(deviceSearchForm(), device, 0);
}

// The rows of the record list: channel, begin and end of each.
QList<QStringList> listedRecords()
{
    QWidget* page = playbackPage();
    auto* table =
        page ? page->findChild<QAbstractItemView*>(QStringLiteral("RecordListTable")) : nullptr;
    QAbstractItemModel* model = table ? table->model() : nullptr;
    QList<QStringList> rows;
    // Without a page, table or model the loop does not start and the list is empty, the same
    // answer as for a table without rows.
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows << QStringList{model->index(row, 1).data().toString(),
                            model->index(row, 3).data().toString(),
                            model->index(row, 4).data().toString()};
    return rows;
}

// What the note under the record panels says, and whether its busy bar runs.
QString searchNote(bool* busy)
{
    QWidget* page = playbackPage();
    QWidget* note = page ? page->findChild<QWidget*>(QStringLiteral("RecordSearchNote")) : nullptr;
    auto* bar = note ? note->findChild<QProgressBar*>() : nullptr;
    *busy = bar && bar->isVisible();
    // An empty text means no note, a hidden one or one that says nothing. busy has been set before
    // that, so the caller gets it in each case.
    if (!note || !note->isVisible())
        return QString();
    const QWidget* text = note->findChild<QWidget*>(QStringLiteral("RecordSearchNoteText"));
    return text ? text->accessibleName() : QString();
}

} // namespace

void OperatorScript::searchRecords()
{
    const QString device = m_settings.searchDevice;
    // Each condition relies on the one before: the button is on the home page, and the form exists
    // only once the page is open. The first failure ends the chain.
    if (!goHome() ||
        !press([] { return ui::button(ui::homePage(), QStringLiteral("Playback")); }) ||
        !m_gui.waitUntil([] { return deviceSearchForm() != nullptr; }, kStepMs)) {
        step(QStringLiteral("search"), false, QStringLiteral("no playback page"));
        return;
    }
    m_gui.post([] {
        QWidget* page = playbackPage();
        auto* tabs =
            page ? page->findChild<QTabWidget*>(QStringLiteral("TabSearchRecord")) : nullptr;
        // Clicks the middle of the second tab, as an operator would, instead of setting the index.
        if (tabs)
            ui::clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center().x(),
                        tabs->tabBar()->tabRect(1).center().y());
    });
    if (!m_gui.waitUntil(
            [device] { return firstChannel(device).isValid() && deviceSearchForm()->isVisible(); },
            kConnectMs)) {
        step(QStringLiteral("search"), false, QStringLiteral("no channel of ") + device);
        return;
    }
    m_gui.post([device] {
        const QModelIndex channel = firstChannel(device);
        // The tick is set through the model, not by a click on the tree. An index hands out its
        // model as const, hence the cast.
        const_cast<QAbstractItemModel*>(channel.model())
            ->setData(channel, Qt::Checked, Qt::CheckStateRole);
    });
    // Written before the wait for the file, so whoever creates the file can go by this line and
    // know that the next thing to come is the search. Without a file name the search starts at
    // once.
    m_report.line({QStringLiteral("search"), QStringLiteral("ready"), device});
    const QString go = m_settings.searchGo;
    if (!go.isEmpty() && !m_gui.waitUntil([go] { return QFile::exists(go); }, kConnectMs)) {
        step(QStringLiteral("search"), false, QStringLiteral("not told to search"));
        return;
    }
    press([] { return ui::button(deviceSearchForm(), QStringLiteral("Search")); });
    // The pointer refers to a variable of the driver's thread. That works because call blocks
    // until the work is done.
    const auto noteNow = [this](bool* busy) {
        return m_gui.call([busy] { return searchNote(busy); });
    };
    bool busy = false;
    // A search that is over between two looks is never seen running. Then the waiting line is left
    // out and the script goes straight on to the end.
    if (m_gui.waitUntil(
            [] {
                bool running = false;
                searchNote(&running);
                return running;
            },
            kStepMs)) {
        shoot(QStringLiteral("search"), QStringLiteral("waiting"));
        m_report.line({QStringLiteral("search"), QStringLiteral("waiting"), noteNow(&busy)});
    }
    m_gui.waitUntil(
        [] {
            bool running = false;
            // An end needs both: a note with text and a bar that has stopped. Before the search
            // starts there may be neither.
            return !searchNote(&running).isEmpty() && !running;
        },
        kStepMs);
    const QString said = noteNow(&busy);
    shoot(QStringLiteral("search"), QStringLiteral("ended"));
    // The wait above may have run out, so the last look decides: if the bar still runs, the line
    // says waiting instead of ended.
    m_report.line({QStringLiteral("search"),
                   busy ? QStringLiteral("waiting") : QStringLiteral("ended"), said});
}

void OperatorScript::checkLocalRecords()
{
    const QString device = m_settings.localRecords;
    if (!goHome() ||
        !press([] { return ui::button(ui::homePage(), QStringLiteral("Playback")); }) ||
        !m_gui.waitUntil([] { return localSearchForm() && localSearchForm()->isVisible(); },
                         kStepMs)) {
        step(QStringLiteral("search"), false, QStringLiteral("no playback page"));
        return;
    }
    // Channel 1 is the second one, so this waits until both channels ticked below are in the tree.
    if (!m_gui.waitUntil([device] { return channelIn(localSearchForm(), device, 1).isValid(); },
                         kConnectMs)) {
        step(QStringLiteral("search"), false, QStringLiteral("no channels of ") + device);
        return;
    }
    m_gui.post([device] {
        for (int channel : {0, 1}) {
            const QModelIndex index = channelIn(localSearchForm(), device, channel);
            const_cast<QAbstractItemModel*>(index.model())
                ->setData(index, Qt::Checked, Qt::CheckStateRole);
        }
    });
    press([] { return ui::button(localSearchForm(), QStringLiteral("Search")); });
    // Running out of time is no failed step here: the report then simply has no record lines.
    m_gui.waitUntil([] { return !listedRecords().isEmpty(); }, kStepMs);
    shoot(QStringLiteral("local"), device);
    for (const QStringList& record : m_gui.call(listedRecords))
        m_report.line(QStringList{QStringLiteral("record")} + record);

    if (!goHome() ||
        !press([] { return ui::button(ui::homePage(), QStringLiteral("Record Settings")); }) ||
        !m_gui.waitUntil(
            [] { return ui::currentPage() && ui::currentPage()->inherits("CRecordSettings"); },
            kStepMs)) {
        step(QStringLiteral("disks"), false, QStringLiteral("no record settings page"));
        return;
    }
    shoot(QStringLiteral("home"), QStringLiteral("Record Settings"));
    // The texts are copied out on the application's thread. Of all ticked boxes on the page only
    // those directly inside gridGroupBox count. With none ticked the disks line has no entries.
    const QStringList ticked = m_gui.call([] {
        QStringList texts;
        for (const QCheckBox* box : ui::currentPage()->findChildren<QCheckBox*>())
            if (box->isChecked() && box->parentWidget()->objectName() == "gridGroupBox")
                texts << box->text();
        return texts;
    });
    m_report.line(QStringList{QStringLiteral("disks")} + ticked);
}

namespace {

QGraphicsView* mapView()
{
    QWidget* page = ui::currentPage();
    return page && page->inherits("CEMapWidget") ? page->findChild<QGraphicsView*>() : nullptr;
}

QGraphicsItem* firstMarker()
{
    QGraphicsView* view = mapView();
    if (!view || !view->scene())
        return nullptr;
    // Ascending order starts with the lowest item in the stack. The first item that is a widget
    // counts as the marker; plain graphics items are passed over.
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder))
        if (item->isWidget())
            return item;
    return nullptr;
}

// The scene point in the middle of what the map view shows.
QString shownMiddle()
{
    QGraphicsView* view = mapView();
    if (!view)
        return QString();
    // Rounded to whole scene units, so that two looks at a map at rest give the same text and can
    // be compared.
    const QPointF middle = view->mapToScene(view->viewport()->rect().center());
    return QStringLiteral("%1,%2").arg(qRound(middle.x())).arg(qRound(middle.y()));
}

// A press on the first marker's label, a glide of dx, dy pixels in steps and a release.
void dragFirstMarker(int dx, int dy)
{
    QGraphicsView* view = mapView();
    QGraphicsItem* marker = firstMarker();
    // Covers a missing view too, since firstMarker gives null without one.
    if (!marker)
        return;
    QWidget* top = view->window();
    QWindow* window = top->windowHandle();
    // The marker's place goes from the scene to the view and from there to the top window, because
    // the events are sent to the window. The offset puts the pointer to the right of the marker's
    // position and a little above it.
    const QPoint from =
        view->viewport()->mapTo(top, view->mapFromScene(marker->scenePos()) + QPoint(20, -8));
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    constexpr int kSteps = 9;
    // Multiplied before it is divided, so the steps stay even and the last one lands on the
    // target: for 90, 30 they are 10,3, then 20,6, then 30,10 and at last 90,30.
    for (int i = 1; i <= kSteps; ++i)
        QTest::mouseMove(window, from + QPoint(dx * i / kSteps, dy * i / kSteps));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, dy));
}

} // namespace

void OperatorScript::editMap()
{
    const auto button = [](const char* name) {
        // Gives back a finder, which press and waitUntil call on the application's thread. It
        // keeps the bare pointer to the name, so only string literals may be passed.
        return [name]() -> QWidget* {
            QGraphicsView* view = mapView();
            return view ? ui::button(view, QLatin1String(name)) : nullptr;
        };
    };
    if (!goHome() || !press([] { return ui::button(ui::homePage(), QStringLiteral("Map")); }) ||
        !m_gui.waitUntil([] { return firstMarker() != nullptr; }, kStepMs)) {
        step(QStringLiteral("map"), false, QStringLiteral("no map with a marker"));
        return;
    }
    for (int i = 0; i < 4; ++i)
        press(button("Zoom In"));
    // The middle is noted after the slider has settled, so it is not taken halfway through the
    // zoom. If the wait runs out, the session still goes on and the report shows where the map
    // stood.
    m_gui.waitUntil(
        [] {
            QGraphicsView* view = mapView();
            auto* slider = view ? view->findChild<QSlider*>() : nullptr;
            return slider && slider->value() == 54;
        },
        kStepMs);
    m_report.line({QStringLiteral("map"), QStringLiteral("zoomed"), m_gui.call(shownMiddle)});
    press(button("Enter the edit mode"));
    // The mode is told by the button on offer: Cancel the editor appears when edit mode is on,
    // Enter the edit mode when it is off again.
    m_gui.waitUntil([button] { return button("Cancel the editor")() != nullptr; }, kStepMs);
    // call returns when the whole drag is done. The middle is noted before and after it, so the
    // report tells whether the map moved along with the marker.
    m_gui.call([] { dragFirstMarker(90, 30); });
    m_report.line({QStringLiteral("map"), QStringLiteral("dragged"), m_gui.call(shownMiddle)});
    shoot(QStringLiteral("map"), QStringLiteral("in-edit-mode"));
    press(button("Cancel the editor"));
    m_gui.waitUntil([button] { return button("Enter the edit mode")() != nullptr; }, kStepMs);
    shoot(QStringLiteral("map"), QStringLiteral("edit-mode-left"));
    const QString left = m_gui.call(shownMiddle);
    m_report.line({QStringLiteral("map"), QStringLiteral("left"), left});
    press(button("Up"));
    // If the map does not move within the limit, the last line repeats the position of the line
    // before, and that is the finding.
    m_gui.waitUntil([left] { return shownMiddle() != left; }, kClickMs);
    shoot(QStringLiteral("map"), QStringLiteral("up-pressed"));
    m_report.line({QStringLiteral("map"), QStringLiteral("up"), m_gui.call(shownMiddle)});
}

bool OperatorScript::openDeviceConfig()
{
    return goHome() &&
           press([] { return ui::button(ui::homePage(), QStringLiteral("Device Config")); }) &&
           m_gui.waitUntil([] { return functionPage() && functionPage() == functionPanel(); },
                           kStepMs);
}

void OperatorScript::openConfigFunctions()
{
    if (!openDeviceConfig()) {
        step(QStringLiteral("device config"), false, QStringLiteral("no function panel"));
        return;
    }
    // Every function the panel has, shown for the bound device or not.
    const QStringList functions = m_gui.call([] {
        // findChildren also returns hidden buttons, so this is the full list against which the
        // functions never offered are reported at the end.
        QWidget* panel = functionPanel();
        return buttonNames(panel ? panel->findChildren<QAbstractButton*>()
                                 : QList<QAbstractButton*>());
    });
    QStringList visited;
    for (const QString& device : m_settings.devices) {
        if (!bind(device))
            continue;
        for (const QString& function : functions) {
            // A function is opened once, at the first device whose panel shows it. If two devices
            // both offer it, the second one is bound but does not open it again.
            if (visited.contains(function) || !m_gui.call([function] {
                    const QList<QAbstractButton*> shown = ui::buttons(functionPanel());
                    return buttonNames(shown).contains(function);
                }))
                continue;
            // Marked before the visit, so a function that does not open is reported once and not
            // tried again at the next device.
            visited << function;
            visit(function, device);
        }
    }
    for (const QString& function : functions)
        if (!visited.contains(function))
            m_report.line({QStringLiteral("config"), function, QStringLiteral("nobutton")});
}

bool OperatorScript::bind(const QString& device)
{
    // Writes the reason and returns false, so that each way out of bind is a single return.
    const auto unbound = [&](const QString& why) {
        m_report.line({QStringLiteral("device"), device, QStringLiteral("unbound"), why});
        return false;
    };
    if (!m_gui.waitUntil([device] { return deviceItem(device).isValid(); }, kStepMs))
        return unbound(QStringLiteral("not in the device tree"));
    const auto clickItem = [device] {
        QTreeView* tree = deviceTree();
        const QModelIndex item = deviceItem(device);
        if (!tree || !item.isValid())
            return;
        // An item outside the shown part of the tree has a rectangle outside the viewport, and a
        // click there would miss it.
        tree->scrollTo(item);
        const QPoint middle = tree->visualRect(item).center();
        ui::clickAt(tree->viewport(), middle.x(), middle.y());
    };
    // Until the device is logged in its click leaves the functions closed; the operator clicks
    // it again a little later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectMs);
    bool open = false;
    // Each round clicks and then looks for up to 2 seconds, so a device gets about 60 clicks in
    // its 120 seconds. The time is checked between rounds only, so the last one may run a little
    // over.
    while (!open && std::chrono::steady_clock::now() < deadline) {
        m_gui.post(clickItem);
        open = m_gui.waitUntil(functionsOpen, kRetryMs);
    }
    if (!open) {
        // The panel as the device leaves it, its functions closed.
        shoot(QStringLiteral("device"), device);
        return unbound(QStringLiteral("its functions stayed closed"));
    }
    // The panel shows the device's own functions once its capability record came.
    const bool recorded =
        m_gui.waitUntil([] { return functionPanel() && functionPanel()->isEnabled(); }, kStepMs);
    // Taken before the result is looked at, so a device without its record has a picture too.
    shoot(QStringLiteral("device"), device);
    if (!recorded)
        return unbound(QStringLiteral("no capability record"));
    const QString shown = m_gui.call(
        [] { return buttonNames(ui::buttons(functionPanel())).join(QStringLiteral(", ")); });
    m_report.line({QStringLiteral("device"), device, QStringLiteral("bound"), shown});
    return true;
}

void OperatorScript::visit(const QString& function, const QString& device)
{
    // A dialog left by the function before would keep this one's button from being pressed.
    dismissDialog();
    // The panel takes its record again each time it comes back; its buttons wait for it.
    if (!m_gui.waitUntil([function] { return ui::button(functionPanel(), function) != nullptr; },
                         kStepMs)) {
        m_report.line({QStringLiteral("config"), function, QStringLiteral("nothing"), device,
                       QStringLiteral("its button stayed locked")});
        return;
    }
    press([function] { return ui::button(functionPanel(), function); });
    const auto pageShown = [] {
        QWidget* page = functionPage();
        // The panel is itself a page of the stack, so it has to be ruled out, or a click that did
        // nothing would count as a page.
        return page && page != functionPanel() && page->isVisible();
    };
    if (!m_gui.waitUntil(pageShown, kClickMs)) {
        m_report.line({QStringLiteral("config"), function, QStringLiteral("nothing"), device,
                       m_gui.call(ui::tip)});
        return;
    }
    // A page that stays locked is still a page that opened: it is reported and photographed, with
    // the lock noted after its class.
    const bool ready = m_gui.waitUntil([] { return loaded(functionPage()); }, kStepMs);
    const QString page = m_gui.call([] { return classOf(functionPage()); });
    m_report.line({QStringLiteral("config"), function, QStringLiteral("page"), device,
                   ready ? page : page + QStringLiteral(" (still locked)")});
    shoot(QStringLiteral("config"), function);
    // The next visit looks for its button on the panel, so the page has to be left first.
    backToPanel();
}

void OperatorScript::backToPanel()
{
    const auto panelShown = [] { return functionPage() && functionPage() == functionPanel(); };
    // Without a Cancel button press gives false and the wait is skipped. The way round by the tabs
    // below then serves for both cases.
    if (press([] { return ui::button(functionPage(), QStringLiteral("Cancel")); }) &&
        m_gui.waitUntil(panelShown, kClickMs))
        return;
    // The window shows its panel each time it is shown again.
    goHome();
    press([] { return ui::tab(QStringLiteral("Device Config")); });
    m_gui.waitUntil(panelShown, kStepMs);
}

bool OperatorScript::goHome()
{
    // A modal dialog blocks input to the main window, so it is closed before the tab is clicked.
    dismissDialog();
    return press([] { return ui::tab(QStringLiteral("Home")); }) &&
           m_gui.waitUntil([] { return ui::homePage() && ui::homePage()->isVisible(); }, kStepMs);
}

void OperatorScript::quit()
{
    dismissDialog();
    // The step is ok when the button was found and its click handed over. Whether the program then
    // ended is not waited for.
    step(QStringLiteral("quit"), press(ui::closeButton), QString());
}

bool OperatorScript::press(const std::function<QWidget*()>& find)
{
    // True means that the widget was there, not that the click had an effect. Callers who need the
    // effect wait for it themselves.
    if (!m_gui.call([find] { return find() != nullptr; }))
        return false;
    // Posted and not called, because a click that opens a modal dialog returns only after the
    // dialog is answered, and this thread is the one that answers it. The widget is looked up
    // again, since it may have gone since the first look.
    m_gui.post([find] {
        if (QWidget* target = find())
            ui::click(target);
    });
    return true;
}

void OperatorScript::dismissDialog()
{
    const QString said = m_gui.call([] {
        QWidget* dialog = QApplication::activeModalWidget();
        // With a dialog the text has at least the colon, so an empty one can only mean that there
        // is none.
        return dialog ? dialog->windowTitle() + QStringLiteral(": ") + ui::texts(dialog)
                      : QString();
    });
    if (said.isEmpty())
        return;
    // The text is taken before the dialog is closed, because afterwards it could no longer be
    // read.
    m_report.line({QStringLiteral("box"), said});
    m_gui.post([] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            ui::pressEscape(dialog);
    });
    m_gui.waitUntil([] { return !QApplication::activeModalWidget(); }, kStepMs);
}

void OperatorScript::shoot(const QString& kind, const QString& name)
{
    if (m_settings.shots.isEmpty())
        return;
    // The number runs on through the whole session and all kinds, so the files keep the order of
    // events: a first picture of Record Settings becomes home-01-Record-Settings.png. The name is
    // copied because replace changes its string in place.
    const QString file =
        QDir(m_settings.shots)
            .filePath(QStringLiteral("%1-%2-%3.png")
                          .arg(kind)
                          .arg(++m_shots, 2, 10, QLatin1Char('0'))
                          .arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('-'))));
    // Called and not posted, so the picture is taken before the script moves on to the next page.
    m_gui.call([file] {
        QWidget* main = ui::mainWindow();
        if (!main)
            return;
        // Paints now instead of at the next turn of the event loop, so changes still pending are
        // in the picture.
        main->repaint();
        main->screen()->grabWindow(main->winId()).save(file);
    });
}

bool OperatorScript::step(const QString& name, bool ok, const QString& detail)
{
    // Hands the outcome back, so a caller can report a step and return its result in one line.
    m_report.line({QStringLiteral("step"), name,
                   ok ? QStringLiteral("ok") : QStringLiteral("failed"), detail});
    return ok;
}
