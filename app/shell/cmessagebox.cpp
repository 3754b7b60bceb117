/*
 * Shows a modal question as two windows: the dialog itself is a half-transparent black veil over
 * the parent or the screen, and a panel above it carries the icon, text and buttons.
 * showMessageBox builds the box, adds the buttons and calls run, which sizes the text and panel
 * and then waits. The answer is the index of the button in the order added; Escape and closing the
 * panel go through reject and get an index too. Where no compositor can blend the veil, the panel
 * is shown alone and a local event loop takes the place of exec.
 */
#include "cmessagebox.h"

#include "compositor.h"
#include "cscreenplace.h"
#include "skin.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {
// Qt's own catalogue translates the empty first button's "OK" under this context.
constexpr char kButtonContext[] = "QDialogButtonBox";
constexpr int kPanelMinimumWidth = 250;
// These are the values of QMessageBox::Warning and QMessageBox::Question; the constructor casts
// them back.
constexpr int kWarningIcon = 2;
constexpr int kQuestionIcon = 4;

// The style's message-box picture of an icon kind, at the style's message-box icon size.
QPixmap standardIcon(QMessageBox::Icon icon)
{
    static const struct
    {
        QMessageBox::Icon icon;
        QStyle::StandardPixmap picture;
    } pictures[] = {{QMessageBox::Information, QStyle::SP_MessageBoxInformation},
                    {QMessageBox::Warning, QStyle::SP_MessageBoxWarning},
                    {QMessageBox::Critical, QStyle::SP_MessageBoxCritical},
                    {QMessageBox::Question, QStyle::SP_MessageBoxQuestion}};
    QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    for (const auto& entry : pictures) {
        if (entry.icon == icon)
            return style->standardIcon(entry.picture)
                .pixmap(QSize(side, side), qApp->devicePixelRatio());
    }
    // A kind outside the table gives an empty picture, and the box shows without an icon.
    return QPixmap();
}
} // namespace

CMessageBox::CMessageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                         int escapeButton)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_escapeButton(escapeButton)
{
    if (parent) {
        setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
    } else {
        // Without a window to cover, the veil covers the screen the operator works on.
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(screen->geometry());
    }

    // A child by ownership, so it is deleted with the box, but a window of its own, so the veil's
    // opacity does not fade it. It must therefore be shown, moved and hidden separately.
    m_panel = new QFrame(this, Qt::Window | Qt::FramelessWindowHint);
    // Its plate is the skin's, from the style sheet: the texts keep the skin's colour on it.
    m_panel->setObjectName(QStringLiteral("MessageBoxPanel"));
    m_panel->installEventFilter(this);
    m_panel->setMinimumWidth(kPanelMinimumWidth);

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("qt_msgbox_label"));
    // Texts carry names an operator typed or a device sent: markup in them is shown as typed.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setContentsMargins(2, 0, 30, 0);
    m_label->setIndent(9);

    // A text taller than most of the screen scrolls: every line of a long report can be read and
    // the buttons stay on the screen.
    m_textArea = new QScrollArea;
    m_textArea->setObjectName(QStringLiteral("MessageBoxText"));
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setWidgetResizable(true);
    m_textArea->setWidget(m_label);
    // The area fills its widget by default; the text lies on the panel's plate.
    m_label->setAutoFillBackground(false);

    m_iconLabel = new QLabel;
    m_iconLabel->setObjectName(QStringLiteral("msgboxex_icon_label"));
    m_iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_buttonBox = new QDialogButtonBox;
    m_buttonBox->setObjectName(QStringLiteral("msgbox_buttonbox"));
    m_buttonBox->setCenterButtons(true);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &CMessageBox::_q_buttonClicked);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* grid = new QGridLayout;
    grid->addWidget(m_iconLabel, 0, 0, 1, 1, Qt::AlignTop);
    grid->addWidget(m_textArea, 0, 1, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(m_buttonBox, 3, 0, 1, 2);
    // Row 1 is empty and takes the spare height, which keeps the line and buttons at the bottom.
    grid->setRowStretch(1, 100);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    // The widgets made without a parent pass to the panel here; the label already belongs to the
    // scroll area.
    m_panel->setLayout(grid);

    if (!title.isEmpty() || !text.isEmpty()) {
        setWindowTitle(title);
        m_label->setText(text);
    }

    setModal(true);
    setWindowOpacity(0.5);
    m_iconLabel->setPixmap(standardIcon(QMessageBox::Icon(icon)));
}

int CMessageBox::showMessageBox(QWidget* parent, int icon, const QString& title,
                                const QString& text, const QString& button0, const QString& button1,
                                const QString& button2, int /*defaultButton*/, int escapeButton)
{
    // A box whose parent goes away while it runs answers as Escape does.
    QPointer<CMessageBox> box = new CMessageBox(parent, icon, title, text, escapeButton);
    // The first button is added in every case, so there is at least one and escapeResult cannot be
    // negative. Empty ones after it are left out: with button1 empty, button2 gets index 1.
    box->addButton(button0.isEmpty() ? QCoreApplication::translate(kButtonContext, "OK") : button0);
    if (!button1.isEmpty())
        box->addButton(button1);
    if (!button2.isEmpty())
        box->addButton(button2);
    // Read before running, because the box may no longer exist afterwards.
    const int unanswered = box->escapeResult();
    const int result = box->run();
    if (!box)
        return unanswered;
    delete box;
    return result;
}

int CMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                         const QString& button0, const QString& button1, const QString& button2,
                         int defaultButton, int escapeButton)
{
    return showMessageBox(parent, kWarningIcon, title, text, button0, button1, button2,
                          defaultButton, escapeButton);
}

int CMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          const QString& button0, const QString& button1, const QString& button2,
                          int defaultButton, int escapeButton)
{
    return showMessageBox(parent, kQuestionIcon, title, text, button0, button1, button2,
                          defaultButton, escapeButton);
}

void CMessageBox::reject()
{
    m_panel->hide();
    // The base class would answer 0, which here means the first button.
    done(escapeResult());
}

bool CMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_panel);
        painter.setPen(skinColor(SkinColorKey::Border));
        painter.setBrush(m_panel->palette().window());
        // One pixel less each way keeps the outline inside: on a panel 250 px wide it runs from
        // column 0 to column 249.
        painter.drawRoundedRect(m_panel->rect().adjusted(0, 0, -1, -1), 5, 5);
        // True replaces the frame's own painting; the widgets on the panel still paint themselves.
        return true;
    }
    case QEvent::Resize: {
        QBitmap mask(m_panel->size());
        // color0 marks what is cut away and color1 what stays, so only the rounded shape remains
        // of the window.
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(mask.rect()), 6, 6);
        painter.fillPath(path, Qt::color1);
        painter.end();
        m_panel->setMask(mask);
        return false;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    case QEvent::Close:
        // Closing the panel is no answer of its own.
        event->ignore();
        reject();
        return true;
    default:
        return false;
    }
}

void CMessageBox::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void CMessageBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePanel();
}

void CMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing a widget does not show children that are windows, so the panel needs its own call.
    m_panel->show();
    placePanel();
}

void CMessageBox::_q_buttonClicked(QAbstractButton* button)
{
    m_panel->hide();
    done(int(m_buttons.indexOf(button)));
}

void CMessageBox::addButton(const QString& text)
{
    auto* button = new QPushButton(text);
    // With this role the button box reports a plain click and neither accepts nor rejects, which
    // leaves the result to _q_buttonClicked.
    m_buttonBox->addButton(button, QDialogButtonBox::ActionRole);
    m_buttons.append(button);
}

int CMessageBox::escapeResult() const
{
    // An index that names no button falls back to the last one. With two buttons, 0 answers 0,
    // while -1 and 5 both answer 1.
    if (m_escapeButton >= 0 && m_escapeButton < m_buttons.size())
        return m_escapeButton;
    return int(m_buttons.size()) - 1;
}

void CMessageBox::placePanel()
{
    // Positions are global because the panel is a window. A 300 by 200 panel on a 1000 by 600 veil
    // at (100, 50) leaves 700 by 400, so it starts at (450, 250). A panel larger than the veil
    // gives a negative room and still comes out centred.
    const QSize room = size() - m_panel->size();
    // Over the middle of the veil, and wholly on the screen where the window reaches past it.
    const QRect middle(geometry().topLeft() + QPoint(room.width() / 2, room.height() / 2),
                       m_panel->size());
    m_panel->move(CScreenPlace::inside(middle, CScreenPlace::room(geometry())).topLeft());
}

void CMessageBox::fitText()
{
    const QSize text = m_label->sizeHint();
    const QRect room = CScreenPlace::room(geometry());
    // Three fifths of the room: at 1000 px high, a text of 800 px scrolls in an area of 600 px and
    // one of 500 px is shown whole. Without a known room the text keeps its full height.
    const int most = room.isEmpty() ? text.height() : room.height() * 3 / 5;
    const bool scrolls = text.height() > most;
    m_textArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    const int bar = scrolls ? m_textArea->verticalScrollBar()->sizeHint().width() : 0;
    // The bar's width is added to the text's, so that the bar does not cover the ends of the
    // lines.
    m_textArea->setFixedSize(text.width() + bar, std::min(text.height(), most));
}

int CMessageBox::run()
{
    // The text area must have its size first, since adjustSize measures the panel by it.
    fitText();
    m_panel->adjustSize();
    if (compositorRuns())
        return exec();
    // Without a compositor the veil stays hidden and the panel alone is modal.
    QEventLoop loop;
    // finished carries the button's index, which becomes the loop's return value.
    connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    // If the box is destroyed while waiting, quit ends the loop with 0; showMessageBox sees that
    // the box is gone and uses the Escape answer instead.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    m_panel->setWindowModality(Qt::ApplicationModal);
    // The veil gets no show event on this path, so the panel is placed and shown by hand.
    placePanel();
    m_panel->show();
    return loop.exec();
}
