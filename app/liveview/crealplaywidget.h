// The live-view page: a grid for its 64 windows, the tool strip under it and the device tree at
// the right, with what the operator does there turned into library calls for its own windows.
#pragma once

#include "cdropwidget.h"
#include "ilivepage.h"

class CDeviceTreeWidget;
class CDisplayWidget;
class CVToolBtnPanel;

class CRealPlayWidget : public CDropWidget, public ILivePage
{
    Q_OBJECT

public:
    CRealPlayWidget(QWidget* parent, int firstWindow);
    ~CRealPlayWidget() override;

    int windowMode() const override;
    void setWindowMode(int count) override;

    int activeWindow() const { return m_activeWindow; }
    void setActiveWindow(int window);
    int firstWindow() const { return m_firstWindow; }
    int ptzSpeed() const { return m_ptzSpeed; }
    void setPtzSpeed(int speed) { m_ptzSpeed = speed; }

    // The stream to open (0 main, 1 sub) for a request of `requested` under the user's
    // automatic stream setting.
    int selectStream(int requested);

    // Stops the running tour, whichever page runs it: the page that ran it keeps the view it
    // shows, the other pages show their windows again.
    void stopTour();

signals:
    void emitChangeWindowMode(int count);
    void emitMaximizeWindow(bool on);
    void emitUpdateTourStatus(bool running);
    void emitSelectDeviceChannel(long device, int channel);
    void emitGotoFunctionWidget(int page);

public slots:
    void onToggleDeviceTree();
    void onTriggerFunction(int id);
    void onRealPlay(long device, int channel, int stream);
    void onStopRealPlay(long device, int channel);
    void onPlayDevice(long device, int stream);
    void onStopDevice(long device);
    void onRebootDevice(long device);
    void onSynDeviceTime(long device);
    void onTalk(long device);
    void onTalkStartResult(long device, int result);
    void onRemoveGroup(long group);
    void onPlayView(int view);
    void onViewSaved(QString name);
    void onActiveWnd(int index);
    void onStopVideo(int window);
    void onPTZControl(int code, int state);
    void onUpdateRecordStatus(long device, int channel, int window, bool recording);

private:
    void toggleTour();
    void detachTour();
    // Asks whether to go to the tour settings, which have no project yet.
    void offerTourSettings();
    void keepTourView();
    void reopenBoundWindows();

    int m_firstWindow;
    int m_activeWindow;
    int m_ptzSpeed = 5;
    CDisplayWidget* m_display;
    CVToolBtnPanel* m_toolPanel;
    CDeviceTreeWidget* m_deviceTree;
};
