/*
 * Wraps one QSubWidget surface in a frame with a title strip and turns its mouse events into
 * signals that carry the surface's render handle. The surface has to exist first, since both the
 * strip and the handle come from it; the cell is then hooked to whatever matching members its
 * parent has. Title, text and reset requests come in as the cell's own signals and are handled in
 * its own slots.
 */
#include "cvideowidget.h"

#include "qsubwidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Connects only what the receiver has, so that a cell also lives in a plain parent.
void connectIfPresent(QObject* sender, const char* signal, QObject* receiver, const char* member)
{
    // SIGNAL and SLOT put one marker character before the signature; skipping it gives the name
    // that indexOfMethod looks up, and it finds signals as well as slots.
    const QByteArray name = QMetaObject::normalizedSignature(member + 1);
    if (receiver->metaObject()->indexOfMethod(name.constData()) >= 0)
        QObject::connect(sender, signal, receiver, member);
}

} // namespace

CVideoWidget::CVideoWidget(QWidget* parent, int index, int style)
    : QFrame(parent), m_mainLayout(new QVBoxLayout(this)), m_surfaceLayout(new QVBoxLayout),
      m_index(index), m_surface(new QSubWidget(this, index))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName(QStringLiteral("CVideoWidget"));
    m_mainLayout->setSpacing(1);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    QWidget* strip = toolStrip();
    strip->installEventFilter(this);
    if (style > 5) {
        strip->setAttribute(Qt::WA_TranslucentBackground);
        strip->setWindowOpacity(0.5);
    }
    m_stripLayout = new QHBoxLayout(strip);
    m_stripLayout->setSpacing(10);
    m_stripLayout->setContentsMargins(6, 0, 6, 0);
    m_title = new QLabel(strip);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:white;background:rgba(0,0,0,0)}"));
    m_stripLayout->addWidget(m_title);

    m_surfaceLayout->setContentsMargins(1, 1, 1, 1);
    m_surfaceLayout->addWidget(m_surface);
    m_mainLayout->addLayout(m_surfaceLayout);
    m_handle = m_surface->renderHandle();

    connect(m_surface, &QSubWidget::action, this, &CVideoWidget::slot_onMousePress);
    connect(m_surface, &QSubWidget::sig_rightBtnClick, this, &CVideoWidget::slot_OnMouseRightClick);
    connect(m_surface, &QSubWidget::DoubleClickVideoWidget, this,
            &CVideoWidget::slot_dbVideoWidget);
    // These are automatic connections, so a signal emitted from another thread is queued and
    // handled in the widget's own thread.
    connect(this, &CVideoWidget::sig_setBtnCheck, this, &CVideoWidget::slot_setBtnCheck);
    connect(this, &CVideoWidget::sig_resetWnd, this, &CVideoWidget::slot_resetWnd);
    connect(this, &CVideoWidget::sig_wndMesInfo, this, &CVideoWidget::slot_wndMesInfo);
    if (parent)
        connectContainer(parent);
}

void CVideoWidget::connectContainer(QObject* container)
{
    connectIfPresent(this, SIGNAL(sig_activWnd(void*)), container, SLOT(slot_setActiveWnd(void*)));
    connectIfPresent(this, SIGNAL(sig_OnMouseRightBtnClick(void*)), container,
                     SLOT(slot_OnRightMouseClick(void*)));
    connectIfPresent(this, SIGNAL(sig_OnBtnClick(void*, Btn_Type_EX)), container,
                     SLOT(slot_OnWndBtnClicked(void*, Btn_Type_EX)));
    connectIfPresent(this, SIGNAL(sig_dbWndclick(void*)), container, SLOT(slot_dbWndClick(void*)));
    // The surface's two region signals are joined to signals of the container, so they pass
    // through it without a slot.
    connectIfPresent(m_surface, SIGNAL(sig_RectanglePoint(void*, QPoint, QPoint)), container,
                     SIGNAL(sig_RectanglePoint(void*, QPoint, QPoint)));
    connectIfPresent(m_surface, SIGNAL(sig_selectRegion(void*, QPoint, QPoint, int, int)),
                     container, SIGNAL(sig_SelectRegion(void*, QPoint, QPoint, int, int)));
}

QWidget* CVideoWidget::toolStrip() const
{
    return m_surface->toolStrip();
}

// Zoom is offered only while a picture plays. The check marks show the present state, and the
// numbers 2 and 3 let the receiver tell the entries apart whatever their translated text.
void CVideoWidget::fillContextMenu(QMenu* menu, bool audioEntry) const
{
    const auto add = [menu](const QString& text, bool checked, int data) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        action->setData(data);
    };
    if (m_surface->isPlaying())
        add(tr("Digital Zoom"), m_surface->mouseMode() == QSubWidget::ZoomSelection, 2);
    if (audioEntry)
        add(tr("Audio"), m_sound, 3);
}

void CVideoWidget::setActive(bool active, bool)
{
    if (active == m_active)
        return;
    m_active = active;
    m_surface->setActive(active);
    // Only the frame changes colour, so just a 2-pixel rim is repainted: for a 200 by 100 cell,
    // all but the inner 196 by 96.
    const QRect all = rect();
    update(QRegion(all).subtracted(QRegion(all.adjusted(2, 2, -2, -2))));
}

void CVideoWidget::setSurfaceAcceptDrops(bool on)
{
    m_surface->setAcceptDrops(on);
}

void CVideoWidget::installSurfaceEventFilter(QObject* filter)
{
    m_surface->installEventFilter(filter);
}

void CVideoWidget::setTitleText(const QString& text)
{
    m_title->setText(text);
}

void CVideoWidget::slot_setBtnCheck(Btn_Type_EX, bool) {}

void CVideoWidget::slot_resetWnd()
{
    // Ends a zoom selection too, so the next video in this window does not start in it.
    m_surface->setMouseMode(QSubWidget::NoMouseMode);
    m_surface->update();
    m_title->clear();
}

void CVideoWidget::slot_wndMesInfo(WndMessage_type type, int, QString text)
{
    if (type == WndMes_Title) {
        m_title->setText(text);
    } else if (type == WndMes_Text) {
        m_surface->setText(text);
        m_surface->update();
    }
}

void CVideoWidget::slot_onMousePress(QSubWidget*)
{
    emit sig_activWnd(m_handle);
}

void CVideoWidget::slot_OnMouseRightClick()
{
    // Activation goes first, so the container can already have this window active when it handles
    // the right click.
    emit sig_activWnd(m_handle);
    emit sig_OnMouseRightBtnClick(m_handle);
}

void CVideoWidget::slot_dbVideoWidget()
{
    emit sig_dbWndclick(m_handle);
}

void CVideoWidget::slot_OnChangeProtortion(int mode)
{
    emit sig_ChangeProtortion(m_handle, mode);
}

void CVideoWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_active ? QColor(255, 255, 255) : QColor(60, 60, 60));
    // A one-pixel outline reaches one past the rectangle's width and height; without the -1 the
    // right and bottom sides would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CVideoWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QWidget* strip = toolStrip();
    // The strip is 4 pixels narrower than the cell, and the lower limit of 0 keeps a cell under 4
    // pixels wide from asking for a negative width.
    strip->setFixedSize(qMax(0, width() - 4), strip->height());
}

// Qt takes the native windows of a closed top-level window down, and marks the surfaces of the
// cells not shown then hidden. Such a cell shown later lays out before Qt shows its surface again,
// passing over it as hidden: the surface would keep its first size and cover only a corner of the
// cell, which takes no click elsewhere. The layout places it again once it is shown.
void CVideoWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A layout that counts as up to date is not laid out again by activate, so it has to be
    // invalidated first.
    m_mainLayout->invalidate();
    m_mainLayout->activate();
}

void CVideoWidget::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The strip goes with the cell, and showEvent does not bring it back.
    toolStrip()->hide();
}
