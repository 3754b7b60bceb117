// The tour editor over the real tour and view stores and the device tree: channels bound from
// the tree into consecutive windows, repeated channels refused, view projects taken over,
// window counts changed without losing bindings, the stay time's limits, and both saves.
#include "paintedtexts.h"
#include "sidebar.h"
#include "tourfixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

class TourEditor : public TourFixture
{
protected:
    CTourProjectConfig* newProject()
    {
        page();
        return openEditor(-1);
    }

    QString hall(int channel, const char* stream = "Main Stream") const
    {
        return QStringLiteral("hall - %1 - %2").arg(channel + 1).arg(QLatin1String(stream));
    }

    static void expectSlot(const OVK_ProjectWindow& w, const OVK_ProjectWindow& expected, int i)
    {
        EXPECT_EQ(
            std::tuple(int(w.isValid), w.DeviceID, w.Channel, w.Stream),
            std::tuple(int(expected.isValid), expected.DeviceID, expected.Channel, expected.Stream))
            << "slot " << i;
    }
};

TEST_F(TourEditor, ChannelsFromTheTreeFillConsecutiveWindowsAndWrap)
{
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    CVideoWnd* grid = editor->grid();
    EXPECT_EQ(grid->activeIndex(), 0);
    for (int c = 0; c < 4; ++c)
        openFromTree(editor, m_hall, c);
    EXPECT_EQ(windowTexts(editor, 5),
              QStringList({hall(0), hall(1), hall(2), hall(3), "Unbinding Channel"}));
    // After the last shown window the first one is next.
    EXPECT_EQ(grid->activeIndex(), 0);
    openFromTree(editor, m_gate, -1);
    EXPECT_EQ(windowText(editor, 0), "gate - Main Stream");
    EXPECT_EQ(grid->activeIndex(), 1);
    for (int i = 0; i < 4; ++i)
        expectSlot(editor->project().Windows[i],
                   i == 0 ? binding(m_gate, 0, 0) : binding(m_hall, i, 0), i);

    // A channel another window holds is refused with either stream; the windows stay.
    openFromTree(editor, m_hall, 2);
    m_menus.choose("Extra Stream");
    click(editor->deviceTree(), onText(editor->deviceTree(), channel(CM::DeviceTree, m_hall, 3)),
          Qt::RightButton);
    EXPECT_EQ(tips().count("Channel has been binded!"), 2);
    EXPECT_EQ(grid->activeIndex(), 1);
    EXPECT_EQ(windowTexts(editor, 4),
              QStringList({"gate - Main Stream", hall(1), hall(2), hall(3)}));
    // The same window takes its own channel again with the other stream.
    EXPECT_TRUE(editor->bindChannel(2, m_hall, 2, 1));
    EXPECT_EQ(windowText(editor, 2), hall(2, "Sub Stream"));
    // A device that is not in the list binds nothing and says nothing.
    EXPECT_FALSE(editor->bindChannel(3, m_hall + m_gate + 100, 0, 0));
    EXPECT_EQ(windowText(editor, 3), hall(3));
    EXPECT_EQ(tips().count("Channel has been binded!"), 2);

    // A window's close button unbinds it.
    grid->SetActiveWnd(3);
    auto* cell = qobject_cast<CTourViewWidget*>(grid->widgetOf(grid->windowAt(3)));
    ASSERT_NE(cell, nullptr);
    cell->closeButton()->click();
    EXPECT_EQ(windowText(editor, 3), "Unbinding Channel");
    expectSlot(editor->project().Windows[3], OVK_ProjectWindow(), 3);
}

TEST_F(TourEditor, AViewProjectOfNineWindowsIsTakenOver)
{
    play(m_hall, 0, 0, 0);
    play(m_hall, 2, 4, 1);
    play(m_gate, 0, 8, 0);
    const int view = m_gateway->createViewProject("nine", 0, 9);
    ASSERT_GT(view, 0);
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->bindChannel(12, m_hall, 3, 0));

    CDeviceTreeWidget* tree = editor->deviceTree();
    for (QToolButton* b : tree->findChildren<QToolButton*>())
        if (b->text() == "View")
            b->click();
    CMyListView* list = tree->viewList();
    ASSERT_TRUE(list->isVisible());
    QStandardItemModel* views = model(CM::ViewProjects);
    ASSERT_EQ(views->rowCount(), 1);
    const QPoint row = list->visualRect(views->index(0, 0)).center();
    QWidget* viewport = list->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, row);
    sendMouse(viewport, QEvent::MouseButtonRelease, row);
    sendMouse(viewport, QEvent::MouseButtonDblClick, row);
    sendMouse(viewport, QEvent::MouseButtonRelease, row);

    EXPECT_EQ(editor->grid()->windowCount(0), 9);
    QStringList expected(9, "Unbinding Channel");
    expected[0] = hall(0);
    expected[4] = hall(2, "Sub Stream");
    expected[8] = "gate - Main Stream";
    EXPECT_EQ(windowTexts(editor, 9), expected);
    for (int i = 0; i < 64; ++i) {
        const OVK_ProjectWindow want = i == 0   ? binding(m_hall, 0, 0)
                                       : i == 4 ? binding(m_hall, 2, 1)
                                       : i == 8 ? binding(m_gate, 0, 0)
                                                : OVK_ProjectWindow();
        expectSlot(editor->project().Windows[i], want, i);
    }
    EXPECT_EQ(windowText(editor, 12), "Unbinding Channel");

    // A view that cannot be read leaves every window unbound and the count as it was.
    editor->onBindView(view + 100);
    EXPECT_EQ(windowTexts(editor, 9), QStringList(9, "Unbinding Channel"));
    EXPECT_EQ(editor->grid()->windowCount(0), 9);
}

TEST_F(TourEditor, FewerWindowsKeepTheirBindingsAndSaveStoresEveryFieldAndSlot)
{
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    split(editor, 16);
    ASSERT_EQ(editor->grid()->windowCount(0), 16);
    const std::map<int, OVK_ProjectWindow> bound = {
        {1, binding(m_hall, 0, 0)}, {5, binding(m_hall, 1, 1)}, {15, binding(m_gate, 0, 1)}};
    for (const auto& [window, w] : bound)
        ASSERT_TRUE(editor->bindChannel(window, w.DeviceID, w.Channel, w.Stream));
    split(editor, 4);
    editor->nameEdit()->setText("Gates");
    editor->stayEdit()->setText("45");
    editor->saveButton()->click();

    ASSERT_EQ(page()->cards().size(), 1);
    const int index = page()->cards().firstKey();
    const OVK_ProjectInfo p = stored(index);
    EXPECT_EQ(p.TourIndex, index);
    EXPECT_STREQ(p.Name, "Gates");
    EXPECT_EQ(p.StayTime, 45);
    EXPECT_EQ(p.WindowMode, 4);
    for (int i = 0; i < 64; ++i)
        expectSlot(p.Windows[i], bound.count(i) ? bound.at(i) : OVK_ProjectWindow(), i);

    // Opened again, the windows beyond the count show their channels once the count goes up.
    ASSERT_EQ(openEditor(index), editor);
    EXPECT_EQ(editor->grid()->windowCount(0), 4);
    split(editor, 16);
    EXPECT_EQ(windowText(editor, 5), hall(1, "Sub Stream"));
    EXPECT_EQ(windowText(editor, 15), "gate - Sub Stream");
    EXPECT_EQ(windowText(editor, 14), "Unbinding Channel");
}

// A removed device: the projects still name it, and a tour can open nothing of it. The editor
// names every window whose device is gone, also those past the shown count and those whose
// device goes while it is open, keeps their bindings in the record and drops a window from the
// note once it is bound again (to the device added again, under its own id) or closed.
TEST_F(TourEditor, WindowsWhoseDeviceIsNoLongerListedAreNamed)
{
    const int index = storeProject("gates", 10, 4,
                                   {{0, binding(m_hall, 0, 0)},
                                    {1, binding(m_gate, 0, 1)},
                                    {2, binding(m_hall, 1, 0)},
                                    {10, binding(m_hall, 3, 1)}});
    ASSERT_EQ(m_gateway->removeDevice(m_gate), 1);
    expectSlot(stored(index).Windows[1], binding(m_gate, 0, 1), 1);

    CTourProjectConfig* editor = openEditor(index);
    ASSERT_NE(editor, nullptr);
    const QString gone = "Device No Longer Listed";
    EXPECT_EQ(windowTexts(editor, 4), QStringList({hall(0), gone, hall(1), "Unbinding Channel"}));
    QLabel* note = editor->missingDevicesNote();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Device no longer listed in windows: 2");

    // The recorder goes while the editor is open: its windows are named too, the hidden one
    // among them.
    ASSERT_EQ(m_gateway->removeDevice(m_hall), 1);
    EXPECT_EQ(windowTexts(editor, 4), QStringList({gone, gone, gone, "Unbinding Channel"}));
    EXPECT_EQ(windowText(editor, 10), gone);
    EXPECT_EQ(note->text(), "Device no longer listed in windows: 1, 2, 3, 11");

    // Saved as it is, the project keeps every binding it had.
    QSignalSpy edited(editor, &CTourProjectConfig::projectEdited);
    editor->saveButton()->click();
    ASSERT_EQ(edited.size(), 1);
    const OVK_ProjectInfo kept = stored(index);
    expectSlot(kept.Windows[0], binding(m_hall, 0, 0), 0);
    expectSlot(kept.Windows[1], binding(m_gate, 0, 1), 1);
    expectSlot(kept.Windows[10], binding(m_hall, 3, 1), 10);

    // Bound to the camera added again, or closed, a window leaves the note.
    ASSERT_EQ(openEditor(index), editor);
    ASSERT_EQ(addConnected(m_yard, Camera, "gate"), m_gate);
    ASSERT_TRUE(editor->bindChannel(1, m_gate, 0, 1));
    EXPECT_EQ(windowText(editor, 1), "gate - Sub Stream");
    EXPECT_EQ(note->text(), "Device no longer listed in windows: 1, 3, 11");
    CVideoWnd* grid = editor->grid();
    split(editor, 16);
    for (int window : {0, 2, 10}) {
        EXPECT_TRUE(note->isVisible()) << window;
        auto* cell = qobject_cast<CTourViewWidget*>(grid->widgetOf(grid->windowAt(window)));
        ASSERT_NE(cell, nullptr);
        grid->SetActiveWnd(window);
        cell->closeButton()->click();
        EXPECT_EQ(windowText(editor, window), "Unbinding Channel");
    }
    EXPECT_FALSE(note->isVisible());
}

TEST_F(TourEditor, TheStayTimeTakesFiveToOneHundredTwenty)
{
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    QLineEdit* stay = editor->stayEdit();
    const struct
    {
        const char* typed;
        const char* kept;
    } rows[] = {{"120", "120"}, {"121", "12"}, {"999", "99"}, {"5", "5"}, {"3", "3"}, {"-5", "5"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        stay->clear();
        QTest::keyClicks(stay, row.typed);
        EXPECT_EQ(stay->text(), row.kept);
    }

    // Each refused key said the range at once: "121", "999" and the sign of "-5".
    const QString range = "\"StayTime\" takes a number from 5 to 120";
    EXPECT_EQ(tips().count(range), 3);
    // Below five, or empty, Save stores nothing, says why and keeps the dialog open.
    QSignalSpy edited(editor, &CTourProjectConfig::projectEdited);
    for (const char* text : {"4", ""}) {
        stay->setText(text);
        editor->saveButton()->click();
        editor->continueButton()->click();
    }
    EXPECT_EQ(tips().count(range), 3 + 4);
    EXPECT_EQ(edited.size(), 0);
    EXPECT_EQ(m_gateway->getTourProjectsCount(), 0);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(TourEditor, SaveAndContinueReadiesTheNextNewProject)
{
    storeProject("north", 20, 9);
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->bindChannel(0, m_hall, 1, 0));
    QSignalSpy edited(editor, &CTourProjectConfig::projectEdited);
    editor->continueButton()->click();
    ASSERT_EQ(edited.size(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(m_gateway->getTourProjectsCount(), 2);
    EXPECT_EQ(page()->cards().size(), 2);
    const int saved = page()->cards().lastKey();
    EXPECT_STREQ(stored(saved).Name, "Project 2");
    expectSlot(stored(saved).Windows[0], binding(m_hall, 1, 0), 0);
    EXPECT_EQ(editor->openedIndex(), -1);
    EXPECT_EQ(editor->nameEdit()->text(), "Project 3");
    EXPECT_EQ(windowText(editor, 0), "Unbinding Channel");

    // Cancel drops what was bound; the next opening starts afresh.
    ASSERT_TRUE(editor->bindChannel(0, m_hall, 1, 0));
    editor->cancelButton()->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(m_gateway->getTourProjectsCount(), 2);
    ASSERT_EQ(openEditor(-1), editor);
    EXPECT_EQ(windowText(editor, 0), "Unbinding Channel");
}

// The editor is a window of its own: a tab switch hides the page, and the editor with it.
TEST_F(TourEditor, TheEditorLeavesAndComesBackWithItsPage)
{
    QStackedWidget tabs;
    QWidget other;
    tabs.addWidget(page());
    tabs.addWidget(&other);
    tabs.show();
    CTourProjectConfig* editor = openEditor(-1);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->bindChannel(0, m_hall, 1, 0));

    tabs.setCurrentWidget(&other);
    EXPECT_FALSE(editor->isVisible());
    tabs.setCurrentWidget(page());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(windowText(editor, 0), hall(1));

    // An editor the operator closed stays closed.
    editor->cancelButton()->click();
    tabs.setCurrentWidget(&other);
    tabs.setCurrentWidget(page());
    EXPECT_FALSE(editor->isVisible());

    tabs.removeWidget(page());
    page()->setParent(nullptr);
}

// Wherever it was moved before, the editor opens in the middle of the page's window, as far as
// the screen lets it.
TEST_F(TourEditor, TheEditorOpensInTheMiddleOfThePagesWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.height(), 600);
    page()->resize(screen.width() / 2, screen.height() / 2);
    for (const QPoint& at : {QPoint(50, 120), QPoint(90, 200)}) {
        page()->move(screen.topLeft() + at);
        CTourProjectConfig* editor = openEditor(-1);
        ASSERT_NE(editor, nullptr);
        const QRect placed = editor->frameGeometry();
        QRect centred(QPoint(), placed.size());
        centred.moveCenter(page()->frameGeometry().center());
        // Pushed back onto the screen where the middle would take it past an edge.
        const QPoint expected(
            qMax(screen.left(), qMin(centred.left(), screen.right() + 1 - placed.width())),
            qMax(screen.top(), qMin(centred.top(), screen.bottom() + 1 - placed.height())));
        EXPECT_EQ(placed.topLeft(), expected);
        editor->move(screen.topLeft());
        editor->cancelButton()->click();
    }
}

// A window's text is made smaller, down to a legible size, and broken into lines between its
// words where it would run over its window's sides.
TEST_F(TourEditor, WindowTextsFitTheirWindows)
{
    const int north = addConnected(m_yard, DahuaRecorder, "North warehouse recorder");
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    split(editor, 16);
    for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(editor->bindChannel(c, m_hall, c, 1));
        ASSERT_TRUE(editor->bindChannel(4 + c, north, c, 0));
    }
    ASSERT_TRUE(editor->bindChannel(8, m_gate, 0, 0));
    CVideoWnd* grid = editor->grid();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        QSubWidget* surface = grid->widgetOf(grid->windowAt(i))->surface();
        ASSERT_GT(surface->width(), 0);
        const QFont font = surface->textFont();
        const QFontMetrics metrics(font);
        const QStringList lines = surface->textLines(font);
        EXPECT_EQ(lines.join(' '), surface->text());
        EXPECT_LE(lines.size() * metrics.lineSpacing(), surface->height());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), surface->textRect().width())
                << line.toStdString();
    }
    // A text that fits keeps a fifteenth of the width, or the smallest legible size.
    QSubWidget* first = grid->widgetOf(grid->windowAt(0))->surface();
    first->setText(QStringLiteral("A"));
    EXPECT_EQ(first->textFont().pointSizeF(),
              std::max<qreal>(first->width() / 15, QSubWidget::kSmallestTextPoints));
}

// The side bar lies on the first window of the grid made first, as the editor's is where no live
// view came before it: the first window's text, bound or not, shows whole beside the bar, at
// every split.
TEST_F(TourEditor, TheFirstWindowsTextShowsWholeBesideTheSideBar)
{
    CTourProjectConfig* editor = newProject();
    ASSERT_NE(editor, nullptr);
    CVideoWnd* grid = editor->grid();
    QSubWidget* first = grid->widgetOf(grid->windowAt(0))->surface();
    QPointer<SideBar> bar = SideBar::instance();
    if (!bar)
        bar = new SideBar(first);
    bar->setParent(first);
    bar->move(0, 0);
    bar->show();
    for (const bool bound : {false, true}) {
        if (bound) {
            ASSERT_TRUE(editor->bindChannel(0, m_hall, 0, 0));
        }
        for (const int count : {4, 9, 16}) {
            SCOPED_TRACE(count);
            split(editor, count);
            QCoreApplication::processEvents();
            const QRect covered = bar->geometry();
            const std::vector<PaintedText> texts = paintedTexts(first);
            ASSERT_FALSE(texts.empty()) << first->text().toStdString();
            for (const PaintedText& painted : texts) {
                const QRect& place = painted.rect;
                EXPECT_FALSE(place.intersects(covered))
                    << first->text().toStdString() << " at " << place.x() << "," << place.y()
                    << " under the bar's " << covered.width() << " x " << covered.height();
                EXPECT_TRUE(first->rect().contains(place)) << first->text().toStdString();
            }
        }
    }
}

} // namespace
