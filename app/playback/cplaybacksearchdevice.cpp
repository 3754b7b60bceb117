/*
 * Builds the device search form and turns one search into a query per channel. onSearch checks the
 * span, moves to a new serial and announces the record type before it asks for the channels. Each
 * channel then handed to onGetedSearchedChannel leaves as a queryRecord with the span and type
 * read from the widgets at that moment.
 */
#include "cplaybacksearchdevice.h"

#include "cdevicetree.h"
#include "skin.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPixmap>
#include <array>

namespace {

struct RecordTypeItem
{
    QString text;
    QColor colour;
};

// Read once, by the first form: the texts in the language and the colours of the skin the
// program started with.
const std::array<RecordTypeItem, 5>& recordTypeItems()
{
    static const std::array<RecordTypeItem, 5> items{{
        {CPlaybackSearchDevice::tr("All"), Qt::transparent},
        {CPlaybackSearchDevice::tr("IOAlarm"), skinColor(SkinColorKey::RecordIOAlarm)},
        {CPlaybackSearchDevice::tr("MotionAlarm"), skinColor(SkinColorKey::RecordMotion)},
        {CPlaybackSearchDevice::tr("Regular"), skinColor(SkinColorKey::RecordRegular)},
        {CPlaybackSearchDevice::tr("Manual"), skinColor(SkinColorKey::RecordManual)},
    }};
    return items;
}

} // namespace

CPlaybackSearchDevice::CPlaybackSearchDevice(QWidget* parent)
    : CRecordSearchForm(CDeviceTree::DeviceRecordMode, parent), m_typeBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("PlaybackSearchDevice"));
    m_typeBox->setIconSize(QSize(20, 20));
    m_typeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QPixmap plate(skinPath() + QStringLiteral("/buttons/skin.png"));
    for (int type = 0; type < int(recordTypeItems().size()); ++type) {
        const RecordTypeItem& item = recordTypeItems()[type];
        // The skin picture lends only its size, since fill() covers its content; without it the
        // swatch is 20 by 20, as a null pixmap could not be filled.
        QPixmap swatch(plate.isNull() ? QSize(20, 20) : plate.size());
        swatch.fill(item.colour);
        // The position in the table is also the type sent with a query: "All" is 0 and "Manual" is
        // 4. Reordering the items would change what is searched for.
        m_typeBox->addItem(QIcon(swatch), item.text, type);
    }
    layOut(2, {{tr("Type"), m_typeBox}, {tr("Begin"), beginEdit()}, {tr("End"), endEdit()}},
           tr("Search"));
}

void CPlaybackSearchDevice::onSearch()
{
    // A refused span ends the search before the serial moves or any signal is sent.
    if (!acceptSpan(tr("The begin time should be earlier than the end time!"),
                    tr("Time mode can only search a day of record!")))
        return;
    ++m_serial;
    emit recordTypeSearch(m_typeBox->currentIndex());
    askForChannels();
}

void CPlaybackSearchDevice::onGetedSearchedChannel(long device, int channel)
{
    // Serials count 0 to 9 and wrap; the wrap happens when a channel is queried.
    if (m_serial == 10)
        m_serial = 0;
    emit queryRecord(device, channel, beginEdit()->dateTime(), endEdit()->dateTime(),
                     m_typeBox->currentIndex(), m_serial);
}
