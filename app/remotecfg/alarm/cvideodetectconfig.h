// The "Video Detect" function: a tab for each kind of video detection the bound device offers
// (motion, camera masking, video loss), rebuilt on every show and, while shown, when the bound
// device's capabilities in effect offer others, under Apply, OK and Cancel.
#pragma once

#include "cconfigtabcontainer.h"

#include <array>

class CVideoDetectConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    explicit CVideoDetectConfig(QWidget* parent = nullptr);

signals:
    void catchPicture();
    void updateCapturePic(QString path);

public slots:
    // The bound device's capability record came, or none is known any more.
    void onFunctionsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using Offered = std::array<bool, 3>;
    static Offered offered();
    void rebuildTabs();
    void removePages();

    Offered m_built{};
};
