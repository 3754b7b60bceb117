// The three kinds of video window: the live window's proportion box and six buttons with their
// pictures, states and signals, the playback window without strip, and the tour window whose
// Close button shows while it is active.
#include "ccolorcontrolwidget.h"
#include "cmonitorwidget.h"
#include "cplayviewwidget.h"
#include "cptzctrlpanel.h"
#include "ctourviewwidget.h"
#include "cvideoframe.h"
#include "fakecontainer.h"
#include "qsubwidget.h"
#include "settled.h"
#include "sidebar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kImages = QStringLiteral(":/resources/images/");

// QImage comparison also looks at the pixel format, so expected and actual pictures are both
// brought to the same one. A resource that cannot be read gives a null image, not an error.
QImage picture(const QString& name)
{
    return QImage(kImages + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// QIcon::pixmap falls back on another mode or state when the requested one has no picture of its
// own. A match here alone therefore does not prove that a picture was set for that mode, which is
// why the strip test also asks for availableSizes.
QImage iconImage(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(QSize(20, 20), mode, state)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What the button looks like drawn by the style alone: a twin in the same strip.
QImage plainLook(QToolButton* button)
{
    // As a child of the same strip the twin comes under the same style sheet as the real button.
    // It is a local object, so it leaves the strip again when the function returns.
    QToolButton twin(button->parentWidget());
    twin.setIcon(button->icon());
    twin.setCheckable(button->isCheckable());
    // setChecked has no effect on a button that is not checkable, so the order of these two calls
    // matters.
    twin.setChecked(button->isChecked());
    twin.setGeometry(button->geometry());
    twin.show();
    return twin.grab().toImage();
}

// One row drives two tests: the strip's look and the result of a click. The mode and state say
// under which condition the icon holds its second picture, and painted says whether the button
// should look different from one drawn by the style alone.
struct ButtonRow
{
    const char* toolTip;
    // A pointer to the accessor, not to a button, so the same table serves every cell a test
    // creates.
    QToolButton* (CMonitorWidget::*button)() const;
    bool checkable;
    const char* normal;
    // Null where the button has a single picture; the checks on the second picture are then
    // skipped.
    const char* second;
    QIcon::Mode mode;
    QIcon::State state;
    bool painted;
    int sent; // the window button sent, -1 for none
};

// The order is part of the expectation: the strip's layout must hold the buttons in exactly this
// sequence. Record and Audio can be checked and show their second picture when On, while Snapshot,
// PTZ and Video Color use theirs for the Selected mode.
const ButtonRow BUTTONS[] = {
    {"Record", &CMonitorWidget::recordButton, true, "unrecord.png", "record.png", QIcon::Normal,
     QIcon::On, true, Btn_Record},
    {"Snapshot", &CMonitorWidget::snapshotButton, false, "snapshot.png", "snapshot2.png",
     QIcon::Selected, QIcon::Off, true, Btn_Capture},
    {"Audio", &CMonitorWidget::audioButton, true, "unaudio.png", "audio.png", QIcon::Normal,
     QIcon::On, true, Btn_Audio},
    {"PTZ", &CMonitorWidget::ptzButton, false, "ptz.png", "ptz2.png", QIcon::Selected, QIcon::Off,
     true, -1},
    {"Video Color", &CMonitorWidget::colorButton, false, "color.png", "color2.png", QIcon::Selected,
     QIcon::Off, true, -1},
    {"Close", &CMonitorWidget::closeButton, false, "close.png", nullptr, QIcon::Normal, QIcon::Off,
     false, Btn_Stop},
};

TEST(LiveCell, StripHoldsTheProportionBoxAndSixButtons)
{
    FakeContainer container;
    auto* cell = new CMonitorWidget(&container, 3, 6);
    container.resize(500, 300);
    cell->resize(500, 300);
    // The strip is visible only while video plays, so the isVisible checks below need this. The
    // width of 500 leaves room for every control.
    cell->surface()->setPlaying(true);
    ASSERT_TRUE(showSettled(container));

    QComboBox* box = cell->proportionBox();
    EXPECT_EQ(box->toolTip(), "Video Proportion");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    EXPECT_EQ(items, QStringList({"Auto", "Original", "4:3", "16:9"}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->minimumWidth(), 0);
    EXPECT_EQ(box->maximumWidth(), 80);
    // With the Maximum policy and no minimum width the box may be squeezed below its preferred
    // width but does not grow beyond it.
    EXPECT_EQ(box->sizePolicy(), QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed));
    EXPECT_EQ(box->styleSheet(), "QComboBox{background-color:transparent;color:rgb(0,255,0);}");
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);

    QWidget* strip = cell->toolStrip();
    EXPECT_EQ(strip->height(), 20);
    EXPECT_EQ(strip->minimumHeight(), 20);
    EXPECT_EQ(strip->maximumHeight(), 20);
    // Read from the layout, whose order decides what is seen from left to right, and not from the
    // list of children.
    QList<QWidget*> order;
    for (int i = 0; i < strip->layout()->count(); ++i)
        order.append(strip->layout()->itemAt(i)->widget());
    QList<QWidget*> expected = {cell->titleLabel(), box};
    for (const ButtonRow& row : BUTTONS)
        expected.append((cell->*row.button)());
    EXPECT_EQ(order, expected);

    for (const ButtonRow& row : BUTTONS) {
        SCOPED_TRACE(row.toolTip);
        QToolButton* button = (cell->*row.button)();
        EXPECT_EQ(button->parentWidget(), strip);
        EXPECT_EQ(button->toolTip(), row.toolTip);
        EXPECT_EQ(button->isCheckable(), row.checkable);
        EXPECT_EQ(button->maximumSize(), QSize(18, 18));
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
        EXPECT_TRUE(button->isVisible());
        const QIcon icon = button->icon();
        EXPECT_EQ(iconImage(icon, QIcon::Normal, QIcon::Off), picture(row.normal));
        if (row.second) {
            EXPECT_EQ(iconImage(icon, row.mode, row.state), picture(row.second));
            // If both files held the same picture, the check above would pass even with the wrong
            // one in the icon.
            EXPECT_NE(picture(row.normal), picture(row.second));
            // Confirms that the icon really has a 20 by 20 picture for this mode and state and did
            // not substitute another.
            EXPECT_TRUE(icon.availableSizes(row.mode, row.state).contains(QSize(20, 20)));
        }
        // The painter draws the five buttons sunken, whatever their state; the style's panel
        // shows without the strip's transparent ground.
        strip->setStyleSheet(QString());
        // Close is expected to equal its twin, because it is the one button left to the style. The
        // other five have to differ.
        EXPECT_EQ(button->grab().toImage() != plainLook(button), row.painted);
        strip->setStyleSheet(QStringLiteral("QToolButton{background:transparent;}"));
    }
}

TEST(LiveCell, ButtonsActivateTheWindowThenSendTheirSignal)
{
    FakeContainer container;
    auto* cell = new CMonitorWidget(&container, 1, 6);
    cell->surface()->setPlaying(true);
    QSignalSpy ptz(cell, &CMonitorWidget::sig_onPtzClicked);
    for (const ButtonRow& row : BUTTONS) {
        SCOPED_TRACE(row.toolTip);
        // The records are emptied for each row, so the counts below belong to this click alone.
        container.calls.clear();
        container.buttons.clear();
        ptz.clear();
        (cell->*row.button)()->click();
        // Asserted because first() on an empty list is not allowed.
        ASSERT_FALSE(container.calls.isEmpty());
        EXPECT_EQ(container.calls.first(),
                  std::make_pair(QString("activate"), cell->renderHandle()));
        if (row.sent >= 0) {
            ASSERT_EQ(container.calls.size(), 2);
            EXPECT_EQ(container.calls.at(1),
                      std::make_pair(QString("button"), cell->renderHandle()));
            EXPECT_EQ(container.buttons, QList<Btn_Type_EX>{Btn_Type_EX(row.sent)});
        } else {
            // PTZ and Video Color send the container no button. The click activates the window,
            // and the rest goes through the cell's own signal or the shared colour panel.
            EXPECT_EQ(container.calls.size(), 1);
        }
        // The tooltip is turned into a QString because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(ptz.count(), QString(row.toolTip) == "PTZ" ? 1 : 0);
    }
    // Record and Audio flip at once.
    EXPECT_TRUE(cell->recordButton()->isChecked());
    // Each was clicked once in the loop and started unchecked. The container only recorded the
    // clicks and answered nothing, so the buttons changed by themselves.
    EXPECT_TRUE(cell->audioButton()->isChecked());

    QSignalSpy aspect(cell, &CVideoWidget::sig_ChangeProtortion);
    // The index must really change for the box to signal: it goes from 0, "Auto", to 2, "4:3", and
    // that index travels with the window's handle.
    cell->proportionBox()->setCurrentIndex(2);
    ASSERT_EQ(aspect.count(), 1);
    EXPECT_EQ(aspect.at(0), QVariantList({QVariant::fromValue(cell->renderHandle()), 2}));
}

TEST(LiveCell, CheckedStatesFollowTheContainer)
{
    CMonitorWidget cell(nullptr, 0, 6);
    // The expected states add up from row to row, since one cell goes through all of them.
    struct Step
    {
        Btn_Type_EX button;
        bool checked;
        bool record;
        bool audio;
    };
    // Snapshot and Close are sent as unchecked while Record and Audio are both on, which shows
    // that a message for one button leaves the others alone. The last row switches Record off and
    // must keep Audio on.
    const Step steps[] = {
        {Btn_Record, true, true, false},  {Btn_Audio, true, true, true},
        {Btn_Capture, false, true, true}, {Btn_Stop, false, true, true},
        {Btn_Record, false, false, true},
    };
    for (const Step& s : steps) {
        emit cell.sig_setBtnCheck(s.button, s.checked);
        EXPECT_EQ(cell.recordButton()->isChecked(), s.record) << s.button;
        EXPECT_EQ(cell.audioButton()->isChecked(), s.audio) << s.button;
    }
    // The last step left Record off and Audio on. With Record on again, and a mouse mode and a
    // title set, the reset has something to clear and something to keep: it clears the audio
    // state, the mode and the title, but not Record.
    cell.recordButton()->setChecked(true);
    cell.surface()->setMouseMode(QSubWidget::ZoomSelection);
    cell.setTitleText("Hall");
    emit cell.sig_resetWnd();
    EXPECT_FALSE(cell.audioButton()->isChecked());
    EXPECT_TRUE(cell.recordButton()->isChecked());
    EXPECT_EQ(cell.surface()->mouseMode(), QSubWidget::NoMouseMode);
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
}

// A window too narrow for the whole strip keeps whole buttons, Close first, rather than
// squeezing all of them into slivers.
TEST(LiveCell, ANarrowStripShowsTheControlsThatFitWhole)
{
    // The proportion box goes first, already at 200. At 107 Audio, PTZ and Video Color are gone
    // too, while Close stays although it is last in the strip. At 30 nothing is shown, even though
    // a button is only 18 wide.
    const struct
    {
        int width;
        QStringList shown;
    } cases[] = {
        {500, {"Video Proportion", "Record", "Snapshot", "Audio", "PTZ", "Video Color", "Close"}},
        {200, {"Record", "Snapshot", "Audio", "PTZ", "Video Color", "Close"}},
        {107, {"Record", "Snapshot", "Close"}},
        {50, {"Close"}},
        {30, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A new cell for each width, so that what was hidden at one width cannot affect the next.
        CMonitorWidget cell(nullptr, 0, 6);
        cell.resize(c.width, 69);
        cell.surface()->setPlaying(true);
        ASSERT_TRUE(showSettled(cell));
        QStringList shown;
        // Only direct children are wanted, because the combo box has inner widgets of its own.
        // They come in child order, which the expected lists follow.
        for (QWidget* control :
             cell.toolStrip()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible() || control == cell.titleLabel())
                continue;
            shown << control->toolTip();
            // Whole means the full 18 pixels for a button. The proportion box may shrink, so its
            // width is not checked.
            if (qobject_cast<QToolButton*>(control)) {
                EXPECT_EQ(control->width(), 18) << qPrintable(control->toolTip());
            }
            EXPECT_LE(control->geometry().right(), cell.toolStrip()->width());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(LiveCell, StripShowsOnlyWhileVideoPlays)
{
    CMonitorWidget cell(nullptr, 0, 6);
    cell.resize(400, 300);
    ASSERT_TRUE(showSettled(cell));
    EXPECT_FALSE(cell.toolStrip()->isVisible());
    EXPECT_FALSE(cell.recordButton()->isVisible());
    // Activating an idle window must not bring up the strip, and below, deactivating a playing one
    // must not hide it. The tour window behaves the other way round.
    cell.setActive(true, true);
    EXPECT_FALSE(cell.toolStrip()->isVisible());

    cell.surface()->setPlaying(true);
    EXPECT_TRUE(cell.recordButton()->isVisible());
    cell.setActive(false, true);
    EXPECT_TRUE(cell.toolStrip()->isVisible());

    // Hidden and shown again, a playing window gets its strip back; an idle one does not.
    cell.hide();
    EXPECT_FALSE(cell.toolStrip()->isVisible());
    ASSERT_TRUE(showSettled(cell));
    EXPECT_TRUE(cell.toolStrip()->isVisible());
    // Stopped before hiding, so the second showing tests that the strip follows the present state
    // and not the one it had when last shown.
    cell.surface()->setPlaying(false);
    cell.hide();
    ASSERT_TRUE(showSettled(cell));
    EXPECT_FALSE(cell.toolStrip()->isVisible());
}

TEST(LiveCell, ColourAndPtzButtonsShowTheSharedPanels)
{
    CMonitorWidget cell(nullptr, 0, 6);
    // The panels are single objects shared by all windows, not children of this cell, so their
    // visibility outlasts a click and carries on through the steps below.
    CColorControlWidget* colour = CColorControlWidget::instance();
    CPtzCtrlPanel* ptz = CPtzCtrlPanel::instance();
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(ptz, nullptr);
    // The click proves something only if the panel was hidden before it.
    ASSERT_TRUE(colour->isHidden());
    cell.colorButton()->click();
    EXPECT_TRUE(colour->isVisible());

    // The PTZ button only asks; the host's answer shows the panel.
    cell.ptzButton()->click();
    EXPECT_TRUE(ptz->isHidden());
    cell.onShowPtzWidget(false);
    EXPECT_TRUE(ptz->isHidden());
    cell.onShowPtzWidget(true);
    EXPECT_TRUE(ptz->isVisible());
    // A false answer does not close a panel that is already open; it only fails to open a hidden
    // one, as tested above.
    cell.onShowPtzWidget(false);
    EXPECT_TRUE(ptz->isVisible());
}

TEST(PlaybackCell, PictureCoversTheWholeSurface)
{
    CPlayViewWidget cell(nullptr, 4);
    cell.resize(402, 302);
    ASSERT_TRUE(showSettled(cell));
    QSubWidget* surface = cell.surface();
    surface->setPlaying(true);
    EXPECT_EQ(cell.index(), 4);
    EXPECT_EQ(cell.toolStrip()->height(), 0);
    // The geometry is relative to the surface, so starting at 0,0 with the surface's size means
    // that no margin and no strip takes space from the picture.
    EXPECT_EQ(surface->renderTarget()->geometry(), QRect(QPoint(0, 0), surface->size()));
    EXPECT_TRUE(cell.toolStrip()->findChildren<QToolButton*>().isEmpty());
    EXPECT_TRUE(cell.toolStrip()->findChildren<QComboBox*>().isEmpty());
    // Playback strips are not translucent (style 5).
    EXPECT_FALSE(cell.toolStrip()->testAttribute(Qt::WA_TranslucentBackground));

    // Position and speed must leave both the title and the surface text empty.
    emit cell.sig_wndMesInfo(WndMes_Position, 30, "00:30");
    emit cell.sig_wndMesInfo(WndMes_Speed, 2, "x2");
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_TRUE(surface->text().isEmpty());
    // The title message comes through the same signal and does show, so the empty texts above are
    // not due to a missing connection.
    emit cell.sig_wndMesInfo(WndMes_Title, 0, "Yard");
    EXPECT_EQ(cell.titleLabel()->text(), "Yard");
}

TEST(TourCell, CloseButtonShowsWhileActive)
{
    FakeContainer container;
    auto* cell = new CTourViewWidget(&container, 2, 5);
    container.resize(300, 200);
    cell->resize(300, 200);
    ASSERT_TRUE(showSettled(container));

    QToolButton* close = cell->closeButton();
    EXPECT_EQ(close->toolTip(), "Close");
    EXPECT_EQ(close->maximumSize(), QSize(18, 18));
    EXPECT_EQ(close->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(iconImage(close->icon(), QIcon::Normal, QIcon::Off), picture("close.png"));
    QLayout* strip = cell->toolStrip()->layout();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->itemAt(0)->widget(), cell->titleLabel());
    EXPECT_EQ(strip->itemAt(1)->widget(), close);
    EXPECT_EQ(cell->toolStrip()->height(), 20);

    // The window starts inactive, so the strip is hidden although the container is on screen.
    EXPECT_FALSE(cell->toolStrip()->isVisible());
    cell->setActive(true, true);
    EXPECT_TRUE(cell->toolStrip()->isVisible());
    cell->setActive(false, true);
    EXPECT_FALSE(cell->toolStrip()->isVisible());
    // Playing changes nothing about it.
    cell->surface()->setPlaying(true);
    // Goes through active and back while playing: a live window would keep its strip at this
    // point, the tour window hides it.
    cell->setActive(true, true);
    cell->setActive(false, true);
    EXPECT_FALSE(cell->toolStrip()->isVisible());

    cell->setActive(true, true);
    close->click();
    // The list was not cleared since the start, so a count of 2 also shows that none of the
    // setActive calls above reached the container. The click alone reports the activation first
    // and the button after it.
    ASSERT_EQ(container.calls.size(), 2);
    EXPECT_EQ(container.calls.at(0), std::make_pair(QString("activate"), cell->renderHandle()));
    EXPECT_EQ(container.calls.at(1), std::make_pair(QString("button"), cell->renderHandle()));
    EXPECT_EQ(container.buttons, QList<Btn_Type_EX>{Btn_Stop});
}

} // namespace
