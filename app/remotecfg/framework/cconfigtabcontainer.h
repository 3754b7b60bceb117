// A configuration function made of several pages: tabs over a row of "Apply", "OK" and
// "Cancel", the first two acting on the page of the current tab.
#pragma once

#include <QWidget>

class QTabWidget;
class QToolButton;

class CConfigTabContainer : public QWidget
{
    Q_OBJECT

public:
    explicit CConfigTabContainer(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

signals:
    void returnToMainPanel();

public slots:
    void onOk();
    void onApply();

protected:
    QToolButton* cancelButton() const { return m_cancel; }
    // Adds a page as the last tab, its fields named by their labels.
    void addPage(QWidget* page, const QString& title);

private:
    QTabWidget* m_tabs;
    QToolButton* m_cancel;
};
