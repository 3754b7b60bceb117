#include "cwindowmaximizer.h"

#include "windowmanager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

CWindowMaximizer::CWindowMaximizer(QWidget* window) : QObject(window), m_window(window)
{
    m_window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CWindowMaximizer::~CWindowMaximizer()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

CWindowMaximizer* CWindowMaximizer::of(QWidget* window)
{
    if (auto* existing =
            window->findChild<CWindowMaximizer*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CWindowMaximizer(window);
}

bool CWindowMaximizer::isMaximized() const
{
    return m_byHand || m_window->isMaximized();
}

void CWindowMaximizer::maximize()
{
    if (isMaximized())
        return;
    if (windowManagerRuns()) {
        m_window->showMaximized();
        return;
    }
    // Qt would keep its maximised state only until the geometry changes, so the state is kept
    // here instead.
    m_normalGeometry = m_window->geometry();
    fillScreen();
    m_window->show();
    m_byHand = true;
    emit maximizedChanged(true);
}

void CWindowMaximizer::fillScreen()
{
    QScreen* screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(screen->availableGeometry());
}

// A manager that goes gives the window its normal geometry back, and may clear the maximised
// state it kept before the take-over runs: what counts is whether the window was maximised when
// the manager let it go.
void CWindowMaximizer::takeOverFromManager(bool wasMaximized)
{
    if (m_byHand || !m_window->isVisible() || !wasMaximized)
        return;
    m_normalGeometry = m_window->normalGeometry();
    m_byHand = true;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    fillScreen();
    emit maximizedChanged(true);
}

// Qt changes a widget's geometry at once when the program sets it, but the geometry it last heard
// from the server only when the server's notice comes, and it drops a notice that a newer one
// follows. A restore by hand under a manager that the manager's maximise overtakes then ends on
// the geometry Qt last heard: Qt sees no change and the widget keeps the normal geometry while
// the window fills the screen. So under a manager the window is only moved through the server,
// the manager told its normal geometry first, then asked to maximise it.
void CWindowMaximizer::handOverToManager()
{
    if (!m_byHand || !m_window->isVisible())
        return;
    m_byHand = false;
    requestGeometry(m_window, m_normalGeometry);
    m_window->showMaximized();
}

void CWindowMaximizer::restore()
{
    if (!m_byHand) {
        m_window->showNormal();
        return;
    }
    m_byHand = false;
    m_window->setGeometry(m_normalGeometry);
    emit maximizedChanged(false);
}

bool CWindowMaximizer::eventFilter(QObject* watched, QEvent* event)
{
    // Told after every change, not only when Qt's old state differs: the server's and the
    // program's changes cross while a manager comes or goes, and a missed one left the button
    // saying the opposite of the window.
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        emit maximizedChanged(isMaximized());
    return false;
}

// A manager lets a window go by putting it back on the root, and takes it in by putting it into
// a frame.
bool CWindowMaximizer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // After Qt has taken the geometry the manager gave back, or the frame.
    switch (reparentOf(m_window, eventType, message)) {
    case Reparent::ToRoot:
        QMetaObject::invokeMethod(
            this, [this, was = m_window->isMaximized()] { takeOverFromManager(was); },
            Qt::QueuedConnection);
        break;
    case Reparent::IntoFrame:
        QMetaObject::invokeMethod(this, &CWindowMaximizer::handOverToManager, Qt::QueuedConnection);
        break;
    case Reparent::None:
        break;
    }
    return false;
}
