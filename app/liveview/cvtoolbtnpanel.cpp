/*
 * Builds a centred row of buttons once, in the constructor, and turns clicks into two signals
 * through button groups whose ids are the values sent. The split buttons send a window count, the
 * others a function number. Afterwards only the tour button changes: its icon follows
 * updateTourStatus, which the host emits on the panel.
 */
#include "cvtoolbtnpanel.h"

#include "ctipname.h"
#include "skin.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

// Each count serves as button id, tooltip number and icon name, so a new one needs its own split
// image. CVideoWnd::SetShowWndNum ignores counts above 64, and CVideoWindow needs a special
// placement for a count that is not a square, as it has for 6 and 8.
constexpr int kWindowCounts[] = {1, 4, 6, 8, 9, 16, 25, 36, 64};
constexpr int kFullScreen = 0;
constexpr int kSaveView = 1;
constexpr int kTour = 2;

// One at each end of the row takes an equal share of the spare width, which keeps the groups in
// the middle.
QFrame* filler()
{
    auto* frame = new QFrame;
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return frame;
}

QFrame* spacer()
{
    auto* frame = new QFrame;
    frame->setFixedSize(30, 10);
    return frame;
}

QToolButton* toolButton(const QSize& size, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("VToolBtn"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setToolTip(toolTip);
    CTipName::apply(button);
    return button;
}

QIcon skinButtonIcon(const QString& name)
{
    QIcon icon;
    icon.addFile(QStringLiteral("%1/buttons/%2.png").arg(skinPath(), name), {}, QIcon::Normal,
                 QIcon::Off);
    return icon;
}

// The layout is installed on the box, so callers reach it through layout() to add their buttons.
QGroupBox* group(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, int sideMargin)
{
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("VToolBtnPanelGroup"));
    box->setSizePolicy(horizontal, vertical);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(sideMargin, 4, sideMargin, 4);
    return box;
}

} // namespace

CVToolBtnPanel::CVToolBtnPanel(QWidget* parent, bool splitOnly) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->addWidget(filler());

    QGroupBox* splitGroup = group(QSizePolicy::Preferred, QSizePolicy::Expanding, 0);
    QLayout* splitLayout = splitGroup->layout();
    splitLayout->addWidget(spacer());
    auto* splits = new QButtonGroup(this);
    for (const int count : kWindowCounts) {
        QToolButton* button =
            toolButton({30, 26}, QStringLiteral("%1 %2").arg(count).arg(tr("Split")));
        button->setIcon(QIcon(QStringLiteral("%1/buttons/split%2.png").arg(skinPath()).arg(count)));
        // With the count as id, a click on the 9 split emits changeWindowMode(9) with no lookup
        // between.
        splits->addButton(button, count);
        splitLayout->addWidget(button);
    }
    connect(splits, &QButtonGroup::idClicked, this, &CVToolBtnPanel::changeWindowMode);
    layout->addWidget(splitGroup);

    if (!splitOnly) {
        auto* functions = new QButtonGroup(this);
        auto addFunction = [functions](int id, const QString& toolTip, const QString& icon,
                                       QLayout* into) {
            QToolButton* button = toolButton({30, 30}, toolTip);
            button->setIcon(skinButtonIcon(icon));
            functions->addButton(button, id);
            into->addWidget(button);
            return button;
        };
        // Sits among the split buttons but belongs to the function group, so it sends
        // triggerFunction(0) and not a window count of 0.
        addFunction(kFullScreen, tr("Maximize Window"), QStringLiteral("MaximazeWindow"),
                    splitLayout);

        QFrame* gap = spacer();
        gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout->addWidget(gap);
        QGroupBox* functionGroup = group(QSizePolicy::Preferred, QSizePolicy::Preferred, 20);
        addFunction(kSaveView, tr("Save View"), QStringLiteral("SaveView"),
                    functionGroup->layout());
        m_tourButton =
            addFunction(kTour, tr("Tour"), QStringLiteral("StartTour"), functionGroup->layout());
        layout->addWidget(functionGroup);
        connect(functions, &QButtonGroup::idClicked, this, &CVToolBtnPanel::triggerFunction);
        // The panel listens to its own signal, so emitting updateTourStatus on it is enough to
        // switch the icon.
        connect(this, &CVToolBtnPanel::updateTourStatus, this, &CVToolBtnPanel::onUpdateTourStatus);
    }
    // Added after the optional full-screen button, so the gap closes the split group in both forms
    // of the panel.
    splitLayout->addWidget(spacer());
    layout->addWidget(filler());
}

void CVToolBtnPanel::onUpdateTourStatus(bool running)
{
    // Null when the panel only splits. The icon shows what the next click does: stop while a tour
    // runs, start otherwise.
    if (m_tourButton)
        m_tourButton->setIcon(
            skinButtonIcon(running ? QStringLiteral("StopTour") : QStringLiteral("StartTour")));
}
