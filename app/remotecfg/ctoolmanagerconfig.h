// The "Tool Manager" function: tabs of device tools under one row of Apply, OK and Cancel; the
// pages are built anew each time it is shown.
#pragma once

#include <QWidget>

class CConfigPageBase;
class QTabWidget;

class CToolManagerConfig : public QWidget
{
    Q_OBJECT

public:
    explicit CToolManagerConfig(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

signals:
    void returnToMainPanel();
    void updateUserManagerResult(long device, int channel, int code, int result);
    void updateUserManagerInfo(long device, int channel, int code, char* data, int result);

public slots:
    void onOk();
    void onApply();
    void onCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
};

// The tab container's grid: the tabs over a row of "Apply", "OK" and "Cancel"; returns the
// three buttons in that order.
struct TabButtons
{
    class QToolButton* apply;
    class QToolButton* ok;
    class QToolButton* cancel;
};
TabButtons layOutTabContainer(QWidget* container, QTabWidget* tabs);
