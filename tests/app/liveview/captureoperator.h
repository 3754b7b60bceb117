// Plays the operator in front of the capture dialog: whenever the dialog is on screen it notes
// what the dialog shows and answers with its next action.
#pragma once

#include "ccapturedialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

// Answers capture dialogs from a timer, so it can act while the test is held inside an event loop
// such as that of QDialog::exec. Each poll that finds a visible dialog records it in m_seen and
// then spends the next action of m_actions; once the actions run out, dialogs are left alone. It
// needs a running event loop and must live as long as dialogs are to be answered.
class CaptureOperator : public QObject
{
public:
    enum Action
    {
        Save,
        Cancel,
        Escape,
        CloseWindow,
    };

    // Holds copies, so the record stays valid after the dialog is closed or destroyed.
    struct Seen
    {
        QString title;
        QString device;
        QString channel;
        QString time;
        QString format;
        QString size;
        QString folder;
        QSize pictureLabel;
        QImage picture; // null when the label shows none
    };

    explicit CaptureOperator(QList<Action> actions) : m_actions(std::move(actions))
    {
        connect(&m_poll, &QTimer::timeout, this, &CaptureOperator::poll);
        m_poll.start(5);
    }

    // Runs before the action on the first dialog, while that dialog is on screen.
    std::function<void()> whileShowingFirst;

    const QList<Seen>& seen() const { return m_seen; }

    // Looks the parts up by object name without checking, so the dialog must have them all.
    static Seen read(const CCaptureDialog& dialog)
    {
        auto text = [&](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
        const QLabel* picture = dialog.findChild<QLabel*>("Picture");
        // The values fill Seen in the order of its fields; seven of them are strings, so a swapped
        // pair would still compile.
        return {dialog.findChild<QGroupBox*>("groupBoxPic")->title(),
                text("labelDeviceName"),
                text("labelChannel"),
                text("labelDateTime"),
                text("labelFormat"),
                text("labelSize"),
                dialog.findChild<QLineEdit*>("lineEditSavePath")->text(),
                picture->size(),
                picture->pixmap().toImage()};
    }

private:
    void poll()
    {
        if (m_busy || m_actions.isEmpty())
            return;
        CCaptureDialog* dialog = shownDialog();
        if (!dialog)
            return;
        // The hook or the action may run an event loop in which the timer fires again; without
        // this flag the same dialog would be recorded and answered twice.
        m_busy = true;
        m_seen.append(read(*dialog));
        if (m_seen.size() == 1 && whileShowingFirst)
            whileShowingFirst();
        // If an action leaves the dialog open, a later poll records it again and applies the next
        // action to it.
        act(*dialog, m_actions.takeFirst());
        m_busy = false;
    }

    static CCaptureDialog* shownDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CCaptureDialog*>(widget);
            if (dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static void act(CCaptureDialog& dialog, Action action)
    {
        // Both buttons share one object name and are told apart by position: Save first, Cancel
        // second.
        const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>("CommonToolButton");
        switch (action) {
        case Save:
            buttons.at(0)->click();
            break;
        case Cancel:
            buttons.at(1)->click();
            break;
        case Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case CloseWindow:
            dialog.close();
            break;
        }
    }

    QList<Action> m_actions;
    QList<Seen> m_seen;
    QTimer m_poll;
    bool m_busy = false;
};
