// Records a signal's arguments on the test's thread, whichever thread emits it: the connection
// is queued, so the rows are only touched here and a wait lets them arrive.
#pragma once

#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>
#include <type_traits>

class QueuedSpy : public QObject
{
public:
    template <typename Sender, typename... Args>
    QueuedSpy(const Sender* sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... args) {
                m_rows.append(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
            },
            Qt::QueuedConnection);
    }

    // Waits until more rows than now arrived; false after timeoutMs.
    bool wait(int timeoutMs = 20000)
    {
        const qsizetype before = m_rows.size();
        return QTest::qWaitFor([&] { return m_rows.size() > before; }, timeoutMs);
    }
    // Waits until at least count rows arrived.
    bool waitFor(qsizetype count, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return m_rows.size() >= count; }, timeoutMs);
    }

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariantList& at(qsizetype i) const { return m_rows.at(i); }
    const QVariantList& first() const { return m_rows.first(); }

private:
    QList<QVariantList> m_rows;
};
