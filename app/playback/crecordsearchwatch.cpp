#include "crecordsearchwatch.h"

#include "capptiming.h"
#include "cgloballogic.h"
#include "cplaybackrecordlist.h"

#include <climits>

CRecordSearchWatch::CRecordSearchWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &CRecordSearchWatch::onQuiet);
}

void CRecordSearchWatch::begin()
{
    clear();
}

void CRecordSearchWatch::clear()
{
    // From 1 up, back to 1 past the largest: never -1, which marks a local search's answers.
    m_search = m_search == INT_MAX ? 1 : m_search + 1;
    m_quiet.stop();
    m_channels.clear();
    m_order.clear();
    m_outcomes.clear();
    emit changed();
}

void CRecordSearchWatch::expect(long device, int channel)
{
    const Key key(device, channel);
    if (!m_channels.contains(key))
        m_order.append(key);
    m_channels.insert(key, State::Waiting);
    m_quiet.start(CAppTiming::instance().recordSearchMs);
    emit changed();
}

bool CRecordSearchWatch::take(long device, long channel, const OVK_RecordInfo& record, int status,
                              int search)
{
    // Channels and devices are asked again by later searches: only the serial tells whose
    // answer this is.
    if (search != m_search)
        return false;
    // A record names its channel itself; a failure names it in the answer.
    const Key key(device, status < 0 ? channel : long(record.channel));
    const auto found = m_channels.find(key);
    if (found == m_channels.end() || found.value() == State::Ended)
        return false;
    if (status < 0) {
        // Records already listed are the answer; a later batch that finds no more is no
        // "nothing found".
        if (status == -1 && found.value() == State::Listed)
            return false;
        end(key, status);
    } else {
        found.value() = State::Listed;
    }
    if (isSearching())
        m_quiet.start(CAppTiming::instance().recordSearchMs);
    else
        m_quiet.stop();
    emit changed();
    return true;
}

bool CRecordSearchWatch::isSearching() const
{
    for (const State state : m_channels)
        if (state == State::Waiting)
            return true;
    return false;
}

void CRecordSearchWatch::end(const Key& key, int status)
{
    m_channels.insert(key, State::Ended);
    OVK_DeviceInfo info;
    CGlobalLogic::instance()->getDeviceInfo(key.first, &info);
    m_outcomes.insert(key, CPlaybackRecordList::searchOutcomeText(QString::fromLocal8Bit(info.Name),
                                                                  key.second, status));
}

QStringList CRecordSearchWatch::outcomes() const
{
    QStringList told;
    for (const Key& key : m_order)
        if (const auto outcome = m_outcomes.find(key); outcome != m_outcomes.end())
            told << outcome.value();
    return told;
}

void CRecordSearchWatch::onQuiet()
{
    QList<Key> waiting;
    for (const Key& key : std::as_const(m_order))
        if (m_channels.value(key) == State::Waiting)
            waiting << key;
    for (const Key& key : std::as_const(waiting))
        end(key, OVK_ERR_TIMEOUT);
    emit changed();
    for (const Key& key : std::as_const(waiting))
        emit gaveUp(key.first, key.second, OVK_ERR_TIMEOUT);
}
