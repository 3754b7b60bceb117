// The "Overlay" function: what the device draws into one channel's video (its title, the time
// stamp, their transparency, the status marks, anti-shake and up to four privacy masks) placed
// by dragging over a picture captured from the channel, and the channel's name. A save also
// stores the title, as shown, as a one-bit bitmap for the device.
#pragma once

#include "cpicturecoordinate.h"
#include "crecordpage.h"
#include "morrow.h"

#include <QRect>
#include <array>
#include <vector>

class COverplayOSDWidget;
class CRegionalCoverageWidget;
class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

class COutputModeConfig : public CRecordPage<OUTPUT_MODE_GENERAL_INFO>
{
    Q_OBJECT

public:
    // Names longer than this many characters are refused.
    static constexpr int kLongestName = 42;

    explicit COutputModeConfig(QWidget* parent = nullptr);

    // Where the picture lies, in the page's coordinates.
    QRect pictureRect() const;
    COverplayOSDWidget* titleItem() const { return m_titleItem; }
    COverplayOSDWidget* timeItem() const { return m_timeItem; }
    // Mask i (0 to 3), null until the first record.
    CRegionalCoverageWidget* mask(int i) const { return m_masks[size_t(i)]; }
    int channelIndex() const { return m_channel; }

    // One bit per pixel, set for exactly black opaque ones: rows unpadded, each row left to
    // right, the most significant bit first.
    static std::vector<uint8_t> blackPixelBits(const QImage& image);

signals:
    void returnToMainPanel();
    void capture();

public slots:
    void onSliderValueChanged(int value);
    void onAddReginMask();
    void onUpdateCapturePic(QString path);
    void onReginMaskStateChanged(int state);
    void onChannelStateChanegd(int state);
    void onTimeStateChanged(int state);
    void onChannelNameChanged(int oldPosition, int newPosition);
    void onDeviceChanged(long device, int channel);
    void onCancel();
    void onOK();
    void onApply();

protected:
    void showEvent(QShowEvent* event) override;
    void load(const OUTPUT_MODE_GENERAL_INFO& record) override;
    QList<QWidget*> shownValues() const override;
    void store(OUTPUT_MODE_GENERAL_INFO& record) override;
    bool holdsEntry() override;

private:
    void buildForm();
    // Whether the page's channel has a block in the record; the tip says so when not.
    bool channelInRecord(bool save) const;
    COverplayOSDWidget*& item(int kind);
    QCheckBox* itemBox(int kind) const;
    OverlayArea& itemArea(OverlayChannel& block, int kind) const;
    void updateOsdItem(int kind);
    void placeMasks();
    void readPlaces();
    void storeOsdPosition(int kind);
    void storeMasks();
    void renderTitleBitmap();
    OverlayChannel& block();

    QWidget* m_form;
    QLabel* m_picture;
    QLineEdit* m_name;
    QCheckBox* m_showTitle;
    QCheckBox* m_showTime;
    QSlider* m_transparency;
    QLabel* m_transparencyValue;
    QCheckBox* m_recordStatus;
    QCheckBox* m_alarmStatus;
    QCheckBox* m_antiShake;
    QCheckBox* m_maskOverlay;
    QToolButton* m_addMask;
    std::array<CRegionalCoverageWidget*, 4> m_masks{};
    // An item's left and top, a mask's left, top, right and bottom, as read and shown.
    using Place = std::array<CPictureCoordinate, 2>;
    using Edges = std::array<CPictureCoordinate, 4>;
    std::array<Place, 2> m_itemPlaces;
    std::array<Edges, 4> m_maskEdges;
    COverplayOSDWidget* m_titleItem = nullptr;
    COverplayOSDWidget* m_timeItem = nullptr;
    QString m_acceptedName;
    int m_channel = 0;
    std::vector<uint8_t> m_bitmap;
};
