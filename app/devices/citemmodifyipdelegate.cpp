#include "citemmodifyipdelegate.h"

#include "cmodelmanager.h"
#include "cmodifyipwidget.h"

#include <QAbstractItemView>

CItemModifyIPDelegate::CItemModifyIPDelegate(QWidget* page) : QItemDelegate(page), m_page(page) {}

QWidget* CItemModifyIPDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                             const QModelIndex&) const
{
    auto* form = new CModifyIPWidget(m_page);
    connect(form, &CModifyIPWidget::ipSaved, this, &CItemModifyIPDelegate::ipSaved);
    m_form = form;
    return form;
}

void CItemModifyIPDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* form = static_cast<CModifyIPWidget*>(editor);
    form->setRow(index.row());
    form->setDeviceKey(
        QStringLiteral("%1_%2").arg(index.data(CModelManager::CloudIdRole).toString(),
                                    index.data(CModelManager::MacRole).toString()));
    form->setAddress(index.data(CModelManager::AddressRole).toString());
    form->setPort(index.data(CModelManager::PortRole).toInt());
    form->setSubMask(index.data(CModelManager::NetmaskRole).toString());
    form->setGateway(index.data(CModelManager::GatewayRole).toString());
}

void CItemModifyIPDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

// The view hands the cell's rectangle in its viewport; the form lives in the page, so the
// rectangle is mapped there, widened to the form around the cell's centre. The form is measured
// in the skin's font and the language's labels, which a longer label or a larger font widen.
void CItemModifyIPDelegate::updateEditorGeometry(QWidget* editor,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const
{
    editor->ensurePolished();
    const QSize form = editor->minimumSizeHint().expandedTo(QSize(kFormWidth, kFormHeight));
    QRect cell = option.rect;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        cell.moveTopLeft(view->viewport()->mapTo(m_page, cell.topLeft()));
    cell.setLeft(cell.left() - (form.width() - cell.width()) / 2);
    cell.setSize(form);
    editor->setGeometry(cell);
}

void CItemModifyIPDelegate::closeForm()
{
    if (m_form)
        emit closeEditor(m_form, QAbstractItemDelegate::NoHint);
}
