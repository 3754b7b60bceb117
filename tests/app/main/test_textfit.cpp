// Every label, button, tab and group title of the built pages and dialogs shows its whole text in
// each shipped language and reads in each skin: the page is shown off screen at the main window's
// size and painted, and every text the style draws for one of those widgets must be the widget's
// own, not shortened, fit in the space the widget gives it, and stand out from what is painted
// behind it. A text an operator typed, such as a tour's name on its card, may be shortened only
// where its place cannot give it the width it asks for, and then shows whole in its tip.
// A card of fixed width leaves its line edits room for a typical entry beside or under their
// labels, in every language and skin.
#include "caboutdialog.h"
#include "caddgroupdlg.h"
#include "caddviewprojectdlg.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "capptranslations.h"
#include "cbuttonpanel.h"
#include "ccapturedialog.h"
#include "cconfigpagebase.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cdeviceeditdlg.h"
#include "cdevicetreewidget.h"
#include "ceditmapsources.h"
#include "celidedlabel.h"
#include "cemapview.h"
#include "cfiledialogs.h"
#include "cfuncwidgetmanager.h"
#include "cgloballogic.h"
#include "citemtexttip.h"
#include "clogindlg.h"
#include "cloginfoclient.h"
#include "cloginfowidget.h"
#include "cmaintabbar.h"
#include "cmessagebox.h"
#include "cmodifyipwidget.h"
#include "configstore.h"
#include "contrastratio.h"
#include "cplaybackrecordlist.h"
#include "cplaybackrecordtime.h"
#include "cplaybackwidget.h"
#include "crealplaywidget.h"
#include "cskinstyle.h"
#include "ctoolmanagerconfig.h"
#include "ctourconfigwidget.h"
#include "ctournodewidget.h"
#include "ctournodewnd.h"
#include "ctourprojectconfig.h"
#include "culpmainwidget.h"
#include "cuserinfowidget.h"
#include "cusermanagerconfig.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "cwaitingwidget.h"
#include "cwizarddlg.h"
#include "fancymessagebox.h"
#include "modelfixture.h"
#include "morrow.h"
#include "paintedtexts.h"
#include "qsubwidget.h"
#include "sidebar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QChar kEllipsis(0x2026);

// One text the style drew for a widget, in the widget's coordinates.
struct DrawnText
{
    QPointer<QWidget> widget;
    QRect rect;
    int flags;
    QString text;
    QFont font;
    QColor colour;
    bool enabled;
};

// Sits under the application's style sheet and notes every text the style draws for a widget.
class TextProbeStyle : public QProxyStyle
{
public:
    // Over the program's own style, as the program draws.
    TextProbeStyle() : QProxyStyle(new CSkinStyle) {}

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole role = QPalette::NoRole) const override
    {
        // The colour the base style writes in: the role's, else the painter's pen.
        const QColor colour =
            role == QPalette::NoRole ? painter->pen().color() : palette.brush(role).color();
        if (auto* widget = dynamic_cast<QWidget*>(painter->device()); widget && !text.isEmpty())
            drawn.push_back({widget, painter->worldTransform().mapRect(rect), flags, text,
                             painter->font(), colour, enabled});
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }

    mutable std::vector<DrawnText> drawn;
};

// The kinds of widget whose texts must show whole, and their own texts.
QStringList ownTexts(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return {label->text()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return {button->text()};
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return {group->title()};
    if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
        QStringList texts;
        for (int i = 0; i < bar->count(); ++i)
            texts << bar->tabText(i);
        return texts;
    }
    return {};
}

// What a widget's tool tip shows: Qt draws a tip that looks like markup as rich text.
QString plainTip(const QWidget* widget)
{
    QTextDocument shown;
    if (Qt::mightBeRichText(widget->toolTip()))
        shown.setHtml(widget->toolTip());
    else
        shown.setPlainText(widget->toolTip());
    return shown.toPlainText();
}

// The part of a widget's rectangle that its window shows: what its ancestors do not clip.
QRect shownRect(const QWidget* widget)
{
    QRect shown = widget->rect();
    for (const QWidget* ancestor = widget; !ancestor->isWindow();) {
        ancestor = ancestor->parentWidget();
        shown &= QRect(widget->mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
    }
    return shown;
}

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What is wrong with one drawn text, empty when it shows whole.
QString fault(const DrawnText& drawn)
{
    const QWidget* widget = drawn.widget;
    if (!widget || !widget->isVisible())
        return {};
    const QStringList own = ownTexts(widget);
    if (own.isEmpty())
        return {};
    const QString quoted = QLatin1Char('"') + drawn.text + QLatin1Char('"');
    if (drawn.text.contains(kEllipsis) && !own.join(QString()).contains(kEllipsis))
        return QStringLiteral("%1 shows %2, shortened").arg(describe(widget), quoted);
    // A text is shortened only where its place cannot give it the width it asks for, and then
    // offers its whole self as a tip.
    if (const auto* elided = qobject_cast<const CElidedLabel*>(widget);
        elided && drawn.text != elided->fullText()) {
        if (widget->width() >= widget->sizeHint().width())
            return QStringLiteral("%1 shows %2 of \"%3\" in the %4 px it asks for")
                .arg(describe(widget), quoted, elided->fullText())
                .arg(widget->width());
        if (plainTip(widget) != elided->fullText())
            return QStringLiteral("%1 shows %2 of \"%3\", without it whole as a tip")
                .arg(describe(widget), quoted, elided->fullText());
    }

    const QFontMetrics metrics(drawn.font, const_cast<QWidget*>(widget));
    const QRect needed = metrics.boundingRect(drawn.rect, drawn.flags, drawn.text);
    const QRect shown = drawn.rect & shownRect(widget);
    const int cutWidth =
        std::max(0, shown.left() - needed.left()) + std::max(0, needed.right() - shown.right());
    // A line may lose the foot of its letters, not more.
    const int cutHeight =
        std::max(0, shown.top() - needed.top()) + std::max(0, needed.bottom() - shown.bottom());
    if (cutWidth > 0 || shown.isEmpty() || cutHeight > metrics.height() / 4)
        return QStringLiteral("%1 shows %2 in %3 x %4 px, needs %5 x %6")
            .arg(describe(widget), quoted)
            .arg(shown.width())
            .arg(shown.height())
            .arg(needed.width())
            .arg(needed.height());
    return {};
}

// The colour most of a rectangle of the picture shows: the ground a text is written on.
QColor groundColour(const QImage& picture, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb most = 0;
    int mostCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return mostCount ? QColor::fromRgb(most) : QColor();
}

// Large enough for text and the parts of a control (the guidelines' level for large text). A
// disabled control is held to it too: the operator still reads what it would do, and it looks
// disabled by its plain ground, not by a text that fades into it.
constexpr double kLegibleContrast = 3.0;

// Why a drawn text, of an enabled control or a disabled one, does not read on the window's
// picture, empty when it does.
QString illegible(const DrawnText& drawn, const QImage& windowPicture)
{
    const QWidget* widget = drawn.widget;
    if (!widget || !widget->isVisible() || ownTexts(widget).isEmpty())
        return {};
    const QRect shown = drawn.rect & shownRect(widget);
    if (shown.isEmpty())
        return {};
    const QRect inWindow = shown.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
    // A text something else lies over, such as the veil over a page that waits for its record,
    // is seen through that, which is looked at for itself.
    const QWidget* over = widget->window()->childAt(inWindow.center());
    if (over && over != widget && !widget->isAncestorOf(over))
        return {};
    const QColor ground = groundColour(windowPicture, inWindow);
    if (!ground.isValid())
        return {};
    // A translucent pen is seen mixed with the ground.
    const double a = drawn.colour.alphaF();
    const QColor seen =
        QColor::fromRgbF(float(a * drawn.colour.redF() + (1 - a) * ground.redF()),
                         float(a * drawn.colour.greenF() + (1 - a) * ground.greenF()),
                         float(a * drawn.colour.blueF() + (1 - a) * ground.blueF()));
    const double ratio = contrastRatio(seen, ground);
    if (ratio >= kLegibleContrast)
        return {};
    return QStringLiteral("%1 writes \"%2\" in %3 on %4, contrast %5")
        .arg(describe(widget), drawn.text, seen.name(), ground.name())
        .arg(ratio, 0, 'f', 2);
}

// The texts of a header's sections when the widget is the viewport a header paints on.
QStringList headerTexts(const QWidget* widget)
{
    const auto* header =
        widget ? qobject_cast<const QHeaderView*>(widget->parentWidget()) : nullptr;
    if (!header || header->viewport() != widget || !header->model())
        return {};
    QStringList texts;
    for (int section = 0; section < header->count(); ++section)
        texts << header->model()->headerData(section, header->orientation()).toString();
    return texts;
}

// What is wrong with a header's drawn section text, empty when it shows whole. A section the
// view scrolls out of sight is not cut: judged by its own rectangle, not the viewport's.
QString headerFault(const DrawnText& drawn)
{
    const QStringList own = headerTexts(drawn.widget);
    if (own.isEmpty() || !drawn.widget->isVisible())
        return {};
    const QWidget* header = drawn.widget->parentWidget();
    const QString quoted = QLatin1Char('"') + drawn.text + QLatin1Char('"');
    if (drawn.text.contains(kEllipsis) && !own.join(QString()).contains(kEllipsis))
        return QStringLiteral("%1 header shows %2, shortened").arg(describe(header), quoted);
    const int needed = QFontMetrics(drawn.font).horizontalAdvance(drawn.text);
    if (needed > drawn.rect.width())
        return QStringLiteral("%1 header shows %2 in %3 px, needs %4")
            .arg(describe(header), quoted)
            .arg(drawn.rect.width())
            .arg(needed);
    return {};
}

// Lets a check reach the option a view gives its delegates.
class ViewOptionPeek : public QAbstractItemView
{
public:
    static QStyleOptionViewItem option(const QAbstractItemView* view)
    {
        QStyleOptionViewItem option;
        (view->*(&ViewOptionPeek::initViewItemOption))(&option);
        return option;
    }
};

// A text as read, whatever lines a cell breaks it into.
QString withoutSpaces(const QString& text)
{
    return text.simplified().remove(QLatin1Char(' '));
}

// One cell of text of a table or tree as the view paints it, its rectangle in the viewport.
struct ShownCell
{
    QModelIndex index;
    QRect rect;
    QString shown;
    bool whole;
};

// The cells of text a table or tree shows, with what the view itself paints of each: a cell's
// delegate shortens a text too wide for it, or one it breaks into more lines than the row shows.
// Cells scrolled out of sight, cells holding a widget and cells being edited are left out.
std::vector<ShownCell> shownCells(QAbstractItemView* view)
{
    std::vector<ShownCell> cells;
    const QAbstractItemModel* model = view->model();
    if (!model || !view->isVisible())
        return cells;
    const std::vector<PaintedText> painted = paintedTexts(view);
    const QPoint viewportAt = view->viewport()->mapTo(view, QPoint(0, 0));
    const QRect seen = view->viewport()->rect();
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QRect rect = view->visualRect(index);
                const QString text = index.data().toString();
                if (!rect.isValid() || !rect.intersects(seen) || text.isEmpty() ||
                    view->indexWidget(index) || view->isPersistentEditorOpen(index))
                    continue;
                const QRect inView = rect.translated(viewportAt);
                QString shown;
                for (const PaintedText& part : painted)
                    if (inView.contains(part.rect.center()))
                        shown += part.text;
                cells.push_back(
                    {index, rect, shown, withoutSpaces(shown).contains(withoutSpaces(text))});
            }
            const QModelIndex first = model->index(row, 0, parent);
            if (const auto* tree = qobject_cast<const QTreeView*>(view);
                tree && tree->isExpanded(first))
                walk(first);
        }
    };
    walk(QModelIndex());
    return cells;
}

// Whether a text holds one of the names the operator gave.
bool holdsName(const QString& text, const QStringList& operatorNames)
{
    return std::any_of(operatorNames.cbegin(), operatorNames.cend(),
                       [&](const QString& name) { return text.contains(name); });
}

// The cells of text a table or tree shows shortened: narrower than their delegate needs, or
// painted in part. A name the operator gave may be shortened where the view has no more room;
// `named` counts the cells that show one.
QStringList cutCells(const QAbstractItemView* view, const std::vector<ShownCell>& cells,
                     const QStringList& operatorNames, int& named)
{
    QStringList cut;
    for (const ShownCell& cell : cells) {
        const QString text = cell.index.data().toString();
        if (holdsName(text, operatorNames)) {
            ++named;
            continue;
        }
        QStyleOptionViewItem option = ViewOptionPeek::option(view);
        option.rect = cell.rect;
        const int needed =
            view->itemDelegateForIndex(cell.index)->sizeHint(option, cell.index).width();
        if (needed > cell.rect.width() || !cell.whole)
            cut << QStringLiteral("%1 shows \"%2\" of \"%3\" in %4 px, needs %5")
                       .arg(describe(view), cell.shown, text)
                       .arg(cell.rect.width())
                       .arg(needed);
    }
    return cut;
}

// Takes a tip off the screen at once: one asked to hide lingers a moment, and would be read as
// the next item's.
void closeTips()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
}

// What the operator reads when the pointer rests on a point of a view: the tip Qt's tool-tip
// event brings up there, as plain text; empty when none shows.
QString tipAt(const QAbstractItemView* view, const QPoint& at)
{
    closeTips();
    QWidget* viewport = view->viewport();
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    if (Qt::mightBeRichText(QToolTip::text()))
        shown.setHtml(QToolTip::text());
    else
        shown.setPlainText(QToolTip::text());
    closeTips();
    return shown.toPlainText();
}

// The items of a table or tree whose tip does not match what the view paints of them: an item
// painted shortened shows its whole text as its tip, one painted whole gets none. An item's own
// tip is kept. A table whose rows hold one line shortens a text on that line, never breaking it
// after its first words.
QStringList itemTipFaults(const QAbstractItemView* view, const std::vector<ShownCell>& cells)
{
    QStringList faults;
    const QRect seen = view->viewport()->rect();
    const auto* table = qobject_cast<const QTableView*>(view);
    const bool breaksLines = table && table->wordWrap();
    const int twoLines = 2 * view->fontMetrics().lineSpacing();
    for (const ShownCell& cell : cells) {
        const QString text = cell.index.data().toString();
        if (!cell.whole && breaksLines && cell.rect.height() < twoLines)
            faults << QStringLiteral("%1 breaks \"%2\" into lines in a row of one line, showing "
                                     "\"%3\"")
                          .arg(describe(view), text, cell.shown);
        if (!cell.index.data(Qt::ToolTipRole).toString().isEmpty())
            continue;
        const QString tip = tipAt(view, (cell.rect & seen).center());
        if (!cell.whole && tip != text)
            faults << QStringLiteral("%1 shows \"%2\" of \"%3\" in %4 px, without it whole as a "
                                     "tip (\"%5\")")
                          .arg(describe(view), cell.shown, text)
                          .arg(cell.rect.width())
                          .arg(tip);
        if (cell.whole && !tip.isEmpty())
            faults << QStringLiteral("%1 shows \"%2\" whole in %3 px, and a tip \"%4\"")
                          .arg(describe(view), text)
                          .arg(cell.rect.width())
                          .arg(tip);
    }
    return faults;
}

// The kinds of control an operator acts on; the parts of a combo box or spin box and the
// scroll bars of scroll areas are named by what holds them.
bool actsOnItsOwn(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QComboBox*>(parent) &&
               !qobject_cast<const QAbstractSpinBox*>(parent);
    if (qobject_cast<const QAbstractSlider*>(widget))
        return !qobject_cast<const QScrollBar*>(widget);
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// The enabled controls of a window that assistive tools find without a name, and the buttons
// showing only a picture that do not tell the operator's mouse, by their tip, what they are.
QStringList unnamedControls(const QWidget* window)
{
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !actsOnItsOwn(widget))
            continue;
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const bool pictureOnly = button && button->text().trimmed().isEmpty() &&
                                 !qobject_cast<const QCheckBox*>(button) &&
                                 !qobject_cast<const QRadioButton*>(button);
        const bool named = face && !face->text(QAccessible::Name).trimmed().isEmpty();
        const bool told = !pictureOnly || (!widget->toolTip().trimmed().isEmpty() &&
                                           widget->accessibleName() == widget->toolTip());
        if (!named || !told)
            unnamed << QStringLiteral("%1 in %2, tool tip \"%3\", name \"%4\"")
                           .arg(describe(widget),
                                describe(widget->parentWidget() ? widget->parentWidget() : widget),
                                widget->toolTip(), widget->accessibleName());
    }
    return unnamed;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The windows on screen (a dialog's veil stays off screen where no compositor runs).
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen))
            windows << widget;
    return windows;
}

// Paints the shown windows through the probe, set as the application's style for its life, and
// gathers the faults of the texts drawn.
class TextInspector
{
public:
    TextInspector() : m_probe(new TextProbeStyle) { QApplication::setStyle(m_probe); }
    ~TextInspector() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    TextInspector(const TextInspector&) = delete;
    TextInspector& operator=(const TextInspector&) = delete;

    // Paints every shown window but those left out, each tab of its tab widgets in turn, and
    // notes the faults, each under the name of what was on screen.
    void look(const QString& where, const QList<QWidget*>& leaveOut = {})
    {
        m_leaveOut = leaveOut;
        settleUntilReady(where);
        paintShownWindows(where);
        if (m_afterLook)
            m_afterLook(where, windows());
        for (QWidget* window : windows()) {
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
                if (!tabs->isVisible())
                    continue;
                const int current = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    if (i == current)
                        continue;
                    tabs->setCurrentIndex(i);
                    const QString tab =
                        where + QStringLiteral(", tab \"%1\"").arg(tabs->tabText(i));
                    settleUntilReady(tab);
                    paintShownWindows(tab);
                    if (m_afterLook)
                        m_afterLook(tab, windows());
                }
                tabs->setCurrentIndex(current);
            }
        }
    }

    // What must hold before a look paints, such as pages that have their records.
    void setReady(std::function<bool()> ready) { m_ready = std::move(ready); }
    // What else to do at each look, with the windows looked at.
    void setAfterLook(std::function<void(const QString&, const QList<QWidget*>&)> afterLook)
    {
        m_afterLook = std::move(afterLook);
    }

    const QStringList& faults() const { return m_faults; }
    const QStringList& illegibleTexts() const { return m_illegible; }
    // The enabled controls that have no accessible name, and picture buttons without their tip.
    const QStringList& unnamed() const { return m_unnamed; }
    // The texts drawn for the widgets looked at, faulty or not.
    int textsSeen() const { return m_seen; }
    // The items of tables and trees whose tip does not tell what they show shortened.
    const QStringList& tipFaults() const { return m_tipFaults; }
    // Names the operator gave, which tables and trees may shorten where they show them whole
    // in their tips.
    void setOperatorNames(const QStringList& names) { m_operatorNames = names; }
    const QStringList& operatorNames() const { return m_operatorNames; }
    // How often the cells of the tables and trees looked at showed one of those names.
    int namesSeen() const { return m_namesSeen; }

private:
    void settleUntilReady(const QString& where)
    {
        settle();
        if (m_ready) {
            EXPECT_TRUE(QTest::qWaitFor(m_ready, 20000)) << "not ready: " << qPrintable(where);
            settle();
        }
    }

    QList<QWidget*> windows() const
    {
        QList<QWidget*> looked;
        for (QWidget* window : shownWindows())
            if (!m_leaveOut.contains(window))
                looked << window;
        return looked;
    }

    void paintShownWindows(const QString& where)
    {
        m_probe->drawn.clear();
        const QList<QWidget*> windows = this->windows();
        QHash<const QWidget*, QImage> pictures;
        for (QWidget* window : windows)
            pictures.insert(window, window->grab().toImage());
        for (const DrawnText& drawn : m_probe->drawn) {
            if (!drawn.widget || ownTexts(drawn.widget).isEmpty())
                continue;
            ++m_seen;
            note(m_faults, where, fault(drawn));
            note(m_illegible, where, illegible(drawn, pictures.value(drawn.widget->window())));
        }
        for (QWidget* window : windows)
            lookAtRichLabels(window, where);
        lookAtItemViews(windows, where);
    }

    // Headers and cells of tables and trees, and the names the controls give assistive tools.
    void lookAtItemViews(const QList<QWidget*>& windows, const QString& where)
    {
        for (const DrawnText& drawn : m_probe->drawn) {
            if (headerTexts(drawn.widget).isEmpty())
                continue;
            ++m_seen;
            note(m_faults, where, headerFault(drawn));
        }
        for (const QWidget* window : windows) {
            QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
            if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(window)))
                views << view;
            for (QAbstractItemView* view : views) {
                if (!qobject_cast<QTableView*>(view) && !qobject_cast<QTreeView*>(view))
                    continue;
                const std::vector<ShownCell> cells = shownCells(view);
                for (const QString& cut : cutCells(view, cells, m_operatorNames, m_namesSeen))
                    note(m_faults, where, cut);
                for (const QString& tip : itemTipFaults(view, cells))
                    note(m_tipFaults, where, tip);
            }
            for (const QString& control : unnamedControls(window))
                note(m_unnamed, where, control);
        }
    }

    // Labels of rich text are drawn as documents, not through the style: measured as QLabel
    // lays them out.
    void lookAtRichLabels(const QWidget* window, const QString& where)
    {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const bool rich =
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (!label->isVisible() || label->text().isEmpty() || !rich)
                continue;
            ++m_seen;
            const QSize shown = shownRect(label).size();
            const QSize needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                                           label->heightForWidth(label->width()))
                                                   : label->sizeHint();
            if (needed.width() > shown.width() || needed.height() > shown.height())
                note(m_faults, where,
                     QStringLiteral("%1 shows \"%2\" in %3 x %4 px, needs %5 x %6")
                         .arg(describe(label), label->text())
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(needed.width())
                         .arg(needed.height()));
        }
    }

    static void note(QStringList& list, const QString& where, const QString& problem)
    {
        const QString line = where + QStringLiteral(": ") + problem;
        if (!problem.isEmpty() && !list.contains(line))
            list << line;
    }

    TextProbeStyle* m_probe;
    std::function<bool()> m_ready;
    std::function<void(const QString&, const QList<QWidget*>&)> m_afterLook;
    QList<QWidget*> m_leaveOut;
    QStringList m_faults;
    QStringList m_illegible;
    QStringList m_unnamed;
    QStringList m_tipFaults;
    QStringList m_operatorNames;
    int m_seen = 0;
    int m_namesSeen = 0;
};

// The texts as written and the catalogues of two of the languages the program ships, each under
// one of the skins: the skins differ in colours only, so every skin is looked at once.
struct Look
{
    const char* language;
    const char* theme;
};
const Look LOOKS[] = {{"English", "default"}, {"Russian", "midnight"}, {"SimpChinese", "default"}};
// Every language the program ships, in every skin.
const Look EVERY_LOOK[] = {{"English", "default"},     {"English", "midnight"},
                           {"Russian", "default"},     {"Russian", "midnight"},
                           {"SimpChinese", "default"}, {"SimpChinese", "midnight"},
                           {"TradChinese", "default"}, {"TradChinese", "midnight"}};

// Names as long as the library keeps them, alike but for their end.
constexpr const char* kLongDeviceNames[] = {"Parking entrance, north gate 1",
                                            "Parking entrance, north gate 2"};
constexpr char kLongGroupName[] = "Подземная парковка, уровень -2";
// The longest texts the device's fields take: 31 characters of name, 32 of address, 32 of group.
constexpr char kLongestDeviceName[] = "Parking entrance, north gate 12";
constexpr char kLongestAddress[] = "camera-north-gate.parking.lan.ru";
constexpr char kLongestGroupName[] = "Группа наблюдения северного въез";

enum class Subject
{
    Page,            // a page of the main window, by its id
    RecorderConfig,  // the configuration window's pages over a recorder that offers every function
    RecorderUsers,   // that window's dialogs of an account's or a group's rights
    RecorderPage,    // a page of the main window listing that recorder and its records
    NamedTours,      // the tour page with projects the operator named
    GoneTourDevices, // the tour editor over a project whose every window names a removed device
    LongNames,       // a page of the main window listing devices and a group with long names
    LongestNames,    // a page of the main window listing devices with the longest texts they take
    DesktopTip,
    LoginDialog,
    DeviceEditDialog,
    AddGroupDialog,
    ModifyAddressForm,
    SaveViewDialog,
    MapSourcesDialog,
    CaptureDialog,
    AboutDialog,
    Wizard,
    WizardCountdown,
    MessageBox,
    FileDialog,
};

struct SubjectRow
{
    const char* name;
    Subject subject;
    int pageId = 0;
};

// Every page id of the factory: those this build has no page for are skipped.
using P = CFuncWidgetManager;
const SubjectRow SUBJECTS[] = {
    {"Home", Subject::Page, 0},
    {"LiveView", Subject::Page, P::FirstLivePage},
    {"DeviceManager", Subject::Page, P::DeviceManagerPage},
    {"Playback", Subject::Page, P::PlaybackPage},
    {"RecordSettings", Subject::Page, P::RecordSettingsPage},
    {"Log", Subject::Page, P::LogPage},
    {"Tour", Subject::Page, P::TourPage},
    {"SystemSettings", Subject::Page, P::SystemSettingsPage},
    {"AlarmList", Subject::Page, P::AlarmListPage},
    {"DeviceConfig", Subject::Page, P::DeviceConfigPage},
    {"RecorderConfig", Subject::RecorderConfig, P::DeviceConfigPage},
    {"DeviceManagerWithRecorder", Subject::RecorderPage, P::DeviceManagerPage},
    {"PlaybackWithRecords", Subject::RecorderPage, P::PlaybackPage},
    {"TourWithNamedProjects", Subject::NamedTours, P::TourPage},
    {"TourOfRemovedDevices", Subject::GoneTourDevices, P::TourPage},
    {"LiveViewWithLongNames", Subject::LongNames, P::FirstLivePage},
    {"DeviceManagerWithLongNames", Subject::LongNames, P::DeviceManagerPage},
    {"DeviceManagerWithLongestNames", Subject::LongestNames, P::DeviceManagerPage},
    {"PlaybackWithLongNames", Subject::LongNames, P::PlaybackPage},
    {"DeviceConfigWithLongNames", Subject::LongNames, P::DeviceConfigPage},
    {"TourWithLongNames", Subject::LongNames, P::TourPage},
    {"EMapWithLongNames", Subject::LongNames, P::EMapPage},
    {"AlarmListWithLongNames", Subject::LongNames, P::AlarmListPage},
    {"LogWithLongNames", Subject::LongNames, P::LogPage},
    {"AlarmConfig", Subject::Page, P::AlarmConfigPage},
    {"Users", Subject::Page, P::UserPage},
    {"EMap", Subject::Page, P::EMapPage},
    {"Backup", Subject::Page, P::BackupPage},
    {"DesktopTip", Subject::DesktopTip},
    {"LoginDialog", Subject::LoginDialog},
    {"DeviceEditDialog", Subject::DeviceEditDialog},
    {"AddGroupDialog", Subject::AddGroupDialog},
    {"ModifyAddressForm", Subject::ModifyAddressForm},
    {"SaveViewDialog", Subject::SaveViewDialog},
    {"MapSourcesDialog", Subject::MapSourcesDialog},
    {"CaptureDialog", Subject::CaptureDialog},
    {"AboutDialog", Subject::AboutDialog},
    {"Wizard", Subject::Wizard},
    {"WizardCountdown", Subject::WizardCountdown},
    {"MessageBox", Subject::MessageBox},
    {"FileDialog", Subject::FileDialog},
};

void PrintTo(const SubjectRow& row, std::ostream* out)
{
    *out << row.name;
}

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.language << " in " << look.theme;
}

using Case = std::tuple<SubjectRow, Look>;

class TextFit : public ModelFixture, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        // The update checker of the tab bar asks the library nothing here.
        CAppTiming::instance().updateCounterStart = 0;
        CAppTiming::instance().lanSearchMs = 100;
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Chinese measured in boxes for missing letters would prove nothing.
        if (language() == QLatin1String("SimpChinese")) {
            ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
                << "no font for Chinese: run scripts/install-deps.sh";
        }
        // As the program starts: its texts, then its skin under the style sheet.
        m_translations = std::make_unique<CAppTranslations>(CAppSettings::language());
        if (language() != QLatin1String("English")) {
            ASSERT_NE(CULPMainWidget::tr("Device Manager"), QStringLiteral("Device Manager"))
                << "the catalogue of " << qPrintable(language()) << " is not loaded";
        }
        m_inspector = std::make_unique<TextInspector>();
        qApp->setStyleSheet(skinStyleSheet());
        CItemTextTip::install();
        logIn();
    }

    void TearDown() override
    {
        for (QWidget* window : shownWindows())
            window->hide();
        m_dialog.reset();
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        qApp->setStyleSheet(QString());
        m_inspector.reset();
        m_translations.reset();
        ModelFixture::TearDown();
        CAppTiming::instance().updateCounterStart = CAppTiming().updateCounterStart;
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    void configure(QSettings& settings) override
    {
        settings.setValue("Local/language", language());
        settings.setValue("GUI/theme", std::get<1>(GetParam()).theme);
        for (const char* layer : {"Native", "Dahua", "Discovery"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), 9);
        }
    }

    QString language() const { return QString::fromLatin1(std::get<1>(GetParam()).language); }

    // The main window at the program's size, showing the page of an id.
    void showPage(int id)
    {
        m_window = std::make_unique<CULPMainWidget>();
        m_window->setMinimumSize(CAppSettings::minimizeSize());
        m_window->resize(CAppSettings::windowSize());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        if (id != 0)
            m_window->onSelectedFuction(id);
    }

    // Shows a dialog and looks at the windows it brought, not at the main window behind it.
    void lookAtDialog(QWidget* dialog, const QString& where)
    {
        const QList<QWidget*> before = shownWindows();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([] {
            const QList<QWidget*> windows = shownWindows();
            return std::all_of(windows.cbegin(), windows.cend(), [](QWidget* window) {
                return window->windowHandle() && window->windowHandle()->isExposed();
            });
        }));
        m_inspector->look(where, before);
    }

    void look(const QString& where) { m_inspector->look(where); }

    // An emulated recorder whose capability record offers every function, added and logged in;
    // its library id.
    int addRecorder()
    {
        DevSimDevice recorder;
        recorder.serial = "SNFIT";
        recorder.analogChannels = 4;
        recorder.alarmInputs = 4;
        recorder.alarmOutputs = 4;
        const int id = startDevice(recorder);
        EXPECT_TRUE(
            m_sim->configStore().setRecord(0, MORROW_CMD_SYSTEM_FUNCTION, -1,
                                           std::vector<uint8_t>(sizeof(SDK_SystemFunction), 1)));
        return id;
    }

    // The recorder's lists at their longest: every partition the disk record holds, of each
    // kind and state, at the largest sizes, whose sum the page shows too; and as many accounts
    // of the longest names as its user table cannot show at once.
    void fillRecorderLists()
    {
        SDK_StorageDeviceInformationAll disks{};
        disks.diskCount = int32_t(std::size(disks.disks));
        const int32_t kinds[] = {0, 1, 3, 4, 2};
        int partitions = 0;
        for (SDK_StorageDisk& disk : disks.disks) {
            disk.diskNumber = int32_t(&disk - disks.disks);
            disk.partitionCount = int32_t(std::size(disk.partitions));
            for (SDK_StoragePartition& partition : disk.partitions) {
                partition.type = kinds[partitions % std::size(kinds)];
                partition.status = partitions++ % 2;
                partition.totalSizeMb = std::numeric_limits<int32_t>::max();
                partition.freeSizeMb = std::numeric_limits<int32_t>::max();
                partition.startTime = {2026, 12, 28, 0, 23, 58, 58, 0};
                partition.endTime = {2026, 12, 28, 0, 23, 59, 59, 0};
            }
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(&disks);
        ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_DISK_INFO, -1,
                                                   {bytes, bytes + sizeof disks}));
        std::vector<uint8_t> record = m_sim->configStore().record(0, MORROW_CMD_USER_MANAGE, -1);
        ASSERT_EQ(record.size(), sizeof(_USER_MANAGE_INFO));
        auto* users = reinterpret_cast<_USER_MANAGE_INFO*>(record.data());
        ASSERT_GT(users->userCount, 0);
        QStringList names;
        while (users->userCount < 24) {
            _USER_INFO& user = users->users[users->userCount];
            user = users->users[0];
            const QByteArray name = QByteArray("operator_of_the_north_gate_") +
                                    QByteArray::number(users->userCount).rightJustified(4, '0');
            std::memcpy(user.name, name.constData(), sizeof user.name - 1);
            user.reserved = 0;
            names << QString::fromLatin1(name);
            ++users->userCount;
        }
        ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_USER_MANAGE, -1, record));
        m_inspector->setOperatorNames(names);
    }

    // Two recorders whose names differ only at their end, in a group with a long name: where a
    // view shortens them they read alike, and only their tips tell them apart. Both are logged
    // in and listen for alarms; the first one's id.
    int addLongNamedRecorders()
    {
        const QString groupName = QString::fromUtf8(kLongGroupName);
        const int group = CGlobalLogic::instance()->addGroup(groupName);
        EXPECT_GT(group, 0);
        DevSimConfig config;
        for (const char* serial : {"SNLONG1", "SNLONG2"}) {
            DevSimDevice recorder;
            recorder.serial = serial;
            recorder.analogChannels = 4;
            recorder.users = {{"admin", "pw", false}};
            config.devices.push_back(recorder);
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        EXPECT_TRUE(m_sim->start(&error)) << error;
        QStringList names;
        int first = 0;
        QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
        for (int i = 0; i < 2; ++i) {
            names << QString::fromUtf8(kLongDeviceNames[i]);
            const int id = CGlobalLogic::instance()->addDevice(
                group, false, "127.0.0.1", m_sim->devicePort(i), QString(), "admin", "pw",
                names.last(), OVK_VENDOR_NATIVE);
            EXPECT_GT(id, 0);
            first = first ? first : id;
        }
        QStringList addresses;
        for (int i = 0; i < 2; ++i)
            addresses << QStringLiteral("127.0.0.1:%1").arg(m_sim->devicePort(i));
        EXPECT_TRUE(connected.waitFor(2));
        EXPECT_TRUE(settle([&] {
            return m_sim->state(0).alarmListeners == 1 && m_sim->state(1).alarmListeners == 1;
        }));
        m_inspector->setOperatorNames(names << groupName << addresses);
        return first;
    }

    // A recorder of the longest name in a group of the longest name, logged in, and a device the
    // library announces at the longest address in that group.
    void addLongestNames()
    {
        const QString groupName = QString::fromUtf8(kLongestGroupName);
        const int group = CGlobalLogic::instance()->addGroup(groupName);
        ASSERT_GT(group, 0);
        DevSimDevice recorder;
        recorder.serial = "SNLONGEST";
        recorder.analogChannels = 4;
        recorder.users = {{"admin", "pw", false}};
        DevSimConfig config;
        config.devices.push_back(recorder);
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
        const QString name = QString::fromUtf8(kLongestDeviceName);
        EXPECT_GT(CGlobalLogic::instance()->addDevice(group, false, "127.0.0.1",
                                                      m_sim->devicePort(0), QString(), "admin",
                                                      "pw", name, OVK_VENDOR_NATIVE),
                  0);
        EXPECT_TRUE(connected.wait());
        OVK_DeviceInfo remote = deviceRecord(9000, group, kLongestDeviceName, 4);
        std::strcpy(remote.Address, kLongestAddress);
        emit CGlobalLogic::instance()->deviceAdded(remote);
        m_inspector->setOperatorNames(
            {name, groupName, QStringLiteral("127.0.0.1:%1").arg(m_sim->devicePort(0)),
             QStringLiteral("%1:%2").arg(kLongestAddress).arg(remote.Port)});
    }

    // Twelve records of a device over its four channels, in the playback page's list and time
    // panels; the list is shown.
    static void listRecords(CPlaybackWidget* playback, int device)
    {
        for (int i = 0; i < 12; ++i) {
            OVK_RecordInfo record{};
            record.deviceId = device;
            record.channel = i % 4;
            record.isDeviceFile = 1;
            record.recordType = 1 + i % 4;
            record.sizeKB = 1500 * 1024;
            record.startTime =
                QDateTime(QDate(2026, 3, 4), QTime(8, 0)).toSecsSinceEpoch() + 3600 * i;
            record.endTime = record.startTime + 3000;
            playback->listPanel()->onRecordSearched(device, record.channel, record, 0);
            playback->timePanel()->onRecordSearched(device, record.channel, record, 0);
        }
        playback->bottomToggle()->click();
    }

    // A device search of two more channels, one still waiting and one that got no answer: the
    // note under the panels shows both.
    static void noteSearch(CPlaybackWidget* playback, int device)
    {
        const QDateTime day(QDate(2026, 3, 4), QTime(0, 0));
        for (int channel = 1; channel < 3; ++channel)
            playback->onQueryDeviceRecord(device, channel, day, day.addDays(1), 0, 0);
        playback->onRecordSearched(device, 2, OVK_RecordInfo(), OVK_ERR_TIMEOUT);
    }

    void lookAtSubject(const SubjectRow& row);
    void lookAtLongNames(const SubjectRow& row);
    void lookAtRightsDialogs(const SubjectRow& row);
    void openRecorderConfig(const SubjectRow& row, CDeviceConfigWidget** config);

    // The map page's picture choice as the program opens it where the desktop offers no dialog of
    // its own, over a folder that holds a folder and a picture.
    void lookAtFileDialog(const QString& where)
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("floors")));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(m_folder.filePath(QStringLiteral("plan.png"))));
        std::unique_ptr<QFileDialog> dialog(
            CFileDialogs::create(nullptr, CEditMapSources::tr("Browse"), m_folder.path(),
                                 QStringLiteral("*.png *.xpm *.jpg *.bmp")));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        const auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        ASSERT_NE(files, nullptr);
        m_inspector->setReady(
            [files] { return files->model()->rowCount(files->rootIndex()) == 2; });
        m_dialog = std::move(dialog);
        lookAtDialog(m_dialog.get(), where);
    }

    std::unique_ptr<CAppTranslations> m_translations;
    std::unique_ptr<TextInspector> m_inspector;
    std::unique_ptr<CULPMainWidget> m_window;
    std::unique_ptr<QWidget> m_dialog;
    QTemporaryDir m_folder;
};

void TextFit::lookAtSubject(const SubjectRow& row)
{
    const QString name = QString::fromLatin1(row.name);
    switch (row.subject) {
    case Subject::Page: {
        showPage(row.pageId);
        look(name);
        QWidget* page = m_window->pageStack()->currentWidget();
        // The panels the pages open on demand.
        if (qobject_cast<CRealPlayWidget*>(page) && SideBar::instance()) {
            SideBar::instance()->onPTZContral(true);
            SideBar::instance()->onColorContral(true);
            look(name + QStringLiteral(", PTZ and colour panels"));
        }
        if (auto* logs = qobject_cast<CLogInfoWidget*>(page)) {
            logs->tabs()->setCurrentIndex(1);
            look(name + QStringLiteral(", device tab"));
        }
        if (auto* playback = qobject_cast<CPlaybackWidget*>(page)) {
            playback->bottomToggle()->click();
            look(name + QStringLiteral(", record list"));
            playback->onToggleRecordPanelType(1);
            look(name + QStringLiteral(", record times"));
        }
        // The configuration window's pages, each as its panel opens it.
        auto* config = qobject_cast<CDeviceConfigWidget*>(page);
        for (int id = kFirstFunctionId; config && id < kFirstFunctionId + kFunctionCount; ++id) {
            if (!config->functionPage(id))
                continue;
            config->onFunctionSelected(id);
            look(name + QStringLiteral(", function %1").arg(id));
        }
        return;
    }
    case Subject::RecorderConfig: {
        CDeviceConfigWidget* config = nullptr;
        ASSERT_NO_FATAL_FAILURE(openRecorderConfig(row, &config));
        look(name);
        // Each page and tab once its records came, as the operator sees it.
        m_inspector->setReady([config] {
            const QList<CConfigPageBase*> pages = config->findChildren<CConfigPageBase*>();
            return std::all_of(pages.cbegin(), pages.cend(), [](const CConfigPageBase* page) {
                return !page->isVisible() || page->isEnabled();
            });
        });
        for (int id = kFirstFunctionId; id < kFirstFunctionId + kFunctionCount; ++id) {
            if (!config->functionPage(id))
                continue;
            config->onFunctionSelected(id);
            look(name + QStringLiteral(", function %1").arg(id));
        }
        return;
    }
    case Subject::RecorderUsers:
        return lookAtRightsDialogs(row);
    case Subject::RecorderPage: {
        const int device = addRecorder();
        ASSERT_FALSE(HasFailure());
        // The address the operator added it at.
        m_inspector->setOperatorNames({QStringLiteral("127.0.0.1:%1").arg(m_sim->devicePort(0))});
        showPage(row.pageId);
        if (auto* playback =
                qobject_cast<CPlaybackWidget*>(m_window->pageStack()->currentWidget())) {
            listRecords(playback, device);
            noteSearch(playback, device);
        }
        look(name);
        return;
    }
    case Subject::LongNames:
        return lookAtLongNames(row);
    case Subject::LongestNames:
        addLongestNames();
        ASSERT_FALSE(HasFailure());
        showPage(row.pageId);
        look(name);
        EXPECT_GT(m_inspector->namesSeen(), 0);
        return;
    case Subject::NamedTours: {
        // A short name whose card title the stay time makes too long in some languages, one too
        // long in every language, and one that fits.
        const struct
        {
            const char* name;
            int stay;
        } tours[] = {
            {"Тур 'A'", 10}, {"Night round of the north gate and the yard", 120}, {"A", 5}};
        for (const auto& tour : tours) {
            OVK_ProjectInfo project;
            const QByteArray bytes = QString::fromUtf8(tour.name).toLocal8Bit();
            std::memcpy(project.Name, bytes.constData(),
                        std::min(size_t(bytes.size()), sizeof project.Name - 1));
            project.StayTime = tour.stay;
            project.WindowMode = 4;
            EXPECT_GT(CGlobalLogic::instance()->appendTourProject(&project), 0) << tour.name;
        }
        showPage(row.pageId);
        return look(name);
    }
    case Subject::GoneTourDevices: {
        // The longest note the editor gives: every window's device is gone.
        OVK_ProjectInfo project;
        std::memcpy(project.Name, "Gone", 5);
        project.StayTime = 10;
        project.WindowMode = 64;
        constexpr int kRemovedDevice = 9999;
        for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i)
            project.Windows[i] = {1, kRemovedDevice, i, 0};
        ASSERT_GT(CGlobalLogic::instance()->appendTourProject(&project), 0);
        showPage(row.pageId);
        auto* tours = qobject_cast<CTourConfigWidget*>(m_window->pageStack()->currentWidget());
        ASSERT_NE(tours, nullptr);
        ASSERT_EQ(tours->cards().size(), 1);
        tours->cards().first()->picture()->click();
        ASSERT_NE(tours->editor(), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tours->editor()));
        EXPECT_TRUE(tours->editor()->missingDevicesNote()->isVisible());
        return look(name + QStringLiteral(", project editor"));
    }
    case Subject::DesktopTip:
        return lookAtDialog(CFuncWidgetManager::instance()->getFuncWidget(P::DesktopTipPage), name);
    case Subject::LoginDialog:
        m_dialog = std::make_unique<CLoginDlg>();
        break;
    case Subject::DeviceEditDialog:
        m_dialog = std::make_unique<CDeviceEditDlg>();
        break;
    case Subject::AddGroupDialog:
        m_dialog = std::make_unique<CAddGroupDlg>();
        break;
    case Subject::ModifyAddressForm:
        m_dialog = std::make_unique<CModifyIPWidget>();
        break;
    case Subject::SaveViewDialog:
        m_dialog = std::make_unique<CAddViewProjectDlg>();
        break;
    case Subject::MapSourcesDialog:
        m_dialog = std::make_unique<CEditMapSources>();
        break;
    case Subject::CaptureDialog: {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("shot.jpg"));
        QImage picture(704, 576, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(path));
        auto dialog = std::make_unique<CCaptureDialog>();
        dialog->setCaptureInfo(1, 0, 2, path);
        m_dialog = std::move(dialog);
        return lookAtDialog(m_dialog.get(), name);
    }
    case Subject::AboutDialog:
        m_dialog = std::make_unique<CAboutDialog>();
        break;
    case Subject::Wizard:
        showPage(0);
        m_dialog = std::make_unique<CWizardDlg>(m_window.get());
        break;
    case Subject::WizardCountdown:
        m_dialog = std::make_unique<CWaitingWidget>(
            CAppSettings::wizardWaitTime(),
            CWizardDlg::tr("Please wait for the program to automatically add nearby devices"));
        break;
    case Subject::MessageBox:
        showPage(0);
        // The box runs modally: it is looked at from inside its own loop, then answered.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            m_inspector->look(name, {m_window.get()});
            box->close();
        });
        CMessageBox::question(
            m_window.get(), CMainTabBar::tr("Prompt"),
            CMainTabBar::tr("Do you want to restart this application immediately?"),
            CMainTabBar::tr("Yes"), CMainTabBar::tr("No"));
        return;
    case Subject::FileDialog:
        return lookAtFileDialog(name);
    }
    lookAtDialog(m_dialog.get(), name);
}

// Each page over the long names, with what it lists of them: the record list and times of
// playback, a device's alarm in the alarm list and the client log, the tour page's project
// editor.
void TextFit::lookAtLongNames(const SubjectRow& row)
{
    const QString name = QString::fromLatin1(row.name);
    const int device = addLongNamedRecorders();
    ASSERT_FALSE(HasFailure());
    // A disk error, which every setting lets through.
    constexpr int kDiskError = 11;
    m_sim->raiseAlarm(0, 1, kDiskError, 1);
    ASSERT_TRUE(settle([&] { return model(CModelManager::AlarmList)->rowCount() > 0; }));
    showPage(row.pageId);
    QWidget* page = m_window->pageStack()->currentWidget();
    if (auto* playback = qobject_cast<CPlaybackWidget*>(page)) {
        listRecords(playback, device);
        look(name + QStringLiteral(", record list"));
        playback->onToggleRecordPanelType(1);
        look(name + QStringLiteral(", record times"));
    } else if (auto* logs = qobject_cast<CLogInfoWidget*>(page)) {
        // The client log's alarms, asked for until the store has written the alarm's row.
        auto* client = logs->findChild<CLogInfoClient*>();
        ASSERT_NE(client, nullptr);
        client->typeList()->setCurrentIndex(1);
        const QAbstractItemModel* rows = client->findChild<QTableView*>()->model();
        const QString device = QString::fromUtf8(kLongDeviceNames[0]);
        ASSERT_TRUE(settle([&] {
            client->searchButton()->click();
            return !rows->match(rows->index(0, 4), Qt::DisplayRole, device).isEmpty();
        }));
        look(name);
    } else if (auto* tours = qobject_cast<CTourConfigWidget*>(page)) {
        // The project editor, with its device tree.
        tours->addButton()->click();
        ASSERT_NE(tours->editor(), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tours->editor()));
        look(name + QStringLiteral(", project editor"));
    } else {
        look(name);
    }
    // A page that showed none of the names checked nothing of them.
    EXPECT_GT(m_inspector->namesSeen(), 0);
}

// A recorder with its longest lists, the configuration window open on it once its panel is ready.
void TextFit::openRecorderConfig(const SubjectRow& row, CDeviceConfigWidget** config)
{
    const int device = addRecorder();
    ASSERT_FALSE(HasFailure());
    fillRecorderLists();
    ASSERT_FALSE(HasFailure());
    showPage(row.pageId);
    *config = qobject_cast<CDeviceConfigWidget*>(m_window->pageStack()->currentWidget());
    ASSERT_NE(*config, nullptr);
    emit(*config)->deviceTree()->channelClicked(device, -1);
    ASSERT_TRUE(QTest::qWaitFor([config] { return (*config)->panel()->isEnabled(); }, 10000));
}

// The recorder's user page, over its longest lists, and each dialog it opens with the rights of an
// account or a group.
void TextFit::lookAtRightsDialogs(const SubjectRow& row)
{
    CDeviceConfigWidget* config = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRecorderConfig(row, &config));
    config->onFunctionSelected(ToolManagerFunction);
    auto* tools = qobject_cast<CToolManagerConfig*>(config->functionPage(ToolManagerFunction));
    ASSERT_NE(tools, nullptr);
    auto* users = qobject_cast<CUserManagerConfig*>(tools->tabs()->widget(1));
    ASSERT_NE(users, nullptr);
    tools->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([users] { return users->isEnabled(); }, 10000));
    for (const char* text : {"AddUser", "AddGroup", "ModUser", "ModGroup"}) {
        const QString title = CUserManagerConfig::tr(text);
        const QList<QToolButton*> buttons = users->findChildren<QToolButton*>();
        const auto button = std::find_if(buttons.cbegin(), buttons.cend(),
                                         [&](const QToolButton* b) { return b->text() == title; });
        ASSERT_NE(button, buttons.cend()) << text;
        (*button)->click();
        look(QString::fromLatin1(row.name) + QStringLiteral(", ") + title);
        for (QDialog* dialog : users->findChildren<QDialog*>())
            dialog->hide();
    }
}

// Whether the row shows a page of the main window that this build does not have.
bool lacksPage(const SubjectRow& row)
{
    const bool onPage =
        row.subject == Subject::Page || row.subject == Subject::RecorderConfig ||
        row.subject == Subject::RecorderUsers || row.subject == Subject::RecorderPage ||
        row.subject == Subject::NamedTours || row.subject == Subject::GoneTourDevices ||
        row.subject == Subject::LongNames || row.subject == Subject::LongestNames;
    return onPage && row.pageId != 0 && !CFuncWidgetManager::instance()->hasPage(row.pageId);
}

TEST_P(TextFit, ShowsEveryTextWholeAndLegible)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    lookAtSubject(row);
    ASSERT_FALSE(HasFatalFailure());
    // Each page shows some text: a probe that heard nothing checked nothing.
    EXPECT_GT(m_inspector->textsSeen(), 0);
    const QStringList& faults = m_inspector->faults();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(language() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
    const QStringList& illegible = m_inspector->illegibleTexts();
    EXPECT_TRUE(illegible.isEmpty()) << std::get<1>(GetParam()).theme << ":\n  "
                                     << qPrintable(illegible.join(QStringLiteral("\n  ")));
    const QStringList& tips = m_inspector->tipFaults();
    EXPECT_TRUE(tips.isEmpty()) << qPrintable(language() + QStringLiteral(":\n  ") +
                                              tips.join(QStringLiteral("\n  ")));
}

INSTANTIATE_TEST_SUITE_P(Pages, TextFit,
                         testing::Combine(testing::ValuesIn(SUBJECTS), testing::ValuesIn(LOOKS)),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Look& look = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    look.language + "_" + look.theme;
                         });

// The pages and dialogs whose texts read longest in Russian (the device trees' default group, the
// tour card's stay, the user card, the capture dialog), looked at in Russian under the skin the
// table above leaves out.
const SubjectRow RUSSIAN_LONGEST[] = {
    {"LiveView", Subject::Page, P::FirstLivePage},
    {"Playback", Subject::Page, P::PlaybackPage},
    {"DeviceConfig", Subject::Page, P::DeviceConfigPage},
    {"TourWithNamedProjects", Subject::NamedTours, P::TourPage},
    {"TourWithLongNames", Subject::LongNames, P::TourPage},
    {"Users", Subject::Page, P::UserPage},
    {"CaptureDialog", Subject::CaptureDialog},
};

INSTANTIATE_TEST_SUITE_P(RussianDefaultSkin, TextFit,
                         testing::Combine(testing::ValuesIn(RUSSIAN_LONGEST),
                                          testing::Values(Look{"Russian", "default"})),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name);
                         });

// A line edit shows its whole text where it need not scroll it. Qt scrolls the text as it paints,
// so that the cursor at its end shows, and keeps that scroll while the cursor goes home unpainted.
bool showsWhole(QLineEdit* edit)
{
    edit->home(false);
    edit->grab();
    const auto cursor = [edit] { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const int start = cursor().left();
    edit->end(false);
    edit->grab();
    edit->home(false);
    return cursor().left() == start;
}

// Whether a line edit of the width and font of one would show a text whole: a password field
// shows its own text masked.
bool roomFor(const QLineEdit* edit, const QString& text)
{
    QLineEdit probe(text);
    probe.setFont(edit->font());
    probe.resize(edit->size());
    return showsWhole(&probe);
}

QLineEdit* fieldOf(const QWidget* form, const QString& label)
{
    for (const QLabel* candidate : form->findChildren<QLabel*>())
        if (candidate->text() == label)
            return qobject_cast<QLineEdit*>(candidate->buddy());
    return nullptr;
}

QString labelOf(const QWidget* field)
{
    for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label->text();
    return describe(field);
}

QToolButton* buttonOf(const QWidget* form, const QString& text)
{
    for (QToolButton* button : form->findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// What of a form leaves a line edit too narrow for an entry, cuts a label or lies outside the
// form.
QStringList crampedParts(const QWidget* form, const QString& entry)
{
    QStringList faults;
    for (const QLineEdit* field : form->findChildren<QLineEdit*>())
        if (field->isVisible() && !roomFor(field, entry))
            faults << QStringLiteral("the field of \"%1\" is %2 px wide")
                          .arg(labelOf(field))
                          .arg(field->width());
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->isVisible() && label->width() < label->sizeHint().width())
            faults << QStringLiteral("\"%1\" shows in %2 px of %3")
                          .arg(label->text())
                          .arg(label->width())
                          .arg(label->sizeHint().width());
    for (const QWidget* part : form->findChildren<QWidget*>()) {
        const QRect place(part->mapTo(form, QPoint(0, 0)), part->size());
        if (part->isVisible() && !part->isWindow() && !form->rect().contains(place))
            faults << describe(part) + QStringLiteral(" lies outside");
    }
    return faults;
}

// The user cards of the user management page.
using UserCardFields = TextFit;

// A card of fixed width beside its neighbours: the longest label of a language leaves its fields
// room for a typical name, shown and edited, and a refused name shows whole with the character
// that caused the refusal.
TEST_P(UserCardFields, ShowATypicalNameWholeBesideTheirLabels)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    showPage(row.pageId);
    auto* card = m_window->pageStack()->currentWidget()->findChild<CUserInfoWidget*>();
    ASSERT_NE(card, nullptr);
    // Twelve characters, the slash the card refuses among them.
    const QString typed = QStringLiteral("Operator/254");
    const QString where = language() + QStringLiteral(" in ") + std::get<1>(GetParam()).theme;
    QStringList faults = crampedParts(card, typed);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(where) << ", shown:\n  "
                                  << qPrintable(faults.join(QStringLiteral("\n  ")));

    auto* edit = card->findChild<QToolButton*>(QStringLiteral("EditDeviceButton"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QLineEdit* name = fieldOf(card, CUserInfoWidget::tr("Name:"));
    QLineEdit* password = fieldOf(card, CUserInfoWidget::tr("Password:"));
    QLineEdit* confirm = fieldOf(card, CUserInfoWidget::tr("Confirm:"));
    QToolButton* ok = buttonOf(card, CUserInfoWidget::tr("OK"));
    ASSERT_TRUE(name && password && confirm && ok);
    name->selectAll();
    QTest::keyClicks(name, typed);
    password->selectAll();
    QTest::keyClicks(password, QStringLiteral("secret"));
    QTest::keyClicks(confirm, QStringLiteral("secret"));
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ::settle();
    ASSERT_TRUE(name->property("refused").toBool());
    ASSERT_EQ(name->text(), typed);
    EXPECT_TRUE(showsWhole(name)) << qPrintable(where) << ": the refused name shows in "
                                  << name->width() << " px";
    faults = crampedParts(card, typed);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(where) << ", refused:\n  "
                                  << qPrintable(faults.join(QStringLiteral("\n  ")));
    EXPECT_EQ(shownRect(card), card->rect()) << qPrintable(where) << ": the page cuts the card";
}

INSTANTIATE_TEST_SUITE_P(Users, UserCardFields,
                         testing::Combine(testing::Values(SubjectRow{"Users", Subject::Page,
                                                                     P::UserPage}),
                                          testing::ValuesIn(EVERY_LOOK)),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Look& look = std::get<1>(info.param);
                             return std::string(look.language) + "_" + look.theme;
                         });

// A stored name longer than the card's field, given by a rename: the field shows the name's start,
// as it shows every stored name, not the end where the typing left it.
TEST_P(UserCardFields, ShowTheStartOfARenamedLongName)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    ASSERT_GT(CGlobalLogic::instance()->addUser(QStringLiteral("night"), QStringLiteral("pw"), 0),
              0);
    showPage(row.pageId);
    CUserInfoWidget* card = nullptr;
    for (CUserInfoWidget* shown :
         m_window->pageStack()->currentWidget()->findChildren<CUserInfoWidget*>()) {
        const QLineEdit* field = fieldOf(shown, CUserInfoWidget::tr("Name:"));
        if (field && field->text() == QLatin1String("night"))
            card = shown;
    }
    ASSERT_NE(card, nullptr);
    auto* edit = card->findChild<QToolButton*>(QStringLiteral("EditDeviceButton"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QLineEdit* name = fieldOf(card, CUserInfoWidget::tr("Name:"));
    QLineEdit* password = fieldOf(card, CUserInfoWidget::tr("Password:"));
    QLineEdit* confirm = fieldOf(card, CUserInfoWidget::tr("Confirm:"));
    QToolButton* ok = buttonOf(card, CUserInfoWidget::tr("OK"));
    ASSERT_TRUE(name && password && confirm && ok);
    // Twenty-one characters of Chinese, wider than the field in every language.
    const QString renamed = QStringLiteral("北门停车场入口一号摄像机夜间值班操作员账号");
    name->selectAll();
    name->insert(renamed);
    password->selectAll();
    QTest::keyClicks(password, QStringLiteral("secret"));
    QTest::keyClicks(confirm, QStringLiteral("secret"));
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ::settle();
    ASSERT_TRUE(name->isReadOnly()) << "the rename was not stored";
    ASSERT_EQ(name->text(), renamed);
    ASSERT_FALSE(roomFor(name, renamed));
    const std::vector<PaintedText> painted = paintedTexts(name);
    const auto drawn = std::find_if(painted.cbegin(), painted.cend(),
                                    [&](const PaintedText& p) { return p.text == renamed; });
    ASSERT_NE(drawn, painted.cend());
    EXPECT_GE(drawn->rect.left(), name->contentsRect().left())
        << qPrintable(language()) << " in " << std::get<1>(GetParam()).theme << ": the name starts "
        << -drawn->rect.left() << " px left of its field";
}

// The tour editor's windows at its largest splits, unbound and bound to a recorder's channels:
// each window's text reads at a legible size, within its window, broken only between its
// words, and ends with "…" where the window has no room for the rest.
using TourEditorSplits = TextFit;

// Lines of a window's painted text that are not whole words of the text or lie outside it.
QStringList cutWindowText(QSubWidget* surface, int legibleHeight)
{
    const QStringList words = surface->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<PaintedText> painted = paintedTexts(surface);
    std::sort(painted.begin(), painted.end(), [](const PaintedText& a, const PaintedText& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
    QMap<int, QString> lines;
    QStringList faults;
    for (const PaintedText& part : painted) {
        lines[part.rect.top()] += part.text;
        if (part.rect.height() < legibleHeight)
            faults << QStringLiteral("\"%1\" is %2 px high").arg(part.text).arg(part.rect.height());
        if (!surface->rect().contains(part.rect))
            faults << QStringLiteral("\"%1\" runs out of its window").arg(part.text);
    }
    if (lines.isEmpty())
        faults << QStringLiteral("\"%1\" is not drawn").arg(surface->text());
    for (const QString& line : lines) {
        const QStringList shown = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool elided = i == shown.size() - 1 && shown[i].endsWith(kEllipsis);
            if (!words.contains(shown[i]) && !elided)
                faults
                    << QStringLiteral("\"%1\" breaks a word of \"%2\"").arg(line, surface->text());
        }
    }
    return faults;
}

TEST_P(TourEditorSplits, ShowEachWindowsTextLegible)
{
    const int device = addRecorder();
    ASSERT_FALSE(HasFailure());
    showPage(P::TourPage);
    auto* tours = qobject_cast<CTourConfigWidget*>(m_window->pageStack()->currentWidget());
    ASSERT_NE(tours, nullptr);
    tours->addButton()->click();
    CTourProjectConfig* editor = tours->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    for (int window = 0; window < 4; ++window)
        ASSERT_TRUE(editor->bindChannel(window, device, window, window % 2));
    // A window's text is at least as high as an 8-point line of the editor's font.
    QFont legible = editor->font();
    legible.setPointSize(8);
    const int legibleHeight = QFontMetrics(legible).height() - 1;
    CVideoWnd* grid = editor->grid();
    for (const int count : {36, 64}) {
        grid->SetShowWndNum(count);
        ::settle();
        QStringList faults;
        for (int i = 0; i < count; ++i) {
            QSubWidget* surface = grid->widgetOf(grid->windowAt(i))->surface();
            for (const QString& fault : cutWindowText(surface, legibleHeight))
                faults << QStringLiteral("window %1 of %2: ").arg(i + 1).arg(count) + fault;
        }
        EXPECT_TRUE(faults.isEmpty())
            << qPrintable(language()) << " in " << std::get<1>(GetParam()).theme << ":\n  "
            << qPrintable(faults.join(QStringLiteral("\n  ")));
    }
}

INSTANTIATE_TEST_SUITE_P(Tours, TourEditorSplits,
                         testing::Combine(testing::Values(SubjectRow{"Tour", Subject::Page,
                                                                     P::TourPage}),
                                          testing::ValuesIn(EVERY_LOOK)),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Look& look = std::get<1>(info.param);
                             return std::string(look.language) + "_" + look.theme;
                         });

// What of a table's headers and of the buttons in its rows lies outside its view, or needs a
// sideways scroll to be seen; `buttons` counts the buttons of the rows in view. Rows scrolled
// above or below the view are left out.
QStringList hiddenButtons(const QTableView* table, int& buttons)
{
    QStringList faults;
    const QWidget* viewport = table->viewport();
    if (const int scroll = table->horizontalScrollBar()->maximum(); scroll > 0)
        faults << QStringLiteral("%1 scrolls sideways by %2 px").arg(describe(table)).arg(scroll);
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemModel* model = table->model();
    for (int section = 0; section < header->count(); ++section) {
        const int left = header->sectionViewportPosition(section);
        const int right = left + header->sectionSize(section);
        if (!header->isSectionHidden(section) && (left < 0 || right > viewport->width()))
            faults << QStringLiteral("%1 header \"%2\" spans %3 to %4 px of %5")
                          .arg(describe(table),
                               model->headerData(section, Qt::Horizontal).toString())
                          .arg(left)
                          .arg(right)
                          .arg(viewport->width());
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QWidget* cell = table->indexWidget(index);
            const QRect rect = table->visualRect(index);
            if (!cell || rect.bottom() < 0 || rect.top() >= viewport->height())
                continue;
            for (const QAbstractButton* button : cell->findChildren<QAbstractButton*>()) {
                ++buttons;
                const QRect at(button->mapTo(viewport, QPoint(0, 0)), button->size());
                if (!button->isVisible() || at.left() < 0 || at.right() >= viewport->width())
                    faults << QStringLiteral("%1 row %2 button \"%3\" %4 at %5 to %6 px of %7")
                                  .arg(describe(table))
                                  .arg(row)
                                  .arg(button->toolTip(), button->isVisible()
                                                              ? QStringLiteral("shown")
                                                              : QStringLiteral("hidden"))
                                  .arg(at.left())
                                  .arg(at.right() + 1)
                                  .arg(viewport->width());
            }
        }
    }
    return faults;
}

// Every table with a column of buttons, over the longest texts it lists, at the program's first
// size and maximised on a screen of 1280 x 800 and one of 1600 x 900, in every language: each
// header and each button of the rows in view stands inside the view, with no sideways scroll,
// and every text shows whole or, a name, shortened and whole in its tip.
class ButtonColumns : public TextFit
{};

TEST_P(ButtonColumns, KeepEveryHeaderAndButtonInView)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    QStringList hidden;
    int tables = 0;
    int buttons = 0;
    m_inspector->setAfterLook([&](const QString& where, const QList<QWidget*>& windows) {
        for (const QWidget* window : windows) {
            for (const QTableView* table : window->findChildren<QTableView*>()) {
                int inRows = 0;
                const QStringList faults = hiddenButtons(table, inRows);
                // Only tables with buttons in their rows.
                if (inRows == 0)
                    continue;
                ++tables;
                buttons += inRows;
                for (const QString& fault : faults)
                    hidden << where + QStringLiteral(": ") + fault;
            }
        }
    });
    lookAtSubject(row);
    ASSERT_FALSE(HasFatalFailure());
    for (const QSize screen : {QSize(1280, 800), QSize(1600, 900)}) {
        // Maximised by hand, as where no window manager runs: the window fills the screen.
        m_window->setGeometry(QRect(QPoint(0, 0), screen));
        look(QStringLiteral("%1, maximised on %2 x %3")
                 .arg(QString::fromLatin1(row.name))
                 .arg(screen.width())
                 .arg(screen.height()));
    }
    EXPECT_GT(tables, 0);
    EXPECT_GT(buttons, 0);
    EXPECT_TRUE(hidden.isEmpty()) << qPrintable(language() + QStringLiteral(":\n  ") +
                                                hidden.join(QStringLiteral("\n  ")));
    const QStringList faults = m_inspector->faults() + m_inspector->tipFaults();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(language() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
}

const SubjectRow BUTTON_TABLES[] = {
    {"DeviceManagerWithLongestNames", Subject::LongestNames, P::DeviceManagerPage},
    {"PlaybackWithRecords", Subject::RecorderPage, P::PlaybackPage},
};

const Look LANGUAGES[] = {{"English", "default"},
                          {"Russian", "midnight"},
                          {"SimpChinese", "default"},
                          {"TradChinese", "default"}};

INSTANTIATE_TEST_SUITE_P(Tables, ButtonColumns,
                         testing::Combine(testing::ValuesIn(BUTTON_TABLES),
                                          testing::ValuesIn(LANGUAGES)),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).language;
                         });

// The lists of the pages at the program's first size, over the longest texts they show, in every
// language and skin: every column stands in view, with no sideways scroll that would take the
// first columns, such as the alarms' numbers, out of sight.
class FirstSizeLists : public TextFit
{};

// What hides a part of a list's first shown column: a sideways scroll, the column reaching past
// the view, or one of its cells in view shortened where it is not a name the operator gave.
QStringList hiddenFirstColumn(const QAbstractItemView* view, const QStringList& names)
{
    QStringList faults;
    if (const int scroll = view->horizontalScrollBar()->maximum(); scroll > 0)
        faults << QStringLiteral("%1 scrolls sideways, over a range of %2")
                      .arg(describe(view))
                      .arg(scroll);
    const auto* table = qobject_cast<const QTableView*>(view);
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!header)
        return faults;
    int first = 0;
    while (first < header->count() && header->isSectionHidden(header->logicalIndex(first)))
        ++first;
    if (first == header->count())
        return faults;
    const int column = header->logicalIndex(first);
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    if (left < 0 || right > view->viewport()->width())
        faults << QStringLiteral("%1 first column spans %2 to %3 px of %4")
                      .arg(describe(view))
                      .arg(left)
                      .arg(right)
                      .arg(view->viewport()->width());
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, column, view->rootIndex());
        const QRect rect = view->visualRect(index);
        const QString text = index.data().toString();
        if (rect.bottom() < 0 || rect.top() >= view->viewport()->height() || holdsName(text, names))
            continue;
        if (CItemTextTip::isShortened(view, index))
            faults << QStringLiteral("%1 first column shows \"%2\" shortened in %3 px")
                          .arg(describe(view), text)
                          .arg(rect.width());
    }
    return faults;
}

TEST_P(FirstSizeLists, KeepEveryColumnInView)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    QStringList scrolled;
    int lists = 0;
    m_inspector->setAfterLook([&](const QString& where, const QList<QWidget*>& windows) {
        for (const QWidget* window : windows) {
            for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                if (!view->isVisible() || !view->model() || view->model()->columnCount() < 2)
                    continue;
                ++lists;
                for (const QString& fault : hiddenFirstColumn(view, m_inspector->operatorNames()))
                    scrolled << where + QStringLiteral(": ") + fault;
            }
        }
    });
    lookAtSubject(row);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(lists, 0);
    EXPECT_TRUE(scrolled.isEmpty())
        << qPrintable(language() + QStringLiteral(":\n  ") + scrolled.join(QStringLiteral("\n  ")));
}

// Every page and dialog with a list of more than one column, over the longest texts it lists.
const SubjectRow FIRST_SIZE_LISTS[] = {
    {"AlarmList", Subject::Page, P::AlarmListPage},
    {"AlarmListWithLongNames", Subject::LongNames, P::AlarmListPage},
    {"DeviceManagerWithLongestNames", Subject::LongestNames, P::DeviceManagerPage},
    {"PlaybackWithLongNames", Subject::LongNames, P::PlaybackPage},
    {"Log", Subject::Page, P::LogPage},
    {"LogWithLongNames", Subject::LongNames, P::LogPage},
    {"RecorderConfig", Subject::RecorderConfig, P::DeviceConfigPage},
    {"RecorderRightsDialogs", Subject::RecorderUsers, P::DeviceConfigPage},
    {"FileDialog", Subject::FileDialog},
};

INSTANTIATE_TEST_SUITE_P(Pages, FirstSizeLists,
                         testing::Combine(testing::ValuesIn(FIRST_SIZE_LISTS),
                                          testing::ValuesIn(EVERY_LOOK)),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Look& look = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    look.language + "_" + look.theme;
                         });

// Assistive tools find every control an operator acts on by its name. Names do not depend on
// the skin, and every language has its texts: one look is enough.
class AccessibleNames : public TextFit
{};

TEST_P(AccessibleNames, NameEveryEnabledControl)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if (lacksPage(row))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    lookAtSubject(row);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(m_inspector->textsSeen(), 0);
    const QStringList& unnamed = m_inspector->unnamed();
    EXPECT_TRUE(unnamed.isEmpty()) << qPrintable(unnamed.join(QStringLiteral("\n  ")));
}

INSTANTIATE_TEST_SUITE_P(Pages, AccessibleNames,
                         testing::Combine(testing::ValuesIn(SUBJECTS), testing::Values(LOOKS[0])),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name);
                         });

// The probe itself, on widgets made to fit or not, under the program's style sheet.
class TextFitProbe : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
        loadSkin();
    }

    void TearDown() override { CAppSettings::resetForTest(); }

    AppHome m_home;
};

// A label that asks for less than its text needs, as one that rounds its text's width down.
class UnderAskingLabel : public CElidedLabel
{
public:
    using CElidedLabel::CElidedLabel;
    QSize sizeHint() const override { return CElidedLabel::sizeHint() - QSize(4, 0); }
};

TEST_F(TextFitProbe, FindsShortenedAndCutTextsOnly)
{
    const QString longText = QStringLiteral("Диспетчер устройств");
    const QIcon icon(skinPath() + QStringLiteral("/buttons/DeviceManager.png"));
    struct Case
    {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        QSize size;
        bool cut;
    };
    const auto toolButton = [&](const QString& text) {
        return [=](QWidget* parent) -> QWidget* {
            auto* button = new QToolButton(parent);
            button->setObjectName(QStringLiteral("PannelButton"));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIcon(icon);
            button->setIconSize(QSize(60, 60));
            button->setText(text);
            return button;
        };
    };
    const auto label = [](const QString& text, bool wrap) {
        return [=](QWidget* parent) -> QWidget* {
            auto* label = new QLabel(text, parent);
            label->setWordWrap(wrap);
            return label;
        };
    };
    const auto tabs = [&](QWidget* parent) -> QWidget* {
        auto* bar = new QTabBar(parent);
        bar->setElideMode(Qt::ElideRight);
        bar->setUsesScrollButtons(false);
        bar->addTab(longText);
        bar->addTab(QStringLiteral("Журнал"));
        return bar;
    };
    const Case cases[] = {
        {"short label", label(QStringLiteral("Журнал"), false), {100, 20}, false},
        {"narrow label", label(longText, false), {60, 20}, true},
        {"wrapped label", label(longText, true), {80, 40}, false},
        {"low wrapped label", label(longText, true), {80, 14}, true},
        {"rich label", label(QStringLiteral("<b>Журнал</b>"), false), {100, 20}, false},
        {"narrow rich label",
         label(QStringLiteral("<b>") + longText + QStringLiteral("</b>"), false),
         {60, 20},
         true},
        {"tool button", toolButton(QStringLiteral("Log")), {100, 100}, false},
        {"elided tool button", toolButton(longText), {100, 100}, true},
        {"push button",
         [&](QWidget* p) -> QWidget* { return new QPushButton(longText, p); },
         {200, 30},
         false},
        {"narrow push button",
         [&](QWidget* p) -> QWidget* { return new QPushButton(longText, p); },
         {50, 30},
         true},
        {"narrow check box",
         [&](QWidget* p) -> QWidget* { return new QCheckBox(longText, p); },
         {60, 20},
         true},
        {"narrow group title",
         [&](QWidget* p) -> QWidget* { return new QGroupBox(longText, p); },
         {60, 60},
         true},
        {"tab bar", tabs, {400, 30}, false},
        {"elided tabs", tabs, {120, 30}, true},
        {"operator's text in a narrow place, whole in its tip",
         [&](QWidget* p) -> QWidget* { return new CElidedLabel(longText, p); },
         {60, 20},
         false},
        {"operator's text shortened at the width it asks for",
         [&](QWidget* p) -> QWidget* { return new UnderAskingLabel(longText, p); },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInspector inspector;
        qApp->setStyleSheet(skinStyleSheet());
        QWidget window;
        window.resize(420, 200);
        QWidget* widget = c.make(&window);
        widget->setGeometry(QRect(QPoint(10, 10), c.size.isValid() ? c.size : widget->sizeHint()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        inspector.look(QString::fromLatin1(c.name));
        window.hide();
        qApp->setStyleSheet(QString());
        EXPECT_GT(inspector.textsSeen(), 0);
        EXPECT_EQ(!inspector.faults().isEmpty(), c.cut)
            << qPrintable(inspector.faults().join(QLatin1Char('\n')));
    }
}

TEST_F(TextFitProbe, FindsTextsThatDoNotStandOutFromTheirGround)
{
    struct Case
    {
        const char* name;
        const char* sheet;
        bool enabled;
        bool illegible;
    };
    const Case cases[] = {
        {"dark on white", "QLabel { color: #1f2933; background: #ffffff; }", true, false},
        {"light on light", "QLabel { color: #d5dde8; background: #efefef; }", true, true},
        {"light on dark", "QLabel { color: #d5dde8; background: #1e2228; }", true, false},
        {"grey on grey, just below", "QLabel { color: #8893a0; background: #f4f4f4; }", true, true},
        {"light on light, disabled", "QLabel { color: #d5dde8; background: #efefef; }", false,
         true},
        {"dark on white, disabled", "QLabel { color: #1f2933; background: #ffffff; }", false,
         false},
        {"light button on light",
         "QToolButton { color: #d5dde8; background: #eeeeee; border: none; }", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInspector inspector;
        QWidget window;
        window.resize(300, 100);
        window.setStyleSheet(QString::fromLatin1(c.sheet));
        QWidget* widget = QString::fromLatin1(c.sheet).startsWith(QLatin1String("QLabel"))
                              ? static_cast<QWidget*>(new QLabel(QStringLiteral("Text"), &window))
                              : new QToolButton(&window);
        if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setText(QStringLiteral("Text"));
        widget->setGeometry(10, 10, 120, 40);
        widget->setEnabled(c.enabled);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        inspector.look(QString::fromLatin1(c.name));
        window.hide();
        EXPECT_GT(inspector.textsSeen(), 0);
        EXPECT_EQ(!inspector.illegibleTexts().isEmpty(), c.illegible)
            << qPrintable(inspector.illegibleTexts().join(QLatin1Char('\n')));
        EXPECT_TRUE(inspector.faults().isEmpty());
    }
}

// The large buttons of the home page and the configuration panel: a text that does not fit one
// line goes onto two under the icon, and a word too long for the button widens it, never taller.
TEST_F(TextFitProbe, PanelButtonsShowTheirWholeTextAndKeepTheirHeight)
{
    struct Case
    {
        QString text;
        bool wider;
    };
    const Case cases[] = {
        {QStringLiteral("Log"), false},
        {QStringLiteral("Device Manager"), false},
        {QStringLiteral("Диспетчер устройств"), false},
        {QStringLiteral("Konfigurationsverwaltungsprogramm"), true},
        {QStringLiteral("Настройки тревожных входов и выходов устройства"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        TextInspector inspector;
        qApp->setStyleSheet(skinStyleSheet());
        CButtonPanel panel;
        panel.addButton(c.text, c.text, QIcon(skinPath() + QStringLiteral("/buttons/Log.png")), 1,
                        QSize(100, 100));
        panel.resize(900, 200);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        inspector.look(c.text);
        const auto* button = panel.findChild<QToolButton*>(QStringLiteral("PannelButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->height(), 100);
        EXPECT_EQ(button->width() > 100, c.wider) << button->width();
        EXPECT_EQ(button->text(), c.text);
        EXPECT_GT(inspector.textsSeen(), 0);
        EXPECT_TRUE(inspector.faults().isEmpty())
            << qPrintable(inspector.faults().join(QLatin1Char('\n')));
        panel.hide();
        qApp->setStyleSheet(QString());
    }
}

// Headers and cells of a table: texts shortened or cut are found, a column scrolled partly out
// of sight is not.
TEST_F(TextFitProbe, FindsShortenedHeadersAndCells)
{
    const QString longText = QStringLiteral("Группа по умолчанию");
    struct Case
    {
        const char* name;
        int headerWidth; // of column 0, holding the long header
        int cellWidth;   // of column 1, holding the long cell
        int viewWidth;
        bool cut;
    };
    const Case cases[] = {
        {"wide columns", 260, 260, 600, false},
        {"narrow header", 60, 260, 600, true},
        {"narrow cell", 260, 60, 600, true},
        {"cell scrolled partly out of sight", 260, 260, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInspector inspector;
        qApp->setStyleSheet(skinStyleSheet());
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({longText, QStringLiteral("Имя")});
        for (int row = 0; row < 2; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("1")));
            model.setItem(row, 1, new QStandardItem(longText));
        }
        QTableView table;
        table.setModel(&model);
        table.setColumnWidth(0, c.headerWidth);
        table.setColumnWidth(1, c.cellWidth);
        table.resize(c.viewWidth, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        inspector.look(QString::fromLatin1(c.name));
        table.hide();
        qApp->setStyleSheet(QString());
        EXPECT_GT(inspector.textsSeen(), 0);
        EXPECT_EQ(!inspector.faults().isEmpty(), c.cut)
            << qPrintable(inspector.faults().join(QLatin1Char('\n')));
    }
}

// Takes every tool-tip event away before the program sees it: a program that gives no tips.
class TipEater : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// A name the operator gave may be shortened by a table where it shows whole in its tip; a text
// of the program may not be, and a text shown whole has no tip. A table that breaks a text into
// lines in a row of one line shows only its first words, where more would fit: a fault.
TEST_F(TextFitProbe, FindsNamesShortenedWithoutTheirTip)
{
    const QString name = QStringLiteral("Parking entrance, north gate 1");
    enum Width
    {
        Wide,
        Narrow,
        OfItsLines,
    };
    struct Case
    {
        const char* name;
        Width width;
        // Whether the table breaks texts into lines in its rows of one line.
        bool wraps;
        bool byOperator;
        bool tipsEaten;
        bool fault;
    };
    const Case cases[] = {
        {"name whole", Wide, false, true, false, false},
        {"name whole, no tips", Wide, false, true, true, false},
        {"name whole where rows break lines", Wide, true, true, false, false},
        {"name shortened, whole in its tip", Narrow, false, true, false, false},
        {"name shortened, no tip", Narrow, false, true, true, true},
        // Only its first words show, where more of it would fit on the line.
        {"name broken into lines, whole in its tip", OfItsLines, true, true, false, true},
        {"name broken into lines, no tip", OfItsLines, true, true, true, true},
        {"text of the program shortened", Narrow, false, false, false, true},
        {"text of the program broken into lines", OfItsLines, true, false, false, true},
    };
    CItemTextTip::install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInspector inspector;
        qApp->setStyleSheet(skinStyleSheet());
        if (c.byOperator)
            inspector.setOperatorNames({name});
        TipEater eater;
        if (c.tipsEaten)
            qApp->installEventFilter(&eater);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(name));
        QTableView table;
        table.setModel(&model);
        table.setWordWrap(c.wraps);
        table.setRowHeight(0, 20);
        const QFontMetrics metrics(table.font());
        const int widths[] = {metrics.horizontalAdvance(name) + 100, 60,
                              metrics.horizontalAdvance(QStringLiteral("Parking entrance,")) + 20};
        table.setColumnWidth(0, widths[c.width]);
        table.resize(600, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        inspector.look(QString::fromLatin1(c.name));
        table.hide();
        qApp->removeEventFilter(&eater);
        qApp->setStyleSheet(QString());
        EXPECT_EQ(inspector.namesSeen(), c.byOperator ? 1 : 0);
        const QStringList faults = inspector.faults() + inspector.tipFaults();
        EXPECT_EQ(!faults.isEmpty(), c.fault) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

// Controls without a name of their own, a text, a label that names them or a titled group are
// found; a tool tip is a description, not a name; disabled controls are left out.
TEST_F(TextFitProbe, FindsEnabledControlsWithoutAName)
{
    struct Case
    {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        bool unnamed;
    };
    const auto tipOnly = [](QWidget* parent) -> QWidget* {
        auto* button = new QToolButton(parent);
        button->setToolTip(QStringLiteral("Add"));
        return button;
    };
    const auto named = [](QWidget* control) {
        control->setAccessibleName(QStringLiteral("Add"));
        return control;
    };
    const Case cases[] = {
        {"tool button with a tool tip only", tipOnly, true},
        {"tool button named", [&](QWidget* p) { return named(tipOnly(p)); }, false},
        {"tool button named without a tip", [&](QWidget* p) { return named(new QToolButton(p)); },
         true},
        {"tool button whose tip is not its name",
         [&](QWidget* p) {
             QWidget* button = named(tipOnly(p));
             button->setToolTip(QStringLiteral("Remove"));
             return button;
         },
         true},
        {"disabled tool button",
         [&](QWidget* p) {
             QWidget* button = tipOnly(p);
             button->setEnabled(false);
             return button;
         },
         false},
        {"push button with a text",
         [](QWidget* p) -> QWidget* { return new QPushButton(QStringLiteral("Add"), p); }, false},
        {"check box without a text", [](QWidget* p) -> QWidget* { return new QCheckBox(p); }, true},
        {"line edit alone", [](QWidget* p) -> QWidget* { return new QLineEdit(p); }, true},
        {"line edit named by its label",
         [](QWidget* p) -> QWidget* {
             auto* edit = new QLineEdit(p);
             (new QLabel(QStringLiteral("Name"), p))->setBuddy(edit);
             return edit;
         },
         false},
        {"empty combo box", [](QWidget* p) -> QWidget* { return new QComboBox(p); }, true},
        {"spin box in a titled group",
         [](QWidget* p) -> QWidget* {
             auto* group = new QGroupBox(QStringLiteral("Stay"), p);
             new QSpinBox(group);
             return group;
         },
         false},
        {"spin box alone", [](QWidget* p) -> QWidget* { return new QSpinBox(p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInspector inspector;
        QWidget window;
        window.resize(300, 100);
        QWidget* control = c.make(&window);
        control->setGeometry(10, 10, 120, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        inspector.look(QString::fromLatin1(c.name));
        window.hide();
        EXPECT_EQ(!inspector.unnamed().isEmpty(), c.unnamed)
            << qPrintable(inspector.unnamed().join(QLatin1Char('\n')));
    }
}

// ---------------------------------------------------------------------------------------------
// What opens over the pages: the lists of combo boxes, menus, file dialogs, tips; and the step
// arrows of number and time fields. Their texts are drawn by item views and menus themselves,
// not through the style's text call, so they are noted where every text ends up: the painter.
// ---------------------------------------------------------------------------------------------

// The ground of a part of a text: the colour most of it shows besides the pen's own, which the
// strokes of bold or Chinese letters may outnumber; the pen's when it shows nothing else.
QColor groundBesides(const QImage& picture, const QRect& rect, const QColor& pen)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.pixelColor(x, y).rgb() != pen.rgb())
                ++counts[picture.pixel(x, y)];
    if (counts.isEmpty())
        return pen;
    return QColor::fromRgb(std::max_element(counts.cbegin(), counts.cend()).key());
}

// The lower contrast of a pen to the ground of the upper and of the lower half of a text, so that
// a plate shaded from top to bottom is read at both ends.
double contrastOnHalves(const QImage& picture, const QRect& rect, const QColor& pen)
{
    const int middle = rect.top() + rect.height() / 2;
    double lowest = 21;
    for (const QRect& half : {QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), middle)),
                              QRect(QPoint(rect.left(), middle), rect.bottomRight())}) {
        const QColor ground = groundBesides(picture, half, pen);
        // A translucent pen is seen mixed with the ground.
        const double a = pen.alphaF();
        const QColor seen = QColor::fromRgbF(float(a * pen.redF() + (1 - a) * ground.redF()),
                                             float(a * pen.greenF() + (1 - a) * ground.greenF()),
                                             float(a * pen.blueF() + (1 - a) * ground.blueF()));
        lowest = std::min(lowest, contrastRatio(seen, ground));
    }
    return lowest;
}

// Whether a point of a window shows an item of a list that cannot be picked, such as the heading
// "Recent Places" of Qt's own file dialog, which Qt paints its own way.
bool disabledItemAt(const QWidget* window, const QPoint& point)
{
    const QWidget* at = window->childAt(point);
    const auto* view = at ? qobject_cast<const QAbstractItemView*>(at->parentWidget()) : nullptr;
    if (!view || view->viewport() != at || !at->isEnabled())
        return false;
    const QModelIndex item = view->indexAt(at->mapFrom(window, point));
    return item.isValid() && !item.flags().testFlag(Qt::ItemIsEnabled);
}

// The texts of a window, of enabled and disabled controls alike, that do not stand out from their
// ground.
QStringList unreadableTexts(QWidget* window, const QString& where, int& seen)
{
    QStringList unreadable;
    const QImage picture = window->grab().toImage();
    for (const PaintedText& text : paintedTexts(window)) {
        const QRect inside = text.rect & picture.rect();
        if (inside.isEmpty() || disabledItemAt(window, text.rect.center()))
            continue;
        ++seen;
        const double ratio = contrastOnHalves(picture, inside, text.colour);
        if (ratio < kLegibleContrast)
            unreadable << QStringLiteral("%1: %2 writes \"%3\" in %4, contrast %5")
                              .arg(where, describe(window), text.text, text.colour.name())
                              .arg(ratio, 0, 'f', 2);
    }
    return unreadable;
}

// Opens, over the windows looked at, each combo box's list once and one menu, and looks at them
// and at the file dialogs among the windows.
class PopupLooker
{
public:
    void look(const QString& where, const QList<QWidget*>& windows)
    {
        for (QWidget* window : windows) {
            if (qobject_cast<QFileDialog*>(window))
                note(unreadableTexts(window, where, m_seen));
            for (QComboBox* combo : window->findChildren<QComboBox*>())
                if (combo->isVisible() && combo->isEnabled() && combo->count() > 0 &&
                    !m_opened.contains(combo))
                    lookAtList(where, combo);
            if (!m_opened.contains(window))
                lookAtMenu(where, window);
        }
    }

    const QStringList& unreadable() const { return m_unreadable; }
    int textsSeen() const { return m_seen; }

private:
    void lookAtList(const QString& where, QComboBox* combo)
    {
        m_opened << combo;
        combo->showPopup();
        QWidget* list = combo->view()->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list)) << qPrintable(describe(combo));
        settle();
        note(unreadableTexts(list, where + QStringLiteral(", list of ") + describe(combo), m_seen));
        combo->hidePopup();
        settle();
    }

    // A menu as the pages open theirs: one item under the mouse, one checked.
    void lookAtMenu(const QString& where, QWidget* window)
    {
        m_opened << window;
        QMenu menu(window);
        QAction* current = menu.addAction(CMainTabBar::tr("default"));
        QAction* checked = menu.addAction(CMainTabBar::tr("midnight"));
        checked->setCheckable(true);
        checked->setChecked(true);
        menu.addAction(CDeviceConfigWidget::tr("Save Config"));
        menu.popup(window->mapToGlobal(QPoint(8, 8)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(current);
        settle();
        note(unreadableTexts(&menu, where + QStringLiteral(", menu"), m_seen));
        menu.hide();
        settle();
    }

    void note(const QStringList& unreadable)
    {
        for (const QString& line : unreadable)
            if (!m_unreadable.contains(line))
                m_unreadable << line;
    }

    QList<QPointer<QWidget>> m_opened;
    QStringList m_unreadable;
    int m_seen = 0;
};

TEST_P(TextFit, OpensEveryListAndMenuLegibly)
{
    const SubjectRow& row = std::get<0>(GetParam());
    if ((row.subject == Subject::Page || row.subject == Subject::RecorderConfig) &&
        row.pageId != 0 && !CFuncWidgetManager::instance()->hasPage(row.pageId))
        GTEST_SKIP() << "no page " << row.pageId << " in this build";
    PopupLooker popups;
    m_inspector->setAfterLook([&popups](const QString& where, const QList<QWidget*>& windows) {
        popups.look(where, windows);
    });
    lookAtSubject(row);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(popups.textsSeen(), 0);
    EXPECT_TRUE(popups.unreadable().isEmpty())
        << std::get<1>(GetParam()).theme << ":\n  "
        << qPrintable(popups.unreadable().join(QStringLiteral("\n  ")));
}

// The tips the configuration window and the pages show: light text on a plate shaded from top to
// bottom.
TEST_F(TextFitProbe, TipsStandOutFromTheirPlate)
{
    const QString tips[] = {
        CConfigPageBase::resultTip(OVK_CFG_NET_COMMON, true, 1),
        CConfigPageBase::resultTip(OVK_CFG_NET_EMAIL, false, -4),
        QStringLiteral("The Password is not the same with the Confirm Password !"),
    };
    FancyMessageBox* tip = FancyMessageBox::instance();
    for (const QString& text : tips) {
        SCOPED_TRACE(qPrintable(text));
        FancyMessageBox::showMessage(text);
        // Looked at while it stands at full strength.
        tip->fade()->stop();
        tip->setOpacity(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
        settle();
        int seen = 0;
        const QStringList unreadable = unreadableTexts(tip, text, seen);
        tip->hide();
        EXPECT_GT(seen, 0);
        EXPECT_TRUE(unreadable.isEmpty()) << qPrintable(unreadable.join(QLatin1Char('\n')));
    }
}

// Every kind of control the pages and dialogs hold, disabled, on the grounds the skins give
// pages and panels: its text still reads, in each skin. The program's buttons are drawn by the
// style sheet by their names: they are here by those names.
TEST_F(TextFitProbe, DisabledControlsOfEveryKindReadInEverySkin)
{
    const QString text = QStringLiteral("Format");
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    const auto toolButton = [&](QWidget* parent, const char* name) {
        auto* button = new QToolButton(parent);
        button->setText(text);
        return named(button, name);
    };
    const std::vector<std::function<QWidget*(QWidget*)>> controls = {
        [&](QWidget* p) { return new QLabel(text, p); },
        [&](QWidget* p) { return toolButton(p, "CommonToolButton"); },
        [&](QWidget* p) { return toolButton(p, "EnableToolButton"); },
        [&](QWidget* p) { return toolButton(p, "ColorToolButton"); },
        [&](QWidget* p) { return toolButton(p, "SoundToolButton"); },
        [&](QWidget* p) { return toolButton(p, "toolButtonApply"); },
        [&](QWidget* p) { return toolButton(p, "toolButtonOK"); },
        [&](QWidget* p) { return toolButton(p, "toolButtonSelectAll"); },
        [&](QWidget* p) { return toolButton(p, "DeviceTreeTitleButton"); },
        [&](QWidget* p) { return new QCheckBox(text, p); },
        [&](QWidget* p) { return named(new QCheckBox(text, p), "CommonCheckButton"); },
        [&](QWidget* p) { return new QRadioButton(text, p); },
        [&](QWidget* p) {
            auto* group = new QGroupBox(text, p);
            group->setCheckable(true);
            return group;
        },
        [&](QWidget* p) {
            auto* tabs = new QTabWidget(p);
            tabs->addTab(new QWidget, text);
            tabs->addTab(new QWidget, text + QLatin1Char('2'));
            // Wide enough for both tabs, as the pages give theirs.
            tabs->setMinimumWidth(2 * tabs->tabBar()->tabRect(0).width() + 40);
            return tabs;
        },
        [&](QWidget* p) {
            auto* combo = new QComboBox(p);
            combo->addItem(text);
            return combo;
        },
        [&](QWidget* p) { return new QLineEdit(text, p); },
        [&](QWidget* p) {
            auto* box = new QSpinBox(p);
            box->setValue(50);
            return box;
        },
        [&](QWidget* p) { return new QTimeEdit(QTime(12, 30), p); },
        [&](QWidget* p) {
            return new QDateTimeEdit(QDateTime(QDate(2024, 6, 15), QTime(12, 30)), p);
        },
        [&](QWidget* p) {
            auto* view = new QTableView(p);
            auto* model = new QStandardItemModel(1, 1, view);
            model->setHorizontalHeaderLabels({text});
            model->setItem(0, 0, new QStandardItem(text));
            view->setModel(model);
            return named(view, "tableViewDisk");
        },
    };
    for (const char* theme : {"default", "midnight"}) {
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        TextInspector inspector;
        qApp->setStyleSheet(skinStyleSheet());
        // A page's ground and a panel's.
        for (const char* ground : {"CDiskConfig", "VToolBtnPanel"}) {
            SCOPED_TRACE(std::string(theme) + " on \"" + ground + "\"");
            QWidget window;
            window.setObjectName(QString::fromLatin1(ground));
            window.setAttribute(Qt::WA_StyledBackground);
            auto* layout = new QGridLayout(&window);
            int place = 0;
            for (const auto& make : controls) {
                QWidget* control = make(&window);
                control->setEnabled(false);
                layout->addWidget(control, place / 4, place % 4);
                ++place;
            }
            window.resize(760, 560);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            inspector.look(QString::fromLatin1(theme));
            int seen = 0;
            const QStringList unreadable =
                unreadableTexts(&window, QString::fromLatin1(theme), seen);
            window.hide();
            EXPECT_GT(inspector.textsSeen(), 0);
            EXPECT_GE(seen, int(controls.size()));
            EXPECT_TRUE(inspector.illegibleTexts().isEmpty())
                << qPrintable(inspector.illegibleTexts().join(QStringLiteral("\n")));
            EXPECT_TRUE(unreadable.isEmpty()) << qPrintable(unreadable.join(QStringLiteral("\n")));
        }
        qApp->setStyleSheet(QString());
    }
}

// The strongest contrast any pixel of the rectangle has to the rectangle's ground.
double inkContrast(const QImage& picture, const QRect& rect)
{
    const QColor ground = groundColour(picture, rect);
    double most = 1.0;
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, contrastRatio(picture.pixelColor(x, y), ground));
    return most;
}

// A function the device does not offer (its panel disabled, as for a recorder whose protocol
// carries no configuration) reads dimmer than an offered one, picture and text, in every skin;
// its text stays legible.
TEST_F(TextFitProbe, ADisabledFunctionReadsDimmerThanAnEnabledOneInEverySkin)
{
    for (const char* theme : {"default", "midnight"}) {
        SCOPED_TRACE(theme);
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        CSkinStyle::applyToApplication();
        const QIcon picture(skinPath() + QStringLiteral("/buttons/Network.png"));
        ASSERT_FALSE(picture.isNull());
        QWidget window;
        window.setObjectName(QStringLiteral("DeviceConfigPanel"));
        window.setAttribute(Qt::WA_StyledBackground);
        auto* layout = new QVBoxLayout(&window);
        QAbstractButton* buttons[2] = {};
        for (bool enabled : {true, false}) {
            auto* panel = new CButtonPanel(&window);
            panel->setTitle(QStringLiteral("General Config"));
            panel->addButton(QStringLiteral("Network"), QString(), picture, 1, QSize(100, 100));
            panel->setEnabled(enabled);
            layout->addWidget(panel);
            buttons[enabled ? 0 : 1] = panel->findChild<QAbstractButton*>("PannelButton");
        }
        window.resize(400, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        const QImage seen = window.grab().toImage();
        double pictureInk[2];
        double textInk[2];
        for (int i = 0; i < 2; ++i) {
            const QAbstractButton* button = buttons[i];
            const QRect box(button->mapTo(&window, QPoint(0, 0)), button->size());
            // The picture stands in the upper part of the button, the text under it.
            const int split = box.top() + button->iconSize().height() + 5;
            pictureInk[i] =
                inkContrast(seen, QRect(box.left(), box.top(), box.width(), split - box.top()));
            textInk[i] =
                inkContrast(seen, QRect(box.left(), split, box.width(), box.bottom() - split));
        }
        window.hide();
        EXPECT_LT(pictureInk[1], pictureInk[0]) << "picture, disabled against enabled";
        EXPECT_LT(textInk[1], textInk[0]) << "text, disabled against enabled";
        EXPECT_GE(textInk[1], kLegibleContrast) << "the disabled text";
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        qApp->setStyleSheet(QString());
    }
}

// The rows of a picture's rectangle that hold ink (pixels that stand out from the rectangle's
// ground), each as the span from its first to its last ink pixel.
std::vector<int> inkSpans(const QImage& picture, const QRect& rect)
{
    const QColor ground = groundColour(picture, rect);
    std::vector<int> spans;
    const QRect inside = rect & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int first = -1;
        int last = -1;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (contrastRatio(picture.pixelColor(x, y), ground) < kLegibleContrast)
                continue;
            first = first < 0 ? x : first;
            last = x;
        }
        if (first >= 0)
            spans.push_back(last - first + 1);
    }
    return spans;
}

// The step buttons of number, date and time fields show arrows that stand out from the button and
// point up and down: narrow at the tip, wide at the foot.
TEST_F(TextFitProbe, StepArrowsPointUpAndDownInEverySkin)
{
    struct Field
    {
        const char* name;
        std::function<QAbstractSpinBox*(QWidget*)> make;
    };
    const Field fields[] = {
        {"number",
         [](QWidget* parent) -> QAbstractSpinBox* {
             auto* box = new QSpinBox(parent);
             box->setValue(50);
             return box;
         }},
        {"time",
         [](QWidget* parent) -> QAbstractSpinBox* { return new QTimeEdit(QTime(12, 30), parent); }},
        {"date and time",
         [](QWidget* parent) -> QAbstractSpinBox* {
             return new QDateTimeEdit(QDateTime(QDate(2024, 6, 15), QTime(12, 30)), parent);
         }},
    };
    for (const char* theme : {"default", "midnight"}) {
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(theme) + " " + field.name);
            QWidget window;
            window.resize(240, 60);
            QAbstractSpinBox* box = field.make(&window);
            box->setGeometry(10, 10, 200, 24);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            const QImage picture = box->grab().toImage();
            QStyleOptionSpinBox option;
            option.initFrom(box);
            option.subControls = QStyle::SC_All;
            option.buttonSymbols = box->buttonSymbols();
            option.stepEnabled =
                QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            option.frame = box->hasFrame();
            for (const auto [button, up] : {std::pair(QStyle::SC_SpinBoxUp, true),
                                            std::pair(QStyle::SC_SpinBoxDown, false)}) {
                // Inside the button's edges, which are lines of their own.
                const QRect rect =
                    box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box);
                const std::vector<int> spans = inkSpans(picture, rect.adjusted(2, 1, -2, -1));
                ASSERT_GE(spans.size(), 3u) << (up ? "up" : "down") << " button shows no arrow";
                EXPECT_EQ(spans.front() < spans.back(), up)
                    << (up ? "up" : "down") << " arrow spans " << spans.front() << " to "
                    << spans.back();
            }
            window.hide();
        }
    }
    qApp->setStyleSheet(QString());
}

// Body text, which the guidelines hold to more than large text.
constexpr double kReadableContrast = 4.5;

// The program's message box lies on the skin's own ground in every skin, not as a light sheet
// over a dark skin, and its text reads on it.
TEST_F(TextFitProbe, MessageBoxesTakeTheSkinsGroundAndReadInEverySkin)
{
    for (const char* theme : {"default", "midnight"}) {
        SCOPED_TRACE(theme);
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        QWidget window;
        window.setObjectName(QStringLiteral("CDiskConfig"));
        window.setAttribute(Qt::WA_StyledBackground);
        window.resize(640, 420);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        const QImage behind = window.grab().toImage();
        const QColor skinGround = groundColour(behind, behind.rect());
        bool looked = false;
        // The box runs modally: it is looked at from inside its own loop, then answered.
        QTimer::singleShot(0, [&] {
            auto* box = window.findChild<CMessageBox*>();
            ASSERT_NE(box, nullptr);
            QFrame* panel = nullptr;
            for (QFrame* frame : box->findChildren<QFrame*>())
                if (frame->isWindow())
                    panel = frame;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
            settle();
            const QImage picture = panel->grab().toImage();
            const QColor plate = groundColour(picture, picture.rect());
            const QRect text(label->mapTo(panel, label->contentsRect().topLeft()),
                             label->contentsRect().size());
            EXPECT_LT(contrastRatio(plate, skinGround), 1.5)
                << "plate " << qPrintable(plate.name()) << " on the skin's "
                << qPrintable(skinGround.name());
            EXPECT_GE(inkContrast(picture, text), kReadableContrast);
            EXPECT_GE(contrastRatio(label->palette().color(label->foregroundRole()), plate),
                      kReadableContrast)
                << qPrintable(label->palette().color(label->foregroundRole()).name()) << " on "
                << qPrintable(plate.name());
            looked = true;
            box->reject();
        });
        CMessageBox::question(
            &window, CMainTabBar::tr("Prompt"),
            CMainTabBar::tr("Do you want to restart this application immediately?"),
            CMainTabBar::tr("Yes"), CMainTabBar::tr("No"));
        EXPECT_TRUE(looked);
        window.hide();
        qApp->setStyleSheet(QString());
    }
}

// The map's pan and zoom pad shows its pictures in the skin's ink: each stands out from the map
// view's ground in every skin.
TEST_F(TextFitProbe, MapPadPicturesStandOutInEverySkin)
{
    for (const char* theme : {"default", "midnight"}) {
        SCOPED_TRACE(theme);
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        CEMapView view(false);
        view.resize(640, 420);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
        const QImage picture = view.grab().toImage();
        const QList<QToolButton*> buttons = view.panel()->findChildren<QToolButton*>();
        EXPECT_EQ(buttons.size(), 6);
        for (const QToolButton* button : buttons) {
            // Inside the button's border, which is a line of its own.
            const QRect inside =
                QRect(button->mapTo(&view, QPoint(0, 0)), button->size()).adjusted(2, 2, -2, -2);
            EXPECT_GE(inkContrast(picture, inside), kLegibleContrast)
                << qPrintable(button->accessibleName()) << " on "
                << qPrintable(groundColour(picture, inside).name());
        }
        view.hide();
        qApp->setStyleSheet(QString());
    }
}

} // namespace
