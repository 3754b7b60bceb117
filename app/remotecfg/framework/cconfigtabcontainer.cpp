#include "cconfigtabcontainer.h"

#include "cconfigpagebase.h"
#include "cfieldnames.h"
#include "cleastwidth.h"

#include <QFrame>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;
} // namespace

CConfigTabContainer::CConfigTabContainer(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_tabs, 0, 0, 1, 4);
    auto* spacer = new QFrame(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(spacer, 1, 0);
    const auto button = [&](const QString& text, int column) {
        auto* b = new QToolButton(this);
        b->setText(text);
        CLeastWidth::apply(b, kButtonWidth);
        b->setFixedHeight(kButtonHeight);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        grid->addWidget(b, 1, column);
        return b;
    };
    QToolButton* apply = button(tr("Apply"), 1);
    QToolButton* ok = button(tr("OK"), 2);
    m_cancel = button(tr("Cancel"), 3);
    connect(apply, &QToolButton::clicked, this, &CConfigTabContainer::onApply);
    connect(ok, &QToolButton::clicked, this, &CConfigTabContainer::onOk);
}

void CConfigTabContainer::addPage(QWidget* page, const QString& title)
{
    CFieldNames::byLabels(page);
    m_tabs->addTab(page, title);
}

// The page itself decides what a save writes, and whether its record may be sent at all.
void CConfigTabContainer::onApply()
{
    if (auto* page = qobject_cast<CConfigPageBase*>(m_tabs->currentWidget()))
        page->onSaveConfig();
}

void CConfigTabContainer::onOk()
{
    onApply();
    emit returnToMainPanel();
}
