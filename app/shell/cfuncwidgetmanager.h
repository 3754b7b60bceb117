// The page factory: turns a page id into the one page of that function, built on first demand,
// keeps which of the four live-view pages are in use, answers the logged-in user's rights and
// shows each captured picture for the operator to keep or drop.
#pragma once

#include "icapturedialog.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <memory>

class CFuncWidgetManager : public QObject
{
    Q_OBJECT

public:
    // The page ids; the "Monitor" button's id needs a right but is never a page.
    enum PageId
    {
        MonitorButton = 1,
        FirstLivePage = 2, // and the three ids after it
        DeviceManagerPage = 6,
        PlaybackPage = 7,
        RecordSettingsPage = 8,
        LogPage = 9,
        TourPage = 10,
        SystemSettingsPage = 11,
        AlarmListPage = 12,
        DeviceConfigPage = 13,
        AlarmConfigPage = 14,
        UserPage = 15,
        EMapPage = 16,
        DesktopTipPage = 33,
        BackupPage = 34,
    };
    static constexpr int kLivePages = 4;

    // Builds a page with no parent; windowBase is the first window number of a page with video
    // windows and 0 for the others.
    using PageConstructor = QWidget* (*)(int windowBase);

    // A page whose constructor takes its parent.
    template <class Page> static QWidget* construct(int) { return new Page(nullptr); }
    // A page whose constructor takes its parent and its first window number.
    template <class Page> static QWidget* constructWithWindows(int windowBase)
    {
        return new Page(nullptr, windowBase);
    }

    struct PageConstructorEntry
    {
        int id;
        PageConstructor construct;
    };
    // Which class builds which page: the program's table, handed in by its start-up (the
    // factory knows no page class). Every factory made from then on starts from it.
    static void setProgramPages(std::initializer_list<PageConstructorEntry> pages);

    static CFuncWidgetManager* instance();
    static void destroyInstance();

    // The page of an id, built on first demand; null for an id without a page.
    QWidget* getFuncWidget(int id);
    // Whether an id has a page in this build, built or not.
    bool hasPage(int id) const;
    bool hasPower(int id);
    // For the "Monitor" button's id, the first live-view slot not in use, now taken; else -1.
    int takeFreeMonitorPage(int id);
    bool isMonitorPageOpen(int slot) const;
    // Frees the slot of a live-view page id; returns the id.
    int closeMonitorPage(int id);

    // Puts a constructor in place of the table's one (tests plug their own pages in).
    void setPageConstructor(int id, PageConstructor construct);
    // The dialog each captured picture is shown in, owned from now on. Until one is set every
    // picture is kept.
    void setCaptureDialog(std::unique_ptr<ICaptureDialog> dialog);

public slots:
    void onPictureCaptured(long device, int channel, int window, QString path);

private:
    struct Capture
    {
        long device;
        int channel;
        int window;
        QString path;
    };

    CFuncWidgetManager();
    ~CFuncWidgetManager() override;

    QWidget* page(int id);

    QHash<int, PageConstructor> m_constructors;
    QHash<int, QPointer<QWidget>> m_pages;
    bool m_monitorOpen[kLivePages] = {};
    std::unique_ptr<ICaptureDialog> m_captureDialog;
    QQueue<Capture> m_captures;
    bool m_showingCapture = false;
};
