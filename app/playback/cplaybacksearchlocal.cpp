/*
 * Once the span is accepted, onSearch asks for the channels, and each one handed to
 * onGetedSearchedChannel leaves as a queryRecord over that span, with type 0 because this form
 * offers no choice of type.
 */
#include "cplaybacksearchlocal.h"

#include "cdevicetree.h"

#include <QDateTimeEdit>

CPlaybackSearchLocal::CPlaybackSearchLocal(QWidget* parent)
    : CRecordSearchForm(CDeviceTree::LocalRecordMode, parent)
{
    setObjectName(QStringLiteral("PlaybackSearchLocal"));
    layOut(3, {{tr("Begin"), beginEdit()}, {tr("End"), endEdit()}}, tr("Search"));
}

void CPlaybackSearchLocal::onSearch()
{
    if (acceptSpan(tr("The begin time should be earlier than the end time!"),
                   tr("Time mode can only search a day of record!")))
        askForChannels();
}

void CPlaybackSearchLocal::onGetedSearchedChannel(long device, int channel)
{
    emit queryRecord(device, channel, beginEdit()->dateTime(), endEdit()->dateTime(), 0);
}
