/*
 * The shared part of an account dialog's life runs from takeAccountSet, which copies what the
 * opening needs, through sendOperation, which uses the code kept there, to done, which drops the
 * copy. Results arrive separately and go through showResult. Painting and masking of the frameless
 * window are handed to CTitleBandDialog.
 */
#include "caccountdialog.h"

#include "accountmessages.h"
#include "cconfigpagehost.h"
#include "cfreespotmover.h"
#include "cleastwidth.h"
#include "ctitlebanddialog.h"
#include "cwindowplacement.h"
#include "fancymessagebox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {
// The account dialogs' band ends darker than the other title-band dialogs'.
const QColor kBandEnd(151, 151, 151);
} // namespace

CAccountDialog::CAccountDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    CFreeSpotMover::install(this);
    CWindowPlacement::install(this);
}

CAccountDialog::~CAccountDialog() = default;

void CAccountDialog::takeAccountSet(long device, int channel, int code,
                                    const _USER_MANAGE_INFO& accounts)
{
    m_device = device;
    m_channel = channel;
    m_code = code;
    // The dialog works on its own copy, so the caller's record may change or go away while it is
    // open. A second call replaces the first copy.
    m_accounts = std::make_unique<_USER_MANAGE_INFO>(accounts);
}

// The reference is good until the next takeAccountSet or until the dialog closes, so it should be
// fetched again and not stored.
const _USER_MANAGE_INFO& CAccountDialog::accounts() const
{
    static const _USER_MANAGE_INFO none{};
    return m_accounts ? *m_accounts : none;
}

void CAccountDialog::sendOperation(char* record, int size)
{
    // Without a current page host nothing is sent.
    if (CConfigPageHost* host = CConfigPageHost::current())
        host->onSendOperation(m_code, record, size);
}

bool CAccountDialog::showResult(int operation, int result)
{
    FancyMessageBox::showMessage(AccountMessages::resultText(operation, result));
    return result > 0;
}

void CAccountDialog::placeAtScreenCentre()
{
    // Uses the dialog's present size, so a constructor has to resize first. A 726 by 709 dialog on
    // a 1920 by 1080 screen at the origin goes to (959 - 362, 539 - 354) = (597, 185).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QToolButton* CAccountDialog::commandButton(QWidget* parent, const QString& text, const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setGeometry(place);
    CLeastWidth::apply(button, place.width());
    // The skin styles command buttons by this name.
    button->setObjectName(QStringLiteral("CommonToolButton"));
    return button;
}

void CAccountDialog::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this, kBandEnd);
    QDialog::paintEvent(event);
}

void CAccountDialog::resizeEvent(QResizeEvent* event)
{
    // The mask depends on the window's size, so it is made again at each resize.
    CTitleBandDialog::maskRoundedCorners(this);
    QDialog::resizeEvent(event);
}

void CAccountDialog::done(int result)
{
    // Dropped before QDialog::done, which emits the finished signals: slots connected to them
    // already see the zero set.
    m_accounts.reset();
    QDialog::done(result);
}
