// The "Encode Config" function: the encode page as tab "Media" under Apply, OK and Cancel, and
// the relay of the bit-rate lists between the window and that page.
#pragma once

#include "cconfigtabcontainer.h"

class CConfigPageBase;

class CEncodeConfig : public CConfigTabContainer
{
    Q_OBJECT

public:
    // media: the encode page, which the container adopts; none leaves the tabs empty.
    explicit CEncodeConfig(QWidget* parent = nullptr, CConfigPageBase* media = nullptr);

signals:
    void updateEncodeBitRateValue(int stream, char* list, int value);
    void updateQualifiedRate(int stream, char* list);
    void getCodeStearmValue(char* record, int channel, int stream, int* list);
    void getCodeStreamValueByFrameChanged(char* record, int channel, char* format, int stream,
                                          int* list);

public slots:
    void onConcel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CConfigPageBase* m_media;
};
