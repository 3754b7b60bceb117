#include "cplaybacksearchdevice.h"

#include "cdevicetree.h"
#include "skin.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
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
    : QWidget(parent), m_tree(new CDeviceTreeWidget(this, CDeviceTree::DeviceRecordMode)),
      m_typeBox(new QComboBox(this)), m_span(this)
{
    setObjectName(QStringLiteral("PlaybackSearchDevice"));
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_typeBox->setIconSize(QSize(20, 20));
    m_typeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QPixmap plate(skinPath() + QStringLiteral("/buttons/skin.png"));
    for (int type = 0; type < int(recordTypeItems().size()); ++type) {
        const RecordTypeItem& item = recordTypeItems()[type];
        QPixmap swatch(plate.isNull() ? QSize(20, 20) : plate.size());
        swatch.fill(item.colour);
        m_typeBox->addItem(QIcon(swatch), item.text, type);
    }

    QToolButton* search = CRecordSearchSpan::searchButton(tr("Search"));
    QGridLayout* layout = CRecordSearchSpan::grid(this);
    layout->addWidget(m_tree, 0, 0, 1, 2);
    layout->addWidget(CRecordSearchSpan::label(tr("Type")), 2, 0);
    layout->addWidget(m_typeBox, 2, 1);
    layout->addWidget(CRecordSearchSpan::label(tr("Begin")), 3, 0);
    layout->addWidget(m_span.begin(), 3, 1);
    layout->addWidget(CRecordSearchSpan::label(tr("End")), 4, 0);
    layout->addWidget(m_span.end(), 4, 1);
    layout->addWidget(search, 5, 0, 1, 2);

    CRecordSearchSpan::connectSearch(this, m_tree, search);
}

void CPlaybackSearchDevice::onSearch()
{
    if (!m_span.accept(tr("The begin time should be earlier than the end time!"),
                       tr("Time mode can only search a day of record!")))
        return;
    ++m_serial;
    emit recordTypeSearch(m_typeBox->currentIndex());
    emit preSearchRecord();
    emit getSelectedChannels();
}

void CPlaybackSearchDevice::onGetedSearchedChannel(long device, int channel)
{
    // Serials count 0 to 9 and wrap; the wrap happens when a channel is queried.
    if (m_serial == 10)
        m_serial = 0;
    emit queryRecord(device, channel, m_span.begin()->dateTime(), m_span.end()->dateTime(),
                     m_typeBox->currentIndex(), m_serial);
}

void CPlaybackSearchDevice::onChangeRecordPannelType(int type)
{
    m_span.setPanelType(type);
}
