// Road tests that log in through the login dialog as an operator would.
#pragma once

#include "clogindlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Types a user and password into the login dialog once it runs modally, and presses OK.
class LoginTyper
{
public:
    LoginTyper(const QString& user, const QString& password)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, user, password] {
            auto* dialog = qobject_cast<CLoginDlg*>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            shown = true;
            dialog->findChild<QLineEdit*>("UserName")->setText(user);
            dialog->findChild<QLineEdit*>("Password")->setText(password);
            for (QToolButton* button : dialog->findChildren<QToolButton*>())
                if (button->text() == "OK")
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        m_poll.start(10);
    }
    bool shown = false;

private:
    QTimer m_poll;
};
