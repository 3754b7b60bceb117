/*
 * Builds the PTZ panel: the direction pad, a grid of zoom, iris and focus buttons, and a step
 * slider. All three feed the one signal ptzContral, which carries a command number and a value, so
 * a receiver needs no knowledge of the single controls. One panel at a time can be registered
 * through setInstance(), and other code such as CMonitorWidget reaches it through instance(),
 * which may be null.
 */
#include "cptzctrlpanel.h"

#include "ccommandbutton.h"
#include "cfieldnames.h"
#include "cptzbuttons.h"
#include "ctipname.h"
#include "floatingpanel.h"
#include "skin.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Sent with the slider position as its value, where the buttons send a state.
constexpr int kSpeedCommand = 23;

// One button of the grid. Column 0 holds the reducing buttons and column 2 the increasing ones,
// with the row's label between them in column 1; {0, 2, 9, ...} is the right-hand button of the
// Zoom row and sends command 9.
struct GridButton
{
    int row;
    int column;
    int command;
    const char* toolTip;
    const char* icon;
    QSize minimum;
    QSize maximum;
};

// Iris plus is 12 and iris minus 13, the other way round from zoom and focus.
const GridButton kGridButtons[] = {
    {0, 2, 9, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "ZoomAdd"), "/icons/image_enlarg.png",
     QSize(26, 24), QSize(26, 24)},
    {0, 0, 8, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "ZoomReduce"), "/icons/image_narrow.png",
     QSize(24, 24), QSize(24, 24)},
    {1, 0, 13, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "IrisReduce"), "/icons/iris_narrow.png",
     QSize(26, 24), QSize(26, 24)},
    {1, 2, 12, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "IrisAdd"), "/icons/iris_enlarg.png",
     QSize(26, 24), QSize(26, 24)},
    {2, 0, 10, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "FocusReduce"), "/icons/focus_narrow.png",
     QSize(0, 0), QSize(26, 24)},
    {2, 2, 11, QT_TRANSLATE_NOOP("CPtzCtrlPanel", "FocusAdd"), "/icons/focus_enlarg.png",
     QSize(26, 24), QSize(26, 24)},
};

// Indexed by grid row, so the order must match the rows in kGridButtons. The texts are only marked
// here and are translated by tr() when the panel is built.
const char* const kGridLabels[] = {
    QT_TRANSLATE_NOOP("CPtzCtrlPanel", "Zoom"),
    QT_TRANSLATE_NOOP("CPtzCtrlPanel", "Iris"),
    QT_TRANSLATE_NOOP("CPtzCtrlPanel", "Focus"),
};

// The QPointer turns null by itself when the panel is destroyed, so no dangling pointer is handed
// out. Being a local static, it is created on first use.
QPointer<CPtzCtrlPanel>& registeredPtzPanel()
{
    static QPointer<CPtzCtrlPanel> panel;
    return panel;
}

} // namespace

CPtzCtrlPanel::CPtzCtrlPanel(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PTZContralWidget"));

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // Ties the panel's minimum and maximum size to what the layout reports, so it cannot be
    // stretched or squeezed beyond its contents.
    mainLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    mainLayout->setAlignment(Qt::AlignTop);
    FloatingPanel::addTitle(this, mainLayout, tr("PTZ"));

    auto* padRow = new QHBoxLayout();
    padRow->setContentsMargins(0, 3, 0, 3);
    padRow->setSpacing(2);
    auto* pad = new CPTZButtons(this);
    padRow->addWidget(pad);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(5);
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(tr(kGridLabels[row]), this);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumSize(40, 24);
        label->setMaximumSize(40, 24);
        grid->addWidget(label, row, 1);
    }
    QList<CCommandButton*> commandButtons;
    for (const GridButton& spec : kGridButtons) {
        auto* button = new CCommandButton(this);
        button->setCommand(spec.command);
        button->setToolTip(tr(spec.toolTip));
        CTipName::apply(button);
        button->setIcon(QIcon(skinPath() + QLatin1String(spec.icon)));
        button->setIconSize(QSize(16, 16));
        button->setMinimumSize(spec.minimum);
        button->setMaximumSize(spec.maximum);
        button->setFocusPolicy(Qt::NoFocus);
        // Only the outer corners are rounded: the left ones in column 0, the right ones in column
        // 2. The sides facing the label stay square.
        button->setStyleSheet(
            spec.column == 0
                ? QStringLiteral("CCommandButton{border-radius:0px;border-top-left-radius:3px;"
                                 "border-bottom-left-radius:3px;}")
                : QStringLiteral("CCommandButton{border-radius:0px;border-top-right-radius:3px;"
                                 "border-bottom-right-radius:3px;}"));
        grid->addWidget(button, spec.row, spec.column);
        commandButtons.append(button);
    }
    padRow->addLayout(grid);
    mainLayout->addLayout(padRow);

    auto* stepRow = new QHBoxLayout();
    stepRow->setContentsMargins(6, 0, 6, 4);
    stepRow->setSpacing(3);
    auto* stepLabel = new QLabel(tr("Step"), this);
    auto* stepSlider = new QSlider(Qt::Horizontal, this);
    stepSlider->setRange(1, 8);
    stepSlider->setPageStep(1);
    // Set before the signals are connected, so building the panel sends no speed command. The
    // label below therefore needs its own starting text, which must match this value.
    stepSlider->setValue(5);
    auto* stepValue = new QLabel(QStringLiteral("5"), this);
    stepRow->addWidget(stepLabel);
    stepRow->addWidget(stepSlider);
    stepRow->addWidget(stepValue);
    mainLayout->addLayout(stepRow);
    CFieldNames::byLabels(this);

    // setNum() exists for int and double, so the overload has to be named.
    connect(stepSlider, &QSlider::valueChanged, stepValue, qOverload<int>(&QLabel::setNum));
    // Signal to signal: the pad's command and state pass through unchanged, as do those of the
    // grid buttons below.
    connect(pad, &CPTZButtons::clicked, this, &CPtzCtrlPanel::ptzContral);
    for (CCommandButton* button : commandButtons)
        connect(button, &CCommandButton::clicked, this, &CPtzCtrlPanel::ptzContral);
    connect(stepSlider, &QSlider::valueChanged, this, &CPtzCtrlPanel::onSpeedValueChange);

    FloatingPanel::makeToolWindow(this);
}

CPtzCtrlPanel::~CPtzCtrlPanel() = default;

QPointer<CPtzCtrlPanel> CPtzCtrlPanel::instance()
{
    return registeredPtzPanel();
}

// Registers the panel without taking ownership. A later call replaces the earlier panel, and null
// clears the entry.
void CPtzCtrlPanel::setInstance(CPtzCtrlPanel* panel)
{
    registeredPtzPanel() = panel;
}

void CPtzCtrlPanel::onSpeedValueChange(int value)
{
    // Emitted for each change of the slider, whose range keeps the value between 1 and 8; moving
    // it from 5 to 6 sends command 23 with value 6.
    emit ptzContral(kSpeedCommand, value);
}

void CPtzCtrlPanel::resizeEvent(QResizeEvent*)
{
    // Placed again on every size change, so a position the operator chose does not outlast a
    // resize.
    FloatingPanel::centreOnScreen(this);
}
