/*
 * Shows the accounts as a row of cards and keeps that row in step with the account store behind
 * CGlobalLogic. A click on the Add button only asks the gateway for a new account; the card itself
 * is made in onUserAdded(), when the gateway's signal arrives. Removal starts at a card, goes to
 * the store first and changes the row only once the store has agreed. The card count decides
 * whether the Add button is visible.
 */
#include "cuserlistwidget.h"

#include "cgloballogic.h"
#include "cmessagebox.h"
#include "ctipname.h"
#include "cuserinfowidget.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

namespace {

// The row shows at most this many cards before the Add button goes.
constexpr int kCardsWithAdd = 5;
// With the plain "operator" tried first and numbering from 2, at most 254 names are tried.
constexpr int kLastOperatorNumber = 254;
// The low sixteen bits all set; every account made by the Add button starts with this value.
constexpr int kAllRights = 0xFFFF;

} // namespace

CUserListWidget::CUserListWidget(QWidget* parent)
    : QWidget(parent), m_add(new QToolButton(this)), m_filler(new QFrame(this))
{
    auto* group = new QGroupBox(tr("User List"), this);
    group->setObjectName(QStringLiteral("ButtonPanelGroup"));
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(38, 18, 38, 18);
    outer->addWidget(group);

    m_add->setObjectName(QStringLiteral("AddUserButton"));
    m_add->setToolTip(tr("Add"));
    CTipName::apply(m_add);
    m_add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_add->setFixedSize(150, 115);
    m_row = new QHBoxLayout(group);
    m_row->addWidget(m_add);
    // The stretch of 1 lets the filler take the spare width, which keeps the cards and the button
    // at the left.
    m_row->addWidget(m_filler, 1);

    connect(m_add, &QToolButton::clicked, this, &CUserListWidget::onAddUser);
    CGlobalLogic* gateway = CGlobalLogic::instance();
    // Connected before loadUsers(), so that accounts announced during that call already reach the
    // slot.
    connect(gateway, &CGlobalLogic::userAdded, this, &CUserListWidget::onUserAdded);
    gateway->loadUsers();
}

void CUserListWidget::onUserAdded(OVK_UserInfo user)
{
    auto* card = new CUserInfoWidget(this);
    card->setUser(user);
    // The button and the filler are taken out and appended again so that the new card lands before
    // them: card, Add, filler becomes card, card, Add, filler.
    m_row->removeWidget(m_add);
    m_row->removeWidget(m_filler);
    m_row->addWidget(card, 0, Qt::AlignTop);
    m_row->addWidget(m_add, 0, Qt::AlignTop);
    m_row->addWidget(m_filler, 1);
    connect(card, &CUserInfoWidget::removeUser, this, &CUserListWidget::onUserRemoved);
    ++m_cards;
    if (m_cards >= kCardsWithAdd)
        m_add->hide();
}

void CUserListWidget::onAddUser()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    const QString empty;
    // A result above 0 counts as added; any other result moves on to the next name.
    if (gateway->addUser(QStringLiteral("operator"), empty, kAllRights) > 0)
        return;
    for (int number = 2; number <= kLastOperatorNumber; ++number)
        if (gateway->addUser(QStringLiteral("operator%1").arg(number), empty, kAllRights) > 0)
            return;
}

void CUserListWidget::onUserRemoved(long id)
{
    for (int i = 0; i < m_row->count(); ++i) {
        // The Add button and the filler sit in the same layout; the cast gives null for them and
        // they are skipped.
        auto* card = qobject_cast<CUserInfoWidget*>(m_row->itemAt(i)->widget());
        if (!card || card->userInfo().ID != id)
            continue;
        const OVK_UserInfo user = card->userInfo();
        // The length is bounded by the array, so a name that fills it without a terminating zero
        // is still read correctly.
        const QString name =
            QString::fromLocal8Bit(user.Name, qsizetype(strnlen(user.Name, sizeof user.Name)));
        // The store decides first: when it refuses, the card and the count stay as they were.
        if (!CGlobalLogic::instance()->removeUser(name))
            return;
        --m_cards;
        // The card is still emitting removeUser here, so deleting it at this point would destroy
        // it inside its own call. Hidden and out of the layout, it remains a child of this widget.
        m_row->removeWidget(card);
        card->hide();
        if (m_cards < kCardsWithAdd)
            m_add->show();
        tellKeptFiles(name);
        return;
    }
}

// The removal keeps the account's files out of the way of a later account of its name; the
// administrator learns where, and that the device list with its passwords was not kept.
void CUserListWidget::tellKeptFiles(const QString& name)
{
    const std::optional<QString> folder = CGlobalLogic::instance()->removedUserFolder(name);
    if (!folder || folder->isEmpty())
        return;
    // Both values go into one arg() call, so a "%2" inside a user name is not taken for the
    // folder's place.
    CMessageBox::showMessageBox(
        window(), QMessageBox::Information, tr("Prompt"),
        tr("The user \"%1\" is removed. Their recordings, pictures, downloads, logs and "
           "settings are kept in this folder:\n%2\nTheir device list with the device passwords "
           "is not kept.")
            .arg(name, QDir::toNativeSeparators(*folder)),
        QString());
}
