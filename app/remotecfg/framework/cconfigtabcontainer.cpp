/*
 * Holds several configuration pages in tabs over shared buttons and passes "Apply" and "OK" to the
 * current one. "OK" runs the same save as "Apply" and then emits returnToMainPanel(), unless the
 * page objects.
 */
#include "cconfigtabcontainer.h"

#include "cconfigpagebase.h"
#include "cconfigpagelayout.h"
#include "cfieldnames.h"

#include <QTabWidget>
#include <QToolButton>

CConfigTabContainer::CConfigTabContainer(QWidget* parent) : QWidget(parent)
{
    auto* frame = new CConfigPageLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame->addForm(m_tabs);
    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    // "Cancel" is not connected here; derived classes reach it through cancelButton().
    m_cancel = frame->addCommand(tr("Cancel"));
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
    // With no tab, or a tab that is not a CConfigPageBase, the cast gives null and nothing is
    // saved.
    if (auto* page = qobject_cast<CConfigPageBase*>(m_tabs->currentWidget()))
        page->onSaveConfig();
}

void CConfigTabContainer::onOk()
{
    auto* page = qobject_cast<CConfigPageBase*>(m_tabs->currentWidget());
    // When leavesOnOk() is false, "OK" ends here, with neither a save nor a return.
    if (page && !page->leavesOnOk())
        return;
    onApply();
    emit returnToMainPanel();
}
