/*
 * Edits one channel's encode settings for a main and an extra stream inside the record the base
 * page holds. load() fills the widgets from the record, and m_loaded keeps the list handlers quiet
 * until it is done. From then on a change of resolution, quality, frame rate or stream control
 * goes into record() at once and asks for a new bit-rate list, while store() collects the
 * remaining fields. m_committedChannel keeps the channel's entry as last loaded or stored. A new
 * main resolution also leads to the extra stream being fitted again when the next list arrives.
 */
#include "cencodemediaconfig.h"

#include "cfieldnames.h"
#include "ctipname.h"
#include "encodebudget.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kMain = 0;
constexpr int kExtra = 1;
// Equals Qt::Checked, which QCheckBox::stateChanged() passes as an int.
constexpr int kChecked = 2;
constexpr int kFirstIFrameInterval = 2;
constexpr int kLastIFrameInterval = 12;
constexpr int kListWidth = 150;

// The position is the compression code in the record: loadStream() attaches it to the item as
// data, so the order must stay. The macro only marks the text for translation, and tr() translates
// it when the item is added.
const char* const COMPRESSION_NAMES[MORROW_COMPRESSIONS] = {
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "DIVX MPEG4"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MS MPEG4"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MPEG2"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MPEG1"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.263"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MJPG"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "FCC MPEG4"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.264"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.265"),
};

// The record counts quality from 1, so "Worst" is 1 and "Best" is 6.
const char* const QUALITIES[] = {
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "Worst"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "Worse"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "General"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "Good"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "Better"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "Best"),
};

// enableForStreamControl() relies on CBR being at index 0.
const char* const STREAM_CONTROLS[] = {
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "CBR"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "VBR"),
};

struct Profile
{
    const char* name;
    int code;
};

// In the order of the bits of the device's profile mask.
const Profile PROFILES[] = {
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "baseline"), 51},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "main profile"), 41},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "high profile"), 40},
};
constexpr int32_t kAllProfiles = 7;

// Items "1" to the maximum, the maximum kept to a list that can be built.
void fillFrameRates(QComboBox* combo, int32_t maximum)
{
    combo->clear();
    // A maximum of 0 or less still leaves the item "1", so the list is not empty.
    const int last = std::clamp<int32_t>(maximum, 1, kMaxEncodeFrameRate);
    for (int rate = 1; rate <= last; ++rate)
        combo->addItem(QString::number(rate));
}

} // namespace

CEncodeMediaConfig::CEncodeMediaConfig(QWidget* parent)
    : CRecordPage(OVK_CFG_ENCODE, parent), m_committedChannel(std::make_unique<EncodeChannel>())
{
    setObjectName(QStringLiteral("CEncodeMediaConfig"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(40, 20, 40, 20);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(12);

    const auto combo = [this](const QString& name) {
        auto* made = new QComboBox(this);
        made->setObjectName(name);
        made->setMinimumWidth(kListWidth);
        return made;
    };
    const auto check = [this](const QString& name) {
        auto* made = new QCheckBox(this);
        made->setObjectName(name);
        return made;
    };
    const auto column = [&](const QString& suffix) {
        // Filled by position, so this order has to follow the members of StreamWidgets; two lists
        // swapped by mistake would still compile.
        return StreamWidgets{
            combo("comboBoxCompression" + suffix), combo("comboBoxResolution" + suffix),
            combo("comboBoxQuality" + suffix),     combo("comboBoxFPS" + suffix),
            combo("comboBoxStreamCtrl" + suffix),  combo("comboBoxBitRate" + suffix),
            combo("comboBoxIFrameInter" + suffix), check("checkBoxVideo" + suffix),
            check("checkBoxAudio" + suffix)};
    };
    m_main = column(QStringLiteral("Main"));
    m_extra = column(QStringLiteral("Extra"));
    // The main stream always carries video.
    m_main.video->setChecked(true);
    m_main.video->setEnabled(false);

    const auto heading = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    grid->addWidget(heading(tr("Main Stream")), 0, 1);
    grid->addWidget(heading(tr("Extra Stream")), 0, 3);
    const QString labels[] = {
        tr("Compression"),    tr("Resolution"),    tr("Quality"),          tr("FPS"),
        tr("Stream Control"), tr("BitRate(Kb/s)"), tr("I Frame Interval"), tr("Video/Audio")};
    // Row 0 holds the headings, so everything moves down by one. The seven lists take rows 1 to 7
    // and the two boxes row 8, beside the eighth label.
    for (int row = 0; row < int(std::size(labels)); ++row)
        grid->addWidget(new QLabel(labels[row], this), row + 1, 0);
    for (const auto& [stream, col] : {std::pair{&m_main, 1}, std::pair{&m_extra, 3}}) {
        QWidget* const lists[] = {stream->compression,   stream->resolution, stream->quality,
                                  stream->fps,           stream->streamCtrl, stream->bitRate,
                                  stream->iFrameInterval};
        for (int row = 0; row < int(std::size(lists)); ++row)
            grid->addWidget(lists[row], row + 1, col);
        auto* boxes = new QHBoxLayout;
        // The two boxes have no text: apart, so each reads as its own, and their tips tell them.
        boxes->setSpacing(24);
        stream->video->setToolTip(tr("Video"));
        stream->audio->setToolTip(tr("Audio"));
        CTipName::apply(stream->video);
        CTipName::apply(stream->audio);
        boxes->addWidget(stream->video);
        boxes->addWidget(stream->audio);
        boxes->addStretch();
        grid->addLayout(boxes, int(std::size(lists)) + 1, col);

        for (const char* quality : QUALITIES)
            stream->quality->addItem(tr(quality));
        for (const char* control : STREAM_CONTROLS)
            stream->streamCtrl->addItem(tr(control));
        for (int interval = kFirstIFrameInterval; interval <= kLastIFrameInterval; ++interval)
            stream->iFrameInterval->addItem(QString::number(interval));
    }
    m_profileLabel = new QLabel(tr("Static Encode Config"), this);
    m_profileLabel->setObjectName(QStringLiteral("labelStaticEncode"));
    m_profile = combo(QStringLiteral("comboBoxStaticEncodeMain"));
    grid->addWidget(m_profileLabel, 10, 0);
    grid->addWidget(m_profile, 10, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(11, 1);
    CFieldNames::byRowAndHeading(grid);

    connect(m_main.resolution, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexResolutionMain);
    connect(m_main.quality, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexQualityMain);
    connect(m_main.fps, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexFPSMain);
    connect(m_main.streamCtrl, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlMain);
    connect(m_extra.resolution, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexResolutionExtra);
    connect(m_extra.quality, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexQualityExtra);
    connect(m_extra.fps, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexFPSExtra);
    connect(m_extra.streamCtrl, &QComboBox::currentIndexChanged, this,
            &CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlExtra);
    connect(m_extra.video, &QCheckBox::stateChanged, this,
            &CEncodeMediaConfig::onExtraVideoCheckStateChanged);
}

CEncodeMediaConfig::~CEncodeMediaConfig() = default;

bool CEncodeMediaConfig::validChannel(int channel)
{
    return channel >= 0 && channel < MORROW_MAX_CHANNELS;
}

// Returns a reference into the record, so writing through it changes the record itself. m_channel
// must be a valid index; load() sets it only after validChannel() has passed.
EncodeStream& CEncodeMediaConfig::stream(int which)
{
    EncodeChannel& entry = record().encodeChannels[m_channel];
    return which == kMain ? entry.mainStream : entry.extraStream;
}

const CEncodeMediaConfig::StreamWidgets& CEncodeMediaConfig::widgets(int which) const
{
    return which == kMain ? m_main : m_extra;
}

void CEncodeMediaConfig::showEvent(QShowEvent* event)
{
    // List changes are ignored from here until load() has filled the widgets; if load() turns the
    // channel down, they stay ignored.
    m_loaded = false;
    CRecordPage::showEvent(event);
}

void CEncodeMediaConfig::load(const ENCODE_CONFIG_INFO& r)
{
    qDebug() << "Update Encode Config";
    // The record's channel tables end at channel 31.
    if (!validChannel(BoundDevice.channel)) {
        FancyMessageBox::showMessage(resultTip(OVK_CFG_ENCODE, false, -1));
        return;
    }
    // The lists are rebuilt below: nothing they do on the way is an operator's change.
    m_loaded = false;
    m_profileLabel->hide();
    m_profile->hide();
    // The channel is set first, as it indexes the copy into m_committedChannel, and the copy has
    // to precede loadStream(), which takes the formats from there.
    m_channel = BoundDevice.channel;
    *m_committedChannel = r.encodeChannels[m_channel];

    loadStream(kMain, r.mainCompressionFlags, r.mainResolutionFlags, r.mainMaxFrameRate);
    loadStream(kExtra, r.extraCompressionFlags, r.extraResolutionFlags, r.extraMaxFrameRate);
    enableForStreamControl(kMain, m_main.streamCtrl->currentIndex());
    enableForStreamControl(kExtra, m_extra.streamCtrl->currentIndex());

    const EncodeChannel& entry = r.encodeChannels[m_channel];
    m_main.video->setChecked(entry.mainStream.videoEnable != 0);
    m_main.audio->setChecked(entry.mainStream.audioEnable != 0);
    // Video goes before audio: a changed video box runs onExtraVideoCheckStateChanged(), which
    // sets the audio box from m_savedExtraAudio. The record's own audio value is put in last and
    // wins.
    m_extra.video->setChecked(entry.extraStream.videoEnable != 0);
    m_extra.audio->setChecked(entry.extraStream.audioEnable != 0);

    loadProfile(r);
    m_profile->setVisible(m_profileShown);
    m_profileLabel->setVisible(m_profileShown);
    m_loaded = true;
}

void CEncodeMediaConfig::loadStream(int which, const int32_t (&compressions)[MORROW_COMPRESSIONS],
                                    const int32_t (&resolutions)[MORROW_RESOLUTIONS],
                                    int32_t maxFrameRate)
{
    const StreamWidgets& w = widgets(which);
    const SDK_VIDEO_FORMAT& format = which == kMain ? m_committedChannel->mainStream.format
                                                    : m_committedChannel->extraStream.format;

    w.compression->clear();
    for (int i = 0; i < MORROW_COMPRESSIONS; ++i) {
        if (compressions[i] != 0)
            w.compression->addItem(tr(COMPRESSION_NAMES[i]), i);
    }
    // Codes without a flag have no item, so row and code differ and the item is found by its data.
    // With flags set only for codes 7 and 8, H.265 is row 1 with data 8. A code that is not
    // offered leaves the first item selected.
    const int compression = w.compression->findData(format.compression);
    if (compression >= 0)
        w.compression->setCurrentIndex(compression);

    w.resolution->clear();
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i) {
        if (resolutions[i] == 0)
            continue;
        w.resolution->addItem(tr(resolutionTable[size_t(i)].name));
        if (i == format.resolution)
            w.resolution->setCurrentIndex(w.resolution->count() - 1);
    }

    // Rows start at 0 but the values at 1, so quality 3 shows row 2, "General".
    CRecordBindings::showIndex(w.quality, format.quality - 1);
    fillFrameRates(w.fps, maxFrameRate);
    // A rate beyond the list falls back to its last item: with 25 items, 20 gives row 19 and 30
    // gives row 24, which is "25".
    CRecordBindings::showIndex(w.fps, format.frameRate < w.fps->count() ? format.frameRate - 1
                                                                        : w.fps->count() - 1);
    CRecordBindings::showIndex(w.streamCtrl, format.bitRateControl);
    CRecordBindings::showIndex(w.iFrameInterval, format.iFrameInterval - kFirstIFrameInterval);
}

void CEncodeMediaConfig::loadProfile(const ENCODE_CONFIG_INFO& r)
{
    m_profile->clear();
    m_profileShown = false;
    const auto add = [this](const Profile& profile) {
        m_profile->addItem(tr(profile.name), profile.code);
    };
    // With a profile per channel all three are offered, each carrying its code as item data for
    // store(). The channel's profile counts from 1: 2 selects row 1, "main profile", whose code is
    // 41.
    if (r.profilePerChannel != 0) {
        for (const Profile& profile : PROFILES)
            add(profile);
        CRecordBindings::showIndex(m_profile, r.channelProfiles[m_channel].profile - 1);
        m_profileShown = true;
        return;
    }
    // A mask outside 1 to 7 offers nothing; m_profileShown stays false and load() keeps the list
    // and its label hidden.
    if (r.profileMask <= 0 || r.profileMask > kAllProfiles)
        return;
    // Offered from the mask, without the per-channel codes.
    for (int bit = 0; bit < int(std::size(PROFILES)); ++bit) {
        // The shift binds tighter than &, so this tests one bit. A mask of 6 skips bit 0 and adds
        // "main profile" as row 0 and "high profile" as row 1; profileIndex is then taken as a row
        // of this shortened list.
        if (r.profileMask >> bit & 1)
            m_profile->addItem(tr(PROFILES[bit].name));
    }
    // One profile alone is the one there is.
    const bool single = m_profile->count() == 1;
    CRecordBindings::showIndex(m_profile, single ? 0 : r.profileIndex);
    m_profileShown = true;
}

// Resolution, quality and frame rate are not collected here, because their handlers have already
// put them into record(). The rest is read from the widgets, and the entry is copied at the end as
// the new reference for frame-rate requests.
void CEncodeMediaConfig::store(ENCODE_CONFIG_INFO& r)
{
    EncodeChannel& entry = r.encodeChannels[m_channel];
    for (int which : {kMain, kExtra}) {
        const StreamWidgets& w = widgets(which);
        EncodeStream& s = which == kMain ? entry.mainStream : entry.extraStream;
        CRecordBindings::storeIndex(w.streamCtrl, s.format.bitRateControl);
        s.format.bitRate = w.bitRate->currentText().toInt();
        CRecordBindings::storeIndex(w.iFrameInterval, s.format.iFrameInterval,
                                    kFirstIFrameInterval);
        s.videoEnable = w.video->isChecked() ? 1 : 0;
        s.audioEnable = w.audio->isChecked() ? 1 : 0;
    }
    // isHidden() tells whether the list itself was hidden, not whether it is on screen, so the
    // test also holds while the page is on a tab that is not in front.
    if (!m_profile->isHidden()) {
        ChannelProfile& profile = r.channelProfiles[m_channel];
        CRecordBindings::storeIndex(m_profile, profile.profile, 1);
        CRecordBindings::storeData(m_profile, profile.profileCode);
    }
    if (m_profileShown)
        CRecordBindings::storeIndex(m_profile, r.profileIndex);
    for (int which : {kMain, kExtra}) {
        EncodeStream& s = which == kMain ? entry.mainStream : entry.extraStream;
        CRecordBindings::storeData(widgets(which).compression, s.format.compression);
    }
    *m_committedChannel = entry;
}

bool CEncodeMediaConfig::holdsEntry()
{
    if (validChannel(BoundDevice.channel))
        return true;
    FancyMessageBox::showMessage(resultTip(OVK_CFG_ENCODE, true, -1));
    return false;
}

void CEncodeMediaConfig::enableForStreamControl(int which, int index)
{
    const StreamWidgets& w = widgets(which);
    // Row 0 is CBR: the rate can be chosen and the quality cannot. VBR is the reverse, and no
    // selection (-1) is treated like VBR.
    w.bitRate->setEnabled(index == 0);
    w.quality->setEnabled(index != 0);
}

int CEncodeMediaConfig::offeredRow(int which, int n) const
{
    const int32_t(&flags)[MORROW_RESOLUTIONS] =
        which == kMain ? record().mainResolutionFlags : record().extraResolutionFlags;
    if (n < 0)
        return -1;
    // Counts n down over the flagged rows alone, since && skips n-- for a zero flag. With flags 0,
    // 1, 0, 1 the item n = 1 is row 3, while n = 2 runs out of rows and gives -1.
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i) {
        if (flags[i] != 0 && n-- == 0)
            return i;
    }
    return -1;
}

void CEncodeMediaConfig::requestBitRates(int which)
{
    // The whole record goes along, so a change must be written to it before this call. The list
    // comes back through onUpdateEncodeBitRateValue().
    emit getCodeStearmValue(configBuffer(), m_channel, which, m_scratch.data());
}

void CEncodeMediaConfig::requestBitRatesByFrame(int which)
{
    // The format as last loaded or stored, not as last picked: loaded at 25 and changed to 15 and
    // then to 10, both requests carry 25 here and the new rate in the record.
    SDK_VIDEO_FORMAT& previous = which == kMain ? m_committedChannel->mainStream.format
                                                : m_committedChannel->extraStream.format;
    emit getCodeStreamValueByFrameChanged(
        configBuffer(), m_channel, reinterpret_cast<char*>(&previous), which, m_scratch.data());
}

void CEncodeMediaConfig::changeResolution(int which, int index)
{
    const int row = offeredRow(which, index);
    // Clearing a list signals index -1, which ends here with the record untouched.
    if (row < 0)
        return;
    stream(which).format.resolution = row;
    requestBitRates(which);
}

void CEncodeMediaConfig::changeQuality(int which, int index)
{
    if (index < 0)
        return;
    stream(which).format.quality = index + 1;
    requestBitRates(which);
}

void CEncodeMediaConfig::changeFrameRate(int which, int index)
{
    if (index < 0)
        return;
    stream(which).format.frameRate = index + 1;
    requestBitRatesByFrame(which);
}

void CEncodeMediaConfig::changeStreamControl(int which, int index)
{
    enableForStreamControl(which, index);
    if (index < 0)
        return;
    stream(which).format.bitRateControl = index;
    requestBitRates(which);
}

void CEncodeMediaConfig::onChangeCurrentIndexResolutionMain(int index)
{
    if (!m_loaded)
        return;
    m_extraRecalcPending = false;
    // Checked here too because changeResolution() does not report a refusal; an index without a
    // row must not leave the extra stream waiting for a fit.
    if (offeredRow(kMain, index) < 0)
        return;
    changeResolution(kMain, index);
    // The extra stream is fitted to the new main stream once the main list is back.
    m_extraRecalcPending = true;
}

void CEncodeMediaConfig::onChangeCurrentIndexQualityMain(int index)
{
    if (m_loaded)
        changeQuality(kMain, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexFPSMain(int index)
{
    if (m_loaded)
        changeFrameRate(kMain, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlMain(int index)
{
    if (m_loaded)
        changeStreamControl(kMain, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexResolutionExtra(int index)
{
    if (m_loaded)
        changeResolution(kExtra, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexQualityExtra(int index)
{
    if (m_loaded)
        changeQuality(kExtra, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexFPSExtra(int index)
{
    if (m_loaded)
        changeFrameRate(kExtra, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlExtra(int index)
{
    if (m_loaded)
        changeStreamControl(kExtra, index);
}

void CEncodeMediaConfig::onExtraVideoCheckStateChanged(int state)
{
    // Not tied to m_loaded, so it also runs during load(). Switching video off remembers the audio
    // choice and clears it; switching it on again brings the choice back.
    if (state != kChecked) {
        m_savedExtraAudio = m_extra.audio->isChecked();
        m_extra.audio->setChecked(false);
    } else {
        m_extra.audio->setChecked(m_savedExtraAudio);
    }
    m_extra.audio->setEnabled(state == kChecked);
}

void CEncodeMediaConfig::fillBitRateList(int which, const char* list, int target)
{
    showBitRates(which, chooseBitRates(list, target));
}

// The bit-rate list has no change handler, so refilling it starts no further request.
void CEncodeMediaConfig::showBitRates(int which, const BitRateChoice& choice)
{
    QComboBox* combo = which == kMain ? m_main.bitRate : m_extra.bitRate;
    combo->clear();
    for (int rate : choice.rates)
        combo->addItem(QString::number(rate));
    combo->setCurrentIndex(choice.current);
}

void CEncodeMediaConfig::onUpdateQualifiedRate(int stream, char* list)
{
    const EncodeChannel& entry = record().encodeChannels[m_channel];
    const int which = stream == kMain ? kMain : kExtra;
    const EncodeStream& s = which == kMain ? entry.mainStream : entry.extraStream;
    // A save sends the stored rate back as it is unless the operator picks another.
    showBitRates(which, chooseStoredBitRate(list, s.format.bitRate));
}

void CEncodeMediaConfig::onUpdateEncodeBitRateValue(int stream, char* list, int value)
{
    // The answered list is filled first. The flag is dropped after the fit, so later lists, say
    // for a new quality, do not fit the extra stream again.
    fillBitRateList(stream == kMain ? kMain : kExtra, list, value);
    if (m_extraRecalcPending) {
        updateExtraStreamLimits();
        m_extraRecalcPending = false;
    }
}

void CEncodeMediaConfig::updateExtraStreamLimits()
{
    EncodeStream& extra = stream(kExtra);
    // Copied before the computation, because extra refers into the record that
    // computeExtraStreamLimits() works on, and its format can differ afterwards.
    const SDK_VIDEO_FORMAT old = extra.format;
    const ExtraStreamLimits limits = computeExtraStreamLimits(record(), m_channel);
    setExtraStreamVisible(limits.visible);
    if (!limits.rebuilt)
        return;
    // What the budget settled; the lists' own changes below write the record on the way.
    const SDK_VIDEO_FORMAT settled = extra.format;

    // While m_loaded is true the handlers write to the record: adding the first item selects row
    // 0, and for the frame rates that stores a rate of 1. This is why the settled values are put
    // back once both lists are built.
    m_extra.resolution->clear();
    for (int row : limits.resolutions)
        m_extra.resolution->addItem(QString::fromLatin1(resolutionTable[size_t(row)].name));
    m_extra.resolution->setCurrentIndex(limits.resolutionIndex);
    fillFrameRates(m_extra.fps, limits.frameRates);
    m_extra.fps->setCurrentIndex(limits.frameRateIndex);
    extra.format.resolution = settled.resolution;
    extra.format.frameRate = settled.frameRate;

    CRecordBindings::showIndex(m_extra.streamCtrl, old.bitRateControl);
    CRecordBindings::showIndex(m_extra.quality, old.quality - 1);
    CRecordBindings::showIndex(m_extra.iFrameInterval, old.iFrameInterval - kFirstIFrameInterval);
    // Written directly, so that the record keeps the old values even if a list has no row for one
    // of them.
    extra.format.bitRateControl = old.bitRateControl;
    extra.format.quality = old.quality;
    extra.format.iFrameInterval = old.iFrameInterval;
}

// Hiding changes neither selections nor check marks, and store() still writes the extra stream
// from these widgets.
void CEncodeMediaConfig::setExtraStreamVisible(bool visible)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_extra.audio, m_extra.video, m_extra.bitRate, m_extra.fps, m_extra.iFrameInterval,
             m_extra.quality, m_extra.resolution, m_extra.streamCtrl})
        widget->setVisible(visible);
}
