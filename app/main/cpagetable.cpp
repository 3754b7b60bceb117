/*
 * Ties page numbers to the functions that construct the pages, and fills the registry of
 * configuration pages. Only function pointers are handed to the page factory, so installing the
 * table builds none of its pages. The factory's table is set on each call, while the configuration
 * pages are registered once per process.
 */
#include "cpagetable.h"

#include "alarmpages.h"
#include "calarmconfigwidget.h"
#include "calarminfowidget.h"
#include "camerapages.h"
#include "cbackupwidget.h"
#include "cdesktopinfotipwidget.h"
#include "cdeviceconfigwidget.h"
#include "cdevicemanagerwidget.h"
#include "cemapwidget.h"
#include "cfuncwidgetmanager.h"
#include "cloginfowidget.h"
#include "cplaybackwidget.h"
#include "crealplaywidget.h"
#include "crecordsettings.h"
#include "csystemconfigwidget.h"
#include "ctourconfigwidget.h"
#include "cusermanagewidget.h"
#include "encodepages.h"
#include "networkpages.h"
#include "storagepages.h"
#include "systempages.h"
#include "userspages.h"

#include <mutex>

namespace {

void registerConfigPages()
{
    // Each function in the list returns a registration by value, and the pages are added in the
    // order written here. The user manager goes in separately, as a tool tab.
    for (const ConfigPageRegistration& page :
         {networkConfigPage(), encodeConfigPage(), cameraParamConfigPage(), ptzConfigPage(),
          systemConfigPage(), versionConfigPage(), toolManagerConfigPage(), overlayConfigPage(),
          abnormalityConfigPage(), videoDetectConfigPage(), alarmInputConfigPage(),
          alarmOutputConfigPage(), diskConfigPage(), recordConfigPage(), snapConfigPage()})
        CConfigPageRegistry::add(page);
    CConfigPageRegistry::addToolTab(userManagerToolTab());
}

} // namespace

void CPageTable::install()
{
    using F = CFuncWidgetManager;
    // The four live pages share one class but need an entry each, under consecutive numbers from
    // FirstLivePage. A page number added to the factory needs its line here too.
    F::setProgramPages({
        {F::FirstLivePage, &F::constructWithWindows<CRealPlayWidget>},
        {F::FirstLivePage + 1, &F::constructWithWindows<CRealPlayWidget>},
        {F::FirstLivePage + 2, &F::constructWithWindows<CRealPlayWidget>},
        {F::FirstLivePage + 3, &F::constructWithWindows<CRealPlayWidget>},
        {F::DeviceManagerPage, &F::construct<CDeviceManagerWidget>},
        {F::PlaybackPage, &F::constructWithWindows<CPlaybackWidget>},
        {F::RecordSettingsPage, &F::construct<CRecordSettings>},
        {F::LogPage, &F::construct<CLogInfoWidget>},
        {F::TourPage, &F::construct<CTourConfigWidget>},
        {F::AlarmListPage, &F::construct<CAlarmInfoWidget>},
        {F::DeviceConfigPage, &F::construct<CDeviceConfigWidget>},
        {F::AlarmConfigPage, &F::construct<CAlarmConfigWidget>},
        {F::DesktopTipPage, &F::construct<CDesktopInfoTipWidget>},
        {F::BackupPage, &F::construct<CBackupWidget>},
        {F::SystemSettingsPage, &F::construct<CSystemConfigWidget>},
        {F::UserPage, &F::construct<CUserManageWidget>},
        {F::EMapPage, &F::construct<CEMapWidget>},
    });
    // The registry refuses a function twice; a test's main installs the table before it runs
    // the program's start-up, which installs it again.
    static std::once_flag configPages;
    // The static flag is shared by the callers of install(), also across threads: a second caller
    // waits until the first registration has finished.
    std::call_once(configPages, &registerConfigPages);
}
