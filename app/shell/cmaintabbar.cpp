#include "cmaintabbar.h"

#include "cfuncwidgetmanager.h"
#include "cmaintab.h"
#include "skin.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

namespace {
constexpr int kHeight = 70;
constexpr int kTopMargin = 5;
// Room for the title bar's own buttons, which it places itself.
constexpr int kRightMargin = 90;
constexpr int kSystemIconSize = 18;

// Layout positions: the logo, then Home, then the closable tabs.
constexpr int kHomePosition = 1;
constexpr int kClosablePosition = 2;

QFrame* makeLogo(QWidget* parent)
{
    auto* logo = new QFrame(parent);
    const QPixmap picture(skinPath() + QStringLiteral("/logos/logo_top_main.png"));
    if (picture.isNull())
        return logo;
    logo->setFixedSize(picture.size());
    QPalette palette = logo->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    logo->setPalette(palette);
    logo->setAutoFillBackground(true);
    logo->setMask(picture.mask());
    return logo;
}
} // namespace

CMainTabBar::CMainTabBar(QWidget* parent)
    : CTitleBar(parent), m_layout(new QHBoxLayout(this)), m_buttons(new QButtonGroup(this))
{
    setSkinPath(skinPath());
    setObjectName(QStringLiteral("MainTabBar"));
    setTitle(QString());
    setFixedHeight(kHeight);

    m_layout->setContentsMargins(0, kTopMargin, kRightMargin, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(makeLogo(this));
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->addWidget(spacer);

    for (QToolButton* button : {m_minButton, m_maxButton, m_closeButton}) {
        button->setIconSize(QSize(kSystemIconSize, kSystemIconSize));
        button->raise();
    }

    m_buttons->setExclusive(true);
    connect(m_buttons, &QButtonGroup::idClicked, this, &CMainTabBar::selectedFunction);
}

QList<int> CMainTabBar::tabIds() const
{
    QList<int> ids;
    for (const CMainTab* tab : m_visible)
        ids.append(tab->info().id);
    return ids;
}

int CMainTabBar::currentId() const
{
    QAbstractButton* checked = m_buttons->checkedButton();
    return checked ? m_buttons->id(checked) : -1;
}

int CMainTabBar::addTab(const QString& title, const QIcon& icon, bool closable, QWidget* page,
                        int id)
{
    if (id < 0 || !m_tabs.contains(id)) {
        auto* tab = new CMainTab(this);
        connect(tab, &CMainTab::dropWidget, this, &CMainTabBar::dropWidget);
        m_buttons->addButton(tab->tabButton(), id);
        id = m_buttons->id(tab->tabButton());
        tab->setInfo({id, title, icon, closable, page});
        tab->show();
        m_tabs.insert(id, tab);
        m_layout->insertWidget(closable ? kClosablePosition : kHomePosition, tab);
        // After Home, when there is one.
        m_visible.insert(closable ? qMin(1, int(m_visible.size())) : 0, tab);
        connect(tab, &CMainTab::closed, this, &CMainTabBar::onClosed);
    }
    setCurrentIndex(id);
    return id;
}

void CMainTabBar::setCurrentIndex(int id)
{
    if (CMainTab* tab = m_tabs.value(id))
        tab->tabButton()->setChecked(true);
}

void CMainTabBar::closeTab(int id)
{
    CFuncWidgetManager::instance()->closeMonitorPage(id);
    // The tab object stays: a drag that started on it may still be running.
    CMainTab* tab = m_tabs.take(id);
    if (!tab)
        return;
    tab->hide();
    m_visible.removeOne(tab);
    if (m_tabs.isEmpty()) {
        emit tabIsEmpty();
    } else if (!m_visible.isEmpty()) {
        const int first = m_visible.first()->info().id;
        setCurrentIndex(first);
        emit selectedFunction(first);
    }
}

void CMainTabBar::onClosed(QToolButton* tabButton)
{
    if (tabButton)
        closeTab(m_buttons->id(tabButton));
}

void CMainTabBar::onMinimal()
{
    if (m_window)
        m_window->showMinimized();
}

void CMainTabBar::onMaxNormal(bool)
{
    if (!m_window)
        return;
    if (m_maximized) {
        m_window->showNormal();
        m_maxButton->setIcon(QIcon(skinPath() + QStringLiteral("/buttons/sys_max.png")));
    } else {
        m_window->showMaximized();
        m_maxButton->setIcon(QIcon(skinPath() + QStringLiteral("/buttons/sys_normal.png")));
    }
    m_maximized = !m_maximized;
    m_maxButton->setChecked(m_maximized);
}

void CMainTabBar::onClose()
{
    for (QAbstractButton* button : m_buttons->buttons())
        CFuncWidgetManager::instance()->closeMonitorPage(m_buttons->id(button));
    if (m_window)
        m_window->close();
    close();
}

void CMainTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, skinColor(SkinColorKey::TitleBackBegin));
    gradient.setColorAt(1, skinColor(SkinColorKey::TitleBackEnd));
    painter.fillRect(QRect(1, 1, width() - 2, height()), gradient);
    painter.setOpacity(0.6);
    painter.fillRect(QRect(1, height() - 1, width() - 2, 3), Qt::gray);
}
