/*
 * Runs a panel's title buttons against m_window; with no window set, closing only emits closed()
 * and the other buttons do nothing. Maximising stores the window's geometry for the next toggle to
 * restore, and setSkinPath must come first because both button pictures are looked up under the
 * folder it keeps.
 */
#include "cdialogtitle.h"

#include "windowmanager.h"

#include <QScreen>
#include <QToolButton>

CDialogTitle::CDialogTitle(QWidget* parent) : CTitleBar(parent)
{
    m_minButton->hide();
}

void CDialogTitle::setSkinPath(const QString& directory)
{
    m_skinPath = directory;
    CTitleBar::setSkinPath(directory);
    setTitleAlignment(Qt::AlignCenter);
}

void CDialogTitle::onClose()
{
    if (m_window)
        m_window->hide();
    emit closed();
}

void CDialogTitle::onMaxNormal(bool)
{
    if (!m_window)
        return;
    if (m_maximized) {
        m_window->setGeometry(m_normalGeometry);
        showMaximized(false, m_skinPath + QLatin1String("/icon/sys_max.png"));
    } else {
        // Read before the resize below: afterwards geometry() would give the screen's area and the
        // panel's own size would be lost.
        m_normalGeometry = m_window->geometry();
        m_window->setGeometry(m_window->screen()->availableGeometry());
        showMaximized(true, m_skinPath + QLatin1String("/icon/sys_normal.png"));
    }
}

void CDialogTitle::onMinimal()
{
    if (m_window)
        minimizeWindow(m_window);
}
