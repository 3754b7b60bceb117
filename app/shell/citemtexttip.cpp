#include "citemtexttip.h"

#include "cpaintedtextdevice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Reaches the option a view hands its delegates, which only the view itself may build.
class ViewOption : public QAbstractItemView
{
public:
    static QStyleOptionViewItem of(const QAbstractItemView* view)
    {
        QStyleOptionViewItem option;
        (view->*(&ViewOption::initViewItemOption))(&option);
        return option;
    }
};

// Texts compared without the breaks a delegate puts between the lines it draws.
QString withoutSpaces(const QString& text)
{
    return text.simplified().remove(QLatin1Char(' '));
}

} // namespace

void CItemTextTip::install()
{
    if (qApp->findChild<CItemTextTip*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new CItemTextTip(qApp));
}

// The item's delegate paints it where it stands into a device that keeps the texts: delegates
// that draw their text themselves are judged by what they draw.
bool CItemTextTip::isShortened(const QAbstractItemView* view, const QModelIndex& index)
{
    const QString text = withoutSpaces(index.data(Qt::DisplayRole).toString());
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
    if (text.isEmpty() || !delegate)
        return false;
    QStyleOptionViewItem option = ViewOption::of(view);
    option.rect = view->visualRect(index);
    CPaintedTextDevice device(view->viewport());
    QPainter painter(&device);
    delegate->paint(&painter, option, index);
    painter.end();
    return !withoutSpaces(device.texts()).contains(text);
}

bool CItemTextTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* viewport = static_cast<QWidget*>(watched);
    const auto* view = qobject_cast<const QAbstractItemView*>(viewport->parentWidget());
    if (!view || view->viewport() != viewport || qobject_cast<const QHeaderView*>(view))
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view->indexAt(help->pos());
    // A widget over the cell shows it, with its own tip.
    if (!index.isValid() || view->indexWidget(index) ||
        !index.data(Qt::ToolTipRole).toString().isEmpty() || !isShortened(view, index))
        return false;
    QToolTip::showText(help->globalPos(),
                       Qt::convertFromPlainText(index.data(Qt::DisplayRole).toString()), viewport,
                       view->visualRect(index));
    return true;
}
