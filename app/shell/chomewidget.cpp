/*
 * Stacks three titled button panels and funnels the clicks of them all through one slot, which
 * emits the id of the page to open. The monitor button's id is no page, so that slot first swaps
 * it for a live page, taking a free one from the page factory.
 */
#include "chomewidget.h"

#include "cbuttonpanel.h"
#include "cfuncwidgetmanager.h"

#include <QSize>
#include <QVBoxLayout>

namespace {
constexpr int kButtonSide = 100;
constexpr int kGroupSpacing = 10;
// The "Monitor" button's live page when all four are in use: the last one comes to the front.
constexpr int kMonitorLivePage =
    CFuncWidgetManager::FirstLivePage + CFuncWidgetManager::kLivePages - 1;
} // namespace

CHomeWidget::CHomeWidget(QWidget* parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("HomeWidget"));
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const QString titles[kGroups] = {tr("General Functions"), tr("Config Manager"),
                                     tr("Extensions")};
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kGroupSpacing);
    for (int group = 0; group < kGroups; ++group) {
        m_panels[group] = new CButtonPanel(this);
        m_panels[group]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_panels[group]->setTitle(titles[group]);
        layout->addWidget(m_panels[group]);
        connect(m_panels[group], &CButtonPanel::btnClicked, this, &CHomeWidget::onFuctionSelected);
    }
}

int CHomeWidget::addButton(int group, const QString& text, const QString& description,
                           const QIcon& icon, int id)
{
    if (group < 0 || group >= kGroups)
        return -1;
    return m_panels[group]->addButton(text, description, icon, id, QSize(kButtonSide, kButtonSide));
}

void CHomeWidget::onFuctionSelected(int id)
{
    if (id == CFuncWidgetManager::MonitorButton) {
        const int slot = CFuncWidgetManager::instance()->takeFreeMonitorPage(id);
        // Slot 0 gives page 2 and slot 3 gives page 5; with none free, -1 also leads to page 5,
        // which is already in use.
        id = slot < 0 ? kMonitorLivePage : CFuncWidgetManager::FirstLivePage + slot;
    }
    emit selectedFuction(id);
}
