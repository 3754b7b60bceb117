#include "cfileshower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// xdg-open ends with an error when no program opens folders; it is watched, not detached, to
// learn that. It may run as long as the file manager it started.
void openFolder(const QString& path, const CDesktopFileShower::Unshown& unshown)
{
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto fail = [unshown, path] {
        if (unshown)
            unshown(path);
    };
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, fail](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             fail();
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, fail](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         fail();
                         opener->deleteLater();
                     });
    opener->start(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()});
}

} // namespace

CDesktopFileShower::CDesktopFileShower(Unshown unshown) : m_unshown(std::move(unshown)) {}

void CDesktopFileShower::showFile(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(path, m_unshown);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()}
         << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path, unshown = m_unshown](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             openFolder(path, unshown);
                         finished->deleteLater();
                     });
}
