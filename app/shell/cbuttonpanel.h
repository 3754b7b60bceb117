// A titled group of large buttons, one per function, with a line under them that describes the
// button under the mouse.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;

class CButtonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CButtonPanel(QWidget* parent = nullptr);

    // Adds a button with its text under the icon; the description shows while the mouse is on
    // it. Returns the id.
    int addButton(const QString& text, const QString& description, const QIcon& icon, int id,
                  const QSize& buttonSize);
    void setButtonHidden(int id, bool hidden);
    void setTitle(const QString& title);

signals:
    void btnClicked(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* m_group;
    QHBoxLayout* m_buttonRow;
    QFrame* m_stretch;
    QLabel* m_tip;
    QButtonGroup* m_buttons;
};
