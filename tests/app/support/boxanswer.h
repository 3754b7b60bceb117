// Answers the program's next message box from the test's event loop, once its buttons show.
#pragma once

#include "cmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

// The box that is up, once its buttons show.
inline CMessageBox* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CMessageBox*>(widget);
        auto* buttons = box ? box->findChild<QDialogButtonBox*>() : nullptr;
        if (buttons && buttons->isVisible())
            return box;
    }
    return nullptr;
}

// Answers the next message box with `act` once it shows; the texts it showed are kept.
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(std::function<void(CMessageBox*)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (CMessageBox* box = openBox()) {
                m_poll.stop();
                texts << box->windowTitle();
                for (QLabel* label : box->findChildren<QLabel*>())
                    texts << label->text();
                for (QAbstractButton* button : box->findChild<QDialogButtonBox*>()->buttons())
                    texts << button->text();
                m_act(box);
            }
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
    std::function<void(CMessageBox*)> m_act;
};

inline void press(CMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->findChild<QDialogButtonBox*>()->buttons())
        if (button->text() == text)
            QTest::mouseClick(button, Qt::LeftButton);
}

inline void pressEscape(CMessageBox* box)
{
    QWidget* panel = box->findChild<QDialogButtonBox*>()->window();
    QWidget* focus = panel->focusWidget();
    QTest::keyClick(focus ? focus : panel, Qt::Key_Escape);
}
