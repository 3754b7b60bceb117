#include "capplifecycle.h"

#include "calarmtipdock.h"
#include "cappexitcodes.h"
#include "capphome.h"
#include "cappname.h"
#include "cappresources.h"
#include "cappsettings.h"
#include "capptranslations.h"
#include "cappversioninfo.h"
#include "ccapturedialog.h"
#include "ccrashhandler.h"
#include "cdesktopinfotipwidget.h"
#include "cdialogfocus.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "citemtexttip.h"
#include "clogindlg.h"
#include "cmaintabbar.h"
#include "cmodelmanager.h"
#include "cpagetable.h"
#include "crealplaywidget.h"
#include "csectionclick.h"
#include "cskinstyle.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "cwindowcloser.h"
#include "cwindowmaximizer.h"
#include "cwizarddlg.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "windowmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSystemTrayIcon>
#include <cstdio>

// The pictures are compiled into this library; registered by a call, so that no linker drops
// them as an object file that nothing calls. Outside any namespace, as the macro needs.
static void registerPictures()
{
    Q_INIT_RESOURCE(ulppictures);
}

namespace {

// How long the close waits for the library to close the live windows and end their recordings.
constexpr int kWindowsCloseMs = 10000;

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

// The login dialog: tried hidden with the remembered values when the settings ask for it, run
// modally when that was not tried or failed.
bool dialogLogin()
{
    CLoginDlg dialog;
    if (CAppSettings::autoLogin() && dialog.onAccept())
        return true;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CAppLifecycle::CAppLifecycle() : m_starter(&startDetached), m_login(&dialogLogin) {}

CAppLifecycle::~CAppLifecycle() = default;

QString CAppLifecycle::instanceLockPath()
{
    return CAppHome::path() + QStringLiteral("/SystemObject.lock");
}

int CAppLifecycle::run()
{
    installCrashHandler(&onAppCrashed);
    const Start start = startUp();
    if (start == Start::OtherCopy)
        return 0;
    const int result = start == Start::Running ? QApplication::exec() : 0;
    shutDown(result);
    return 0;
}

CAppLifecycle::Start CAppLifecycle::startUp()
{
    registerPictures();
    CDialogFocus::install();
    CItemTextTip::install();
    CSectionClick::install();
    m_name = CAppName::fromFilePath(QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationName(m_name);
    loadTranslations();
    if (!takeInstanceLock()) {
        QMessageBox::information(nullptr, QString(),
                                 QStringLiteral("%1 %2").arg(m_name, tr("is runnig")));
        return Start::OtherCopy;
    }
    QCoreApplication::addLibraryPath(CAppHome::path() + QStringLiteral("/plugins"));
    loadSkin();
    QApplication::setWindowIcon(QIcon(skinPath() + QStringLiteral("/icons/ulp.png")));
    applySkinToApplication();
    reportMissingFiles();

    // The tip box takes the program core's tips from here on.
    FancyMessageBox::instance();
    CPageTable::install();
    // The models create the gateway, which starts the library.
    CModelManager::instance();
    // The library may have put its own fatal-signal handlers in place.
    lockExceptionFilter();

    m_loggedIn = m_login && m_login();
    if (!m_loggedIn)
        return Start::NotLoggedIn;
    QApplication::setQuitOnLastWindowClosed(true);
    m_trayMenu = std::make_unique<QMenu>();
    QObject::connect(m_trayMenu->addAction(tr("Quit")), &QAction::triggered, qApp,
                     &QApplication::closeAllWindows);
    m_tray = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
    m_tray->setContextMenu(m_trayMenu.get());
    CFuncWidgetManager::instance()->setCaptureDialog(std::make_unique<CCaptureDialog>());
    showMainWindow();
    showAlarmTip();
    restoreLastSession();
    offerWizard();
    return Start::Running;
}

void CAppLifecycle::shutDown(int loopResult)
{
    if (m_loggedIn) {
        // A tour still running stops on the view it shows, which the live-window file keeps.
        stopTour();
        // The close buttons recorded the live pages of the windows they closed; the pages of
        // windows that went another way (the tray, a restart, the frame) are recorded here, as
        // the operator left them: nothing closing the windows does may change them.
        CMainTabBar::recordLivePages(true);
        // While the log and the library still take what the windows' ends write, before the
        // main window's logout row.
        CWindowCloser::closeAll(kWindowsCloseMs);
        delete m_alarmTip.data();
        m_mainWindow.reset();
        m_trayMenu.reset();
        m_tray.reset();
        saveLastSession();
    }
    // After the main window's logout row, and while the gateway still answers the writer.
    CSqlLogManager::shutdown();
    CAppVersionInfo::stopChecker();
    CGlobalLogic::destroyInstance();
    CAppSettings::save();
    CFuncWidgetManager::destroyInstance();
    // After the library is down: it may still have been filling a channel-name request.
    CModelManager::destroyInstance();
    if (loopResult == kRestartExitCode) {
        // The new copy must find the lock free.
        m_lock.reset();
        m_starter(QCoreApplication::applicationFilePath(), {});
    }
    m_lock.reset();
}

bool CAppLifecycle::takeInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(instanceLockPath());
    // A lock whose owner is gone is taken over at once; a live owner's lock is never stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

void CAppLifecycle::loadTranslations()
{
    m_translations = std::make_unique<CAppTranslations>(CAppSettings::language());
}

void CAppLifecycle::applySkinToApplication()
{
    CSkinStyle::applyToApplication();
}

// Without its files the program would show blank pictures and keep silent about it.
void CAppLifecycle::reportMissingFiles()
{
    const QStringList missing = CAppResources::missing();
    if (missing.isEmpty())
        return;
    const QString text =
        tr("The program's files %1 are missing from %2: pictures, sounds or translations will be "
           "missing.")
            .arg(missing.join(QStringLiteral(", ")), QCoreApplication::applicationDirPath());
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox::warning(nullptr, m_name, text);
}

void CAppLifecycle::showMainWindow()
{
    m_mainWindow = std::make_unique<CULPMainWidget>(
        nullptr, CAppSettings::hasFrame() ? Qt::WindowFlags() : Qt::FramelessWindowHint);
    m_tray->show();
    CGlobalLogic::instance()->loadDeviceList();
    CGlobalLogic::instance()->loadViewProjects();
    m_mainWindow->setWindowTitle(m_name);
    m_mainWindow->setMinimumSize(CAppSettings::minimizeSize());
    const QSize size = CAppSettings::windowSize();
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    m_mainWindow->setGeometry(desktop.x() + (desktop.width() - size.width()) / 2,
                              desktop.y() + (desktop.height() - size.height()) / 2, size.width(),
                              size.height());
    switch (CAppSettings::windowStatus()) {
    case 2:
        CWindowMaximizer::of(m_mainWindow.get())->maximize();
        break;
    case 1:
        minimizeWindow(m_mainWindow.get());
        break;
    default:
        m_mainWindow->show();
    }
}

void CAppLifecycle::showAlarmTip()
{
    auto* tip = qobject_cast<CDesktopInfoTipWidget*>(
        CFuncWidgetManager::instance()->getFuncWidget(CFuncWidgetManager::DesktopTipPage));
    if (!tip)
        return;
    m_alarmTip = tip;
    QObject::connect(tip, &CDesktopInfoTipWidget::showFunction, m_mainWindow.get(),
                     &CULPMainWidget::onSelectedFuction);
    QObject::connect(CModelManager::instance(), &CModelManager::updateUnprocessedAlarmNum, tip,
                     &CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum);
    CAlarmTipDock::install(tip, m_mainWindow.get());
    tip->show();
}

void CAppLifecycle::restoreLastSession()
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    m_userDirectory = CAppSettings::userDirectory(QString::fromLocal8Bit(user.Name));
    if (m_userDirectory.isEmpty())
        return;
    const QSettings settings(m_userDirectory + QStringLiteral("/config.ini"), QSettings::IniFormat);
    if (settings.value(QStringLiteral("Monitor/ResumePreview"), false).toBool()) {
        CGlobalData::instance()->setResumePreview(true);
        loadPreviewSession(m_userDirectory, m_mainWindow.get());
    }
    CGlobalLogic::instance()->enableAutoModDeviceIP(
        settings.value(QStringLiteral("System/automodifyip"), false).toBool());
}

void CAppLifecycle::saveLastSession()
{
    if (m_userDirectory.isEmpty())
        return;
    // Read again: a change made during the run decides.
    const QSettings settings(m_userDirectory + QStringLiteral("/config.ini"), QSettings::IniFormat);
    if (settings.value(QStringLiteral("Monitor/ResumePreview"), false).toBool())
        savePreviewSession(m_userDirectory);
}

void CAppLifecycle::stopTour()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    if (!gateway->isTouring())
        return;
    if (auto* page = qobject_cast<CRealPlayWidget*>(gateway->tourWidget.load()))
        page->stopTour();
    else
        gateway->stopTour();
}

void CAppLifecycle::offerWizard()
{
    if (!CWizardDlg::isOffered())
        return;
    auto* wizard = new CWizardDlg(m_mainWindow.get());
    QObject::connect(wizard, &CWizardDlg::sig_action, m_mainWindow.get(),
                     &CULPMainWidget::onSelectedFuction);
    wizard->show();
}
