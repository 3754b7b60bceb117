#include "citemtexttip.h"

#include "cpaintedtextdevice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

// Room enough for any cell's text.
constexpr int kRoomyWidth = 1 << 15;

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

// The texts the item's delegate paints into a cell of that width where the item stands.
QString paintedTexts(const QAbstractItemView* view, const QModelIndex& index, int width)
{
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
    if (!delegate)
        return {};
    QStyleOptionViewItem option = ViewOption::of(view);
    option.rect = view->visualRect(index);
    option.rect.setWidth(width);
    CPaintedTextDevice device(view->viewport());
    QPainter painter(&device);
    delegate->paint(&painter, option, index);
    painter.end();
    return device.texts();
}

} // namespace

void CItemTextTip::install()
{
    if (qApp->findChild<CItemTextTip*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new CItemTextTip(qApp));
}

QString CItemTextTip::wholeText(const QAbstractItemView* view, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString drawn = paintedTexts(view, index, kRoomyWidth);
    // The item's own text keeps its line breaks where the delegate draws nothing more.
    return withoutSpaces(drawn) == withoutSpaces(text) || drawn.isEmpty() ? text : drawn;
}

// The item's delegate paints it where it stands into a device that keeps the texts: delegates
// that draw their text themselves are judged by what they draw.
bool CItemTextTip::isShortened(const QAbstractItemView* view, const QModelIndex& index)
{
    const QString whole = withoutSpaces(wholeText(view, index));
    if (whole.isEmpty() || !view->itemDelegateForIndex(index))
        return false;
    return !withoutSpaces(paintedTexts(view, index, view->visualRect(index).width()))
                .contains(whole);
}

bool CItemTextTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* viewport = static_cast<QWidget*>(watched);
    auto* view = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
    if (!view || view->viewport() != viewport || qobject_cast<const QHeaderView*>(view))
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    if (!showTip(view, help->pos(), help->globalPos()))
        return false;
    follow(view, help->pos(), help->globalPos());
    return true;
}

bool CItemTextTip::showTip(QAbstractItemView* view, const QPoint& at, const QPoint& globalAt)
{
    const QModelIndex index = view->indexAt(at);
    // A widget over the cell shows it, with its own tip.
    if (!index.isValid() || view->indexWidget(index) ||
        !index.data(Qt::ToolTipRole).toString().isEmpty() || !isShortened(view, index))
        return false;
    m_shown = Qt::convertFromPlainText(wholeText(view, index));
    QToolTip::showText(globalAt, m_shown, view->viewport(), view->visualRect(index));
    return true;
}

void CItemTextTip::follow(QAbstractItemView* view, const QPoint& at, const QPoint& globalAt)
{
    unfollow();
    m_view = view;
    m_at = at;
    m_globalAt = globalAt;
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const auto watch = [&](auto signal) {
        m_watch.append(connect(model, signal, this, &CItemTextTip::onModelChanged));
    };
    watch(&QAbstractItemModel::dataChanged);
    watch(&QAbstractItemModel::layoutChanged);
    watch(&QAbstractItemModel::modelReset);
    watch(&QAbstractItemModel::rowsInserted);
    watch(&QAbstractItemModel::rowsRemoved);
    watch(&QAbstractItemModel::columnsInserted);
    watch(&QAbstractItemModel::columnsRemoved);
}

void CItemTextTip::unfollow()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch.clear();
    m_view.clear();
}

// A change comes before its view has laid the items out again: the tip is judged after it.
void CItemTextTip::onModelChanged()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, &CItemTextTip::refresh);
}

void CItemTextTip::refresh()
{
    m_refreshQueued = false;
    // Gone, or another tip is up now: this one has nothing more to follow.
    if (!m_view || !QToolTip::isVisible() || QToolTip::text() != m_shown) {
        unfollow();
        return;
    }
    if (!showTip(m_view, m_at, m_globalAt)) {
        QToolTip::hideText();
        unfollow();
    }
}
