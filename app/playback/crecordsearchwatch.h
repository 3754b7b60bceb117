// Follows the channels of the playback page's current device record search: which still wait
// for their device, which were answered and how, and which answers belong to no channel of it
// (an answer to an earlier search, or one after the channel's search ended), so that the page
// shows only what answers the search on screen.
#pragma once

#include "ovkclient.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTimer>

class CRecordSearchWatch : public QObject
{
    Q_OBJECT

public:
    explicit CRecordSearchWatch(QObject* parent = nullptr);

    // A device search begins: earlier channels are forgotten and their answers no longer shown.
    void begin();
    // No device search is on screen any more (the list shows another search).
    void clear();
    // The number of the search on screen: the serial its channels are asked with, which each
    // answer carries back. Numbers do not come again while the program runs, as the search
    // form's own serial does after ten searches, when a device that held its answers long
    // could still send one.
    int search() const { return m_search; }
    // A channel of the search was asked for.
    void expect(long device, int channel);
    // Whether an answer (a record with status 0, or a channel's status below 0) of the search
    // with that serial belongs to the search on screen; the watch takes it into its account
    // when it does.
    bool take(long device, long channel, const OVK_RecordInfo& record, int status, int search);

    bool isSearching() const;
    // The outcome of each channel that ended without records, in the order the channels were
    // asked for.
    QStringList outcomes() const;

signals:
    void changed();
    // The channel's device did not answer in time: the page tells it as the failure status.
    void gaveUp(long device, long channel, int status);

private:
    enum class State
    {
        Waiting,
        Listed, // records came; the search may go on in further batches
        Ended,  // nothing found, or failed: later answers are not shown
    };
    using Key = QPair<long, long>;

    void end(const Key& key, int status);
    void onQuiet();

    int m_search = 0;
    QHash<Key, State> m_channels;
    QList<Key> m_order;
    QHash<Key, QString> m_outcomes;
    QTimer m_quiet;
};
