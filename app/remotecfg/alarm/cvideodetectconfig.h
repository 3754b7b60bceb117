// The "Video Detect" function: a tab for each kind of video detection the bound device offers
// (motion, camera masking, video loss), rebuilt on every show, under Apply, OK and Cancel.
#pragma once

#include "cconfigtabcontainer.h"

class CVideoDetectConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    explicit CVideoDetectConfig(QWidget* parent = nullptr);

signals:
    void catchPicture();
    void updateCapturePic(QString path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildTabs();
    void removePages();
};
