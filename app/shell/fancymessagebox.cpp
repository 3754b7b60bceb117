#include "fancymessagebox.h"

#include <QCoreApplication>
#include <QThread>

namespace {
constexpr int kKeptMessages = 16;
}

FancyMessageBox::FancyMessageBox()
{
    connect(this, &FancyMessageBox::signal_message, this, &FancyMessageBox::slot_message);
}

FancyMessageBox* FancyMessageBox::instance()
{
    static FancyMessageBox* const box = [] {
        auto* made = new FancyMessageBox;
        // A first use on another thread still leaves the box with the GUI thread.
        if (QCoreApplication::instance())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return box;
}

void FancyMessageBox::showMessage(const QString& text)
{
    FancyMessageBox* box = instance();
    if (QThread::currentThread() != box->thread()) {
        postMessage(text);
        return;
    }
    box->slot_message(text);
}

void FancyMessageBox::postMessage(const QString& text)
{
    emit instance()->signal_message(text);
}

QStringList FancyMessageBox::lastMessages() const
{
    return m_lastMessages;
}

void FancyMessageBox::slot_message(QString text)
{
    m_lastMessages.append(text);
    while (m_lastMessages.size() > kKeptMessages)
        m_lastMessages.removeFirst();
    emit tipShown(text);
}
