// A tool button that carries a PTZ command code and reports it with the state 1 when the left
// mouse button goes down on it and 0 when that button comes up.
#pragma once

#include <QToolButton>

class CCommandButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CCommandButton(QWidget* parent = nullptr);
    ~CCommandButton() override;

    void setCommand(int command);
    int command() const { return m_command; }

signals:
    void clicked(int command, int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_command = 0;
};
