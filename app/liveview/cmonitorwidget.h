// A live video window: the tool strip carries the picture proportion box and the Record,
// Snapshot, Audio, PTZ, Video Color and Close buttons, shown while video plays.
#pragma once

#include "cvideowidget.h"

class QComboBox;
class QToolButton;

class CMonitorWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CMonitorWidget(QWidget* parent, int index, int style);

    QComboBox* proportionBox() const { return m_proportion; }
    QToolButton* recordButton() const { return m_record; }
    QToolButton* snapshotButton() const { return m_snapshot; }
    QToolButton* audioButton() const { return m_audio; }
    QToolButton* ptzButton() const { return m_ptz; }
    QToolButton* colorButton() const { return m_color; }
    QToolButton* closeButton() const { return m_close; }

signals:
    void sig_onPtzClicked();

public slots:
    void slot_setBtnCheck(Btn_Type_EX button, bool checked) override;
    void slot_resetWnd() override;
    void slot_onRecordClick();
    void slot_onCaptureClick();
    void slot_onAudioClick();
    void slot_onStopClick();
    void onPtzClick();
    void onColorClick();
    // The shared PTZ panel is shown on true; false leaves it as it is.
    void onShowPtzWidget(bool show);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A strip too narrow for every control shows the ones that fit whole, by their use.
    void fitStrip();
    QToolButton* addButton(const QString& toolTip, const QIcon& icon, bool checkable, bool painted,
                           void (CMonitorWidget::*clicked)());
    void clickedButton(Btn_Type_EX button);

    QComboBox* m_proportion;
    QToolButton* m_record;
    QToolButton* m_snapshot;
    QToolButton* m_audio;
    QToolButton* m_ptz;
    QToolButton* m_color;
    QToolButton* m_close;
};
