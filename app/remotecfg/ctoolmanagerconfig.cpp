/*
 * Lays out tabs over a row of Apply, OK and Cancel and runs the tool pages inside them.
 * layOutTabContainer() only places the widgets and hands back the buttons, so the caller connects
 * them. Apply saves the current tab alone, and OK goes through the same slot before it emits
 * returnToMainPanel().
 */
#include "ctoolmanagerconfig.h"

#include "cconfigpagebase.h"
#include "cresumedefaultconfig.h"

#include <QFrame>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;
} // namespace

TabButtons layOutTabContainer(QWidget* container, QTabWidget* tabs)
{
    auto* grid = new QGridLayout(container);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(tabs, 0, 0, 1, 4);
    // The empty frame takes the spare width in column 0, which keeps the fixed-size buttons of
    // columns 1 to 3 at the right edge.
    auto* spacer = new QFrame(container);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(spacer, 1, 0);
    const auto button = [&](const QString& text, int column) {
        auto* b = new QToolButton(container);
        b->setText(text);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        grid->addWidget(b, 1, column);
        return b;
    };
    TabButtons buttons;
    buttons.apply = button(CToolManagerConfig::tr("Apply"), 1);
    buttons.ok = button(CToolManagerConfig::tr("OK"), 2);
    buttons.cancel = button(CToolManagerConfig::tr("Cancel"), 3);
    return buttons;
}

CToolManagerConfig::CToolManagerConfig(QWidget* parent) : QWidget(parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    const TabButtons buttons = layOutTabContainer(this, m_tabs);
    connect(buttons.apply, &QToolButton::clicked, this, &CToolManagerConfig::onApply);
    connect(buttons.ok, &QToolButton::clicked, this, &CToolManagerConfig::onOk);
    connect(buttons.cancel, &QToolButton::clicked, this, &CToolManagerConfig::onCancel);
    connect(buttons.cancel, &QToolButton::clicked, this, &CToolManagerConfig::returnToMainPanel);
}

void CToolManagerConfig::showEvent(QShowEvent* event)
{
    while (m_tabs->count() > 0) {
        // removeTab() takes a page out without deleting it, so the pointer is fetched first and
        // the page deleted here; otherwise old pages would pile up with each show.
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
    m_tabs->addTab(new CResumeDefaultConfig(this), tr("Resume Default"));
    m_tabs->setCurrentIndex(0);
    QWidget::showEvent(event);
}

void CToolManagerConfig::onApply()
{
    // The cast gives null when there is no current tab or it is no CConfigPageBase, and then
    // nothing is saved.
    if (auto* page = qobject_cast<CConfigPageBase*>(m_tabs->currentWidget()))
        page->onSaveConfig();
}

void CToolManagerConfig::onOk()
{
    onApply();
    emit returnToMainPanel();
}

// Cancel leaves through returnToMainPanel(), which its button emits as well.
void CToolManagerConfig::onCancel() {}
