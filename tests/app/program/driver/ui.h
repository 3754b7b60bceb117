// What the operator sees and does, on the application's thread: windows and controls found by
// their object names or by the names assistive tools read, clicks through the window system's
// path, typing, and the program's main window as the operator reads it.
#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace ui {

// The name assistive tools read for the widget, without the colon of a label lent to it.
QString nameOf(const QWidget* widget);
// The shown window of this object name.
QWidget* window(const char* objectName);
// The shown buttons under root, in the order they were made.
QList<QAbstractButton*> buttons(const QWidget* root);
// The shown control under root, other than a label, that assistive tools name so; an enabled
// one first.
QWidget* control(const QWidget* root, const QString& name);
QAbstractButton* button(const QWidget* root, const QString& name);

// A left click at the middle of the widget, or at a point in it, delivered to its window as the
// window system delivers one: a window behind a modal dialog does not take it.
void click(QWidget* target);
void clickAt(QWidget* target, int x, int y);
// Clicks the field, selects what it holds and types the text over it.
void type(QWidget* field, const QString& text);
void pressEscape(QWidget* target);

// The texts of the shown labels under root, joined.
QString texts(const QWidget* root);
// The tip the program shows last, while it shows.
QString tip();

// The main window and the parts of it the operator reads.
QWidget* mainWindow();
QWidget* homePage();
// The page the main window shows, and the title of its checked tab.
QWidget* currentPage();
QString currentTab();
QAbstractButton* tab(const QString& title);
QAbstractButton* closeButton();

} // namespace ui
