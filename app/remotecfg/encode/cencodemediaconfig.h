// The encode page ("Media" tab of "Encode Config"): the bound channel's main and extra stream,
// the bit-rate lists the library offers for them, and the extra stream kept within the device's
// encoding capacity when the main resolution changes.
#pragma once

#include "crecordpage.h"
#include "encodebudget.h"
#include "morrow.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;

class CEncodeMediaConfig : public CRecordPage<ENCODE_CONFIG_INFO>
{
    Q_OBJECT

public:
    explicit CEncodeMediaConfig(QWidget* parent = nullptr);
    ~CEncodeMediaConfig() override;

signals:
    void getCodeStearmValue(char* record, int channel, int stream, int* list);
    void getCodeStreamValueByFrameChanged(char* record, int channel, char* format, int stream,
                                          int* list);

public slots:
    void onUpdateQualifiedRate(int stream, char* list);
    void onUpdateEncodeBitRateValue(int stream, char* list, int value);

    void onChangeCurrentIndexResolutionMain(int index);
    void onChangeCurrentIndexQualityMain(int index);
    void onChangeCurrentIndexFPSMain(int index);
    void onChangeCurrentIndexStreamCtrlMain(int index);
    void onChangeCurrentIndexResolutionExtra(int index);
    void onChangeCurrentIndexQualityExtra(int index);
    void onChangeCurrentIndexFPSExtra(int index);
    void onChangeCurrentIndexStreamCtrlExtra(int index);
    void onExtraVideoCheckStateChanged(int state);

protected:
    void showEvent(QShowEvent* event) override;
    void load(const ENCODE_CONFIG_INFO& record) override;
    void store(ENCODE_CONFIG_INFO& record) override;
    // Refused, with its tip, for a bound channel past the record's entries.
    bool holdsEntry() override;

private:
    // One stream's column of the form.
    struct StreamWidgets
    {
        QComboBox* compression;
        QComboBox* resolution;
        QComboBox* quality;
        QComboBox* fps;
        QComboBox* streamCtrl;
        QComboBox* bitRate;
        QComboBox* iFrameInterval;
        QCheckBox* video;
        QCheckBox* audio;
    };

    static bool validChannel(int channel);
    EncodeStream& stream(int which);
    const StreamWidgets& widgets(int which) const;
    void loadStream(int which, const int32_t (&compressions)[MORROW_COMPRESSIONS],
                    const int32_t (&resolutions)[MORROW_RESOLUTIONS], int32_t maxFrameRate);
    void loadProfile(const ENCODE_CONFIG_INFO& record);
    // CBR offers the bit-rate list, VBR the quality list.
    void enableForStreamControl(int which, int index);
    // The table row of list position n among the rows the stream offers; -1 when none.
    int offeredRow(int which, int n) const;
    void changeResolution(int which, int index);
    void changeQuality(int which, int index);
    void changeFrameRate(int which, int index);
    void changeStreamControl(int which, int index);
    void requestBitRates(int which);
    void requestBitRatesByFrame(int which);

    void fillBitRateList(int which, const char* list, int target);
    void showBitRates(int which, const BitRateChoice& choice);
    void updateExtraStreamLimits();
    void setExtraStreamVisible(bool visible);

    StreamWidgets m_main;
    StreamWidgets m_extra;
    QComboBox* m_profile;
    QLabel* m_profileLabel;

    int32_t m_channel = 0;
    // The channel's entry as last loaded or saved: the "previous" format of frame-rate requests.
    std::unique_ptr<EncodeChannel> m_committedChannel;
    bool m_loaded = false;
    bool m_profileShown = false;
    bool m_extraRecalcPending = false;
    bool m_savedExtraAudio = false;
    // Handed with each request; nothing fills it.
    std::array<int32_t, 32> m_scratch{};
};
