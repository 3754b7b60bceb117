/*
 * Fills the tool strip of a video window with controls and turns clicks on them into signals, each
 * click first naming this window by its render handle. Record, Snapshot, Audio and Close share one
 * path through clickedButton(); PTZ and Video Color announce the window and then go their own way.
 * Check marks can also be set from outside through slot_setBtnCheck(). Each resize measures the
 * strip again and hides the controls that no longer fit.
 */
#include "cmonitorwidget.h"

#include "ccolorcontrolwidget.h"
#include "cptzctrlpanel.h"
#include "ctipname.h"
#include "ctoolbuttonpainter.h"
#include "panelkeeper.h"
#include "qsubwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <initializer_list>

namespace {

// Upper limit for both sides of a button; fitStrip() counts each button as exactly this wide, so
// the two uses must stay in step.
constexpr int kButtonSize = 18;
constexpr int kStripHeight = 20;

// The picture for the normal state, and a second one at 20 x 20 for the given mode and state.
QIcon stateIcon(const char* normal, const char* second = nullptr, QIcon::Mode mode = QIcon::Normal,
                QIcon::State state = QIcon::Off)
{
    const QString folder = QStringLiteral(":/resources/images/");
    QIcon icon;
    icon.addFile(folder + QLatin1String(normal), QSize(), QIcon::Normal, QIcon::Off);
    // Close passes no second picture, so its icon holds the normal one only.
    if (second)
        icon.addFile(folder + QLatin1String(second), QSize(20, 20), mode, state);
    return icon;
}

} // namespace

CMonitorWidget::CMonitorWidget(QWidget* parent, int index, int style)
    : CVideoWidget(parent, index, style), m_proportion(new QComboBox(toolStrip()))
{
    m_proportion->setToolTip(tr("Video Proportion"));
    m_proportion->addItems(
        {tr("Auto"), tr("Original"), QStringLiteral("4:3"), QStringLiteral("16:9")});
    m_proportion->setMinimumWidth(0);
    m_proportion->setMaximumWidth(80);
    m_proportion->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_proportion->setCurrentIndex(0);
    m_proportion->setStyleSheet(
        QStringLiteral("QComboBox{background-color:transparent;color:rgb(0,255,0);}"));
    m_proportion->setFocusPolicy(Qt::NoFocus);
    // The order of adding is the order on the strip: the proportion box comes first and Close
    // last. Which control gives way first when space runs out is decided separately, in
    // fitStrip().
    m_stripLayout->addWidget(m_proportion);

    m_record =
        addButton(tr("Record"), stateIcon("unrecord.png", "record.png", QIcon::Normal, QIcon::On),
                  true, true, &CMonitorWidget::slot_onRecordClick);
    m_snapshot =
        addButton(tr("Snapshot"), stateIcon("snapshot.png", "snapshot2.png", QIcon::Selected),
                  false, true, &CMonitorWidget::slot_onCaptureClick);
    m_audio =
        addButton(tr("Audio"), stateIcon("unaudio.png", "audio.png", QIcon::Normal, QIcon::On),
                  true, true, &CMonitorWidget::slot_onAudioClick);
    m_ptz = addButton(tr("PTZ"), stateIcon("ptz.png", "ptz2.png", QIcon::Selected), false, true,
                      &CMonitorWidget::onPtzClick);
    m_color = addButton(tr("Video Color"), stateIcon("color.png", "color2.png", QIcon::Selected),
                        false, true, &CMonitorWidget::onColorClick);
    m_close = addButton(tr("Close"), stateIcon("close.png"), false, false,
                        &CMonitorWidget::slot_onStopClick);

    surface()->setStripHeight(kStripHeight);
    surface()->raiseStrip();
    // Connected only after the box is filled and set to index 0, so building the window does not
    // report a change of proportion.
    connect(m_proportion, &QComboBox::currentIndexChanged, this,
            &CVideoWidget::slot_OnChangeProtortion);
}

// Creates a button as a child of the strip, which owns it, and appends it to the strip layout.
// With painted set, the shared CToolButtonPainter instance also filters the button's events.
QToolButton* CMonitorWidget::addButton(const QString& toolTip, const QIcon& icon, bool checkable,
                                       bool painted, void (CMonitorWidget::*clicked)())
{
    auto* button = new QToolButton(toolStrip());
    button->setMaximumSize(kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(toolTip);
    CTipName::apply(button);
    button->setCheckable(checkable);
    button->setIcon(icon);
    if (painted)
        button->installEventFilter(CToolButtonPainter::instance());
    m_stripLayout->addWidget(button);
    connect(button, &QToolButton::clicked, this, clicked);
    return button;
}

void CMonitorWidget::clickedButton(Btn_Type_EX button)
{
    // The window is announced as active before the button is reported, so directly connected
    // receivers handle the click with this window already current.
    emit sig_activWnd(renderHandle());
    emit sig_OnBtnClick(renderHandle(), button);
}

void CMonitorWidget::slot_onRecordClick()
{
    clickedButton(Btn_Record);
}

void CMonitorWidget::slot_onCaptureClick()
{
    clickedButton(Btn_Capture);
}

void CMonitorWidget::slot_onAudioClick()
{
    clickedButton(Btn_Audio);
}

void CMonitorWidget::slot_onStopClick()
{
    clickedButton(Btn_Stop);
}

void CMonitorWidget::onPtzClick()
{
    emit sig_activWnd(renderHandle());
    emit sig_onPtzClicked();
}

void CMonitorWidget::onColorClick()
{
    emit sig_activWnd(renderHandle());
    // Without a registered colour panel the click still activates the window and shows nothing.
    if (QWidget* panel = CColorControlWidget::instance())
        PanelKeeper::of(panel)->show(this);
}

void CMonitorWidget::onShowPtzWidget(bool show)
{
    if (!show)
        return;
    if (QWidget* panel = CPtzCtrlPanel::instance())
        PanelKeeper::of(panel)->show(this);
}

void CMonitorWidget::slot_setBtnCheck(Btn_Type_EX button, bool checked)
{
    // setChecked() does not emit clicked, so setting a mark here never runs the click slots.
    // Buttons other than Audio and Record are ignored.
    if (button == Btn_Audio)
        m_audio->setChecked(checked);
    else if (button == Btn_Record)
        m_record->setChecked(checked);
}

void CMonitorWidget::slot_resetWnd()
{
    // Only the Audio mark is cleared here; the Record mark is left to slot_setBtnCheck().
    m_audio->setChecked(false);
    CVideoWidget::slot_resetWnd();
}

void CMonitorWidget::showEvent(QShowEvent* event)
{
    CVideoWidget::showEvent(event);
    if (surface()->isPlaying())
        toolStrip()->show();
}

void CMonitorWidget::resizeEvent(QResizeEvent* event)
{
    CVideoWidget::resizeEvent(event);
    // Runs after the base class has handled the resize, because it reads the strip's current
    // width.
    fitStrip();
}

// Squeezed below their size the buttons would show as thin slivers (many windows on a page).
void CMonitorWidget::fitStrip()
{
    const QMargins margins = m_stripLayout->contentsMargins();
    const int spacing = m_stripLayout->spacing();
    // The title's minimum width is set aside first, so controls only get what the title can spare.
    int room = toolStrip()->width() - margins.left() - margins.right() -
               titleLabel()->minimumSizeHint().width();
    bool fits = true;
    // Listed by priority, not by position: Close is the last to disappear and the proportion box
    // the first. With 80 pixels of room and a spacing of 2, each button takes 20, so Close,
    // Record, Snapshot and Audio fit, the last leaving exactly 0, while PTZ, Video Color and the
    // proportion box are hidden.
    for (QWidget* control : std::initializer_list<QWidget*>{m_close, m_record, m_snapshot, m_audio,
                                                            m_ptz, m_color, m_proportion}) {
        // The box has no fixed width, so its size hint counts, capped at the maximum set in the
        // constructor.
        const int width = control == m_proportion
                              ? qMin(m_proportion->sizeHint().width(), m_proportion->maximumWidth())
                              : kButtonSize;
        room -= width + spacing;
        fits = fits && room >= 0;
        control->setHidden(!fits);
    }
}
