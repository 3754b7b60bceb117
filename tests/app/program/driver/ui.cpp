/*
 * Finds widgets in the running program and feeds them synthetic mouse and key events. Lookups walk
 * the live widget tree afresh on each call and keep nothing, so a returned pointer is good only
 * until the program deletes that widget. When nothing fits they give null, an empty list or an
 * empty string, and those taking a root accept null, so they can be chained. The input functions
 * need an existing widget instead.
 */
#include "ui.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStackedLayout>
#include <QTest>
#include <QWindow>

namespace ui {

namespace {

bool shown(const QWidget* widget)
{
    return widget && widget->isVisible();
}

// Finds hidden children too, so the home page is still found while another page covers it.
QWidget* mainChild(const char* objectName)
{
    QWidget* main = mainWindow();
    return main ? main->findChild<QWidget*>(QLatin1String(objectName)) : nullptr;
}

} // namespace

QString nameOf(const QWidget* widget)
{
    // Qt's query takes a non-const widget, hence the cast. "User :" loses its colon, then the
    // space before it, and becomes "User"; a widget without an interface gives an empty name.
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QWidget* window(const char* objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (shown(top) && top->objectName() == QLatin1String(objectName))
            return top;
    return nullptr;
}

QList<QAbstractButton*> buttons(const QWidget* root)
{
    QList<QAbstractButton*> found;
    if (!root)
        return found;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (shown(button))
            found << button;
    return found;
}

QWidget* control(const QWidget* root, const QString& name)
{
    if (!root)
        return nullptr;
    // The first disabled match is kept as a fallback, so a caller can tell a disabled control from
    // a missing one; button() gives null for both.
    QWidget* disabled = nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // A label lends its name to the field beside it; it is not the field.
        if (!shown(widget) || qobject_cast<QLabel*>(widget) || nameOf(widget) != name)
            continue;
        if (widget->isEnabled())
            return widget;
        disabled = disabled ? disabled : widget;
    }
    return disabled;
}

QAbstractButton* button(const QWidget* root, const QString& name)
{
    for (QAbstractButton* candidate : buttons(root))
        if (candidate->isEnabled() && nameOf(candidate) == name)
            return candidate;
    return nullptr;
}

void clickAt(QWidget* target, int x, int y)
{
    // The event goes to the native window, so the point is mapped to its coordinates and whatever
    // lies on top there takes the click. Without a native window yet, nothing is sent.
    QWidget* top = target->window();
    if (top->windowHandle())
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(top, QPoint(x, y)));
}

void click(QWidget* target)
{
    const QPoint middle = target->rect().center();
    clickAt(target, middle.x(), middle.y());
}

void type(QWidget* field, const QString& text)
{
    click(field);
    // Ctrl+A selects the old text so that the first typed character replaces it; an empty text
    // types nothing and leaves the old one.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void pressEscape(QWidget* target)
{
    QTest::keyClick(target, Qt::Key_Escape);
}

QString texts(const QWidget* root)
{
    QStringList shownTexts;
    if (!root)
        return QString();
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (shown(label) && !label->text().isEmpty())
            shownTexts << label->text();
    return shownTexts.join(QStringLiteral(" | "));
}

QString tip()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (shown(top) && top->inherits("FancyMessageBox"))
            return static_cast<QLabel*>(top)->text();
    return QString();
}

QWidget* mainWindow()
{
    return window("MainWindow");
}

QWidget* homePage()
{
    return mainChild("HomeWidget");
}

QWidget* currentPage()
{
    QWidget* main = mainWindow();
    QWidget* home = homePage();
    if (!main || !home)
        return nullptr;
    // The window may hold several stacks; the one containing the home page is the one that
    // switches pages.
    for (QStackedLayout* stack : main->findChildren<QStackedLayout*>())
        if (stack->indexOf(home) >= 0)
            return stack->currentWidget();
    return nullptr;
}

QString currentTab()
{
    for (QAbstractButton* tabButton : buttons(mainChild("MainTabBar")))
        if (tabButton->objectName() == QLatin1String("MainTapButton") && tabButton->isChecked())
            return tabButton->text();
    return QString();
}

QAbstractButton* tab(const QString& title)
{
    for (QAbstractButton* tabButton : buttons(mainChild("MainTabBar")))
        if (tabButton->objectName() == QLatin1String("MainTapButton") && nameOf(tabButton) == title)
            return tabButton;
    return nullptr;
}

QAbstractButton* closeButton()
{
    // The window's own button, not a tab's.
    for (QAbstractButton* candidate : buttons(mainChild("MainTabBar")))
        if (candidate->objectName() != QLatin1String("TabCloseButton") &&
            nameOf(candidate) == QLatin1String("Close"))
            return candidate;
    return nullptr;
}

} // namespace ui
