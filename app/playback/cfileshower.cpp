#include "cfileshower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// xdg-open may search the desktop's programs for seconds before it opens the folder or gives up,
// so the operator is told where the file is first; the folder opens behind that when it can.
void showWithoutFileManager(const QString& path, const CDesktopFileShower::Unshown& unshown)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()});
    if (unshown)
        unshown(path);
}

} // namespace

CDesktopFileShower::CDesktopFileShower(Unshown unshown) : m_unshown(std::move(unshown)) {}

void CDesktopFileShower::showFile(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        showWithoutFileManager(path, m_unshown);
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
                         finished->deleteLater();
                         if (finished->isError())
                             showWithoutFileManager(path, unshown);
                     });
}
