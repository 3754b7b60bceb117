/*
 * Shows one account as a card and edits its name, password and rights. m_user is the card's copy
 * of the stored account, so setUser has to run first: showStored fills the fields from it,
 * setEditMode switches between reading and typing, and onOK checks the typed text, sends it
 * through editUser and updates m_user after a success. Rights go another way: onEditUserAuthority
 * emits m_user to the rights dialog, whose setUserInfo signal ends in onSetUserInfo.
 */
#include "cuserinfowidget.h"

#include "cfieldnames.h"
#include "cfirstfield.h"
#include "cgloballogic.h"
#include "clabelledfields.h"
#include "ctextfieldlimit.h"
#include "ctipname.h"
#include "cuserauthoritywidget.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kMaxTypedLength = 32;
// The store's answer to a name another account holds.
constexpr int kNameTaken = -2;

// A user name names the account's data folder: one plain folder name, as the store takes it.
bool namesAFolder(const QString& name)
{
    // These would lead to the parent folder or above it, not to a folder of the account's own.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both kinds of slash are refused on every platform, as are control characters and DEL (0x7f).
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
               c.unicode() == 0x7f;
    });
}

// The search for the terminator stops at 64, so a field filled to its last byte is still read
// within bounds.
QString fieldText(const char (&field)[64])
{
    return QString::fromLocal8Bit(field, qsizetype(strnlen(field, sizeof field)));
}

// The text as its 64-byte record field holds it: cut at a character boundary so that its local
// 8-bit form and the terminator fit.
QString fitted(QString text)
{
    constexpr qsizetype kFieldSize = sizeof(OVK_UserInfo::Name);
    // In a UTF-8 locale, 32 characters of three bytes make 96 bytes; chopping stops at 21
    // characters, which is exactly 63. A surrogate pair goes as a whole, since half of one is no
    // character.
    while (text.toLocal8Bit().size() > kFieldSize - 1)
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    return text;
}

// Zeroing first leaves nothing of a longer old value behind, and copying at most 63 bytes keeps
// the last one as terminator. onOK passes text already fitted, so no character is cut in two here.
void setField(char (&field)[64], const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), sizeof field - 1), field);
}

QLineEdit* cardEdit(bool password, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QToolButton* textButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setText(text);
    return button;
}

} // namespace

CUserInfoWidget::CUserInfoWidget(QWidget* parent)
    : QWidget(parent), m_picture(new QToolButton(this)), m_name(cardEdit(false, this)),
      m_password(cardEdit(true, this)), m_edit(new QToolButton(this)),
      m_confirmLabel(new QLabel(tr("Confirm:"), this)), m_confirm(cardEdit(true, this)),
      m_match(new QLabel(QStringLiteral("√"), this)), m_ok(textButton(tr("OK"), this)),
      m_cancel(textButton(tr("Cancel"), this)), m_remove(new QToolButton(this)),
      m_currentMark(new QToolButton(this)), m_authority(new CUserAuthorityWidget(this))
{
    // The page's row of cards keeps its width: a card grows taller where its labels stand above
    // their fields.
    setFixedWidth(210);
    setMinimumHeight(220);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_picture->setObjectName(QStringLiteral("UserButton"));
    m_picture->setFixedSize(80, 80);
    // setFixedSize has already resized the button, so the icon gets the full 80 by 80.
    m_picture->setIconSize(m_picture->size());
    // The picture, the mark and the cross show no text: their tips say what they are.
    CTipName::apply(m_picture, CUserAuthorityWidget::tr("User Rights"));
    CTipName::apply(m_remove, tr("Delete User"));
    CTipName::apply(m_currentMark, tr("Current User"));

    m_edit->setObjectName(QStringLiteral("EditDeviceButton"));
    m_edit->setIcon(QIcon(skinPath() + QStringLiteral("/icons/edit.png")));
    m_edit->setToolTip(tr("Edit"));
    CTipName::apply(m_edit);
    m_match->setMaximumSize(23, 23);
    m_match->setAlignment(Qt::AlignCenter);

    // The cross and the mark are left out of the layout; resizeEvent places them.
    m_remove->setObjectName(QStringLiteral("TabCloseButton"));
    m_remove->setFixedSize(20, 20);
    m_currentMark->setObjectName(QStringLiteral("ButtonUserTag"));
    m_currentMark->setFixedSize(30, 25);
    m_currentMark->setIcon(QIcon(skinPath() + QStringLiteral("/buttons/checked.png")));
    m_currentMark->setIconSize(QSize(30, 25));

    // Room for a name of twelve characters, such as the page gives new accounts.
    auto* fields = new CLabelledFields(QStringLiteral("Operator_254"));
    auto* nameLabel = new QLabel(tr("Name:"), this);
    auto* passwordLabel = new QLabel(tr("Password:"), this);
    // The record's fields hold 63 bytes and their NUL.
    constexpr int bytes = int(sizeof(OVK_UserInfo::Name)) - 1;
    // Both limits are needed: 32 characters outside ASCII can take more than 63 bytes.
    CTextFieldLimit::apply(m_name, nameLabel, kMaxTypedLength, bytes);
    CTextFieldLimit::apply(m_password, passwordLabel, kMaxTypedLength, bytes);
    CTextFieldLimit::apply(m_confirm, m_confirmLabel, kMaxTypedLength, bytes);
    fields->addRow(nameLabel, m_name);
    fields->addRow(passwordLabel, m_password, m_edit);
    fields->addRow(m_confirmLabel, m_confirm, m_match);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The current-user mark sits on the top edge, above the picture.
    layout->setContentsMargins(8, 25, 8, 4);
    layout->setSpacing(3);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addStretch();
    CFieldNames::byLabels(this);

    connect(m_edit, &QToolButton::clicked, this, &CUserInfoWidget::onEditPassword);
    connect(m_ok, &QToolButton::clicked, this, &CUserInfoWidget::onOK);
    connect(m_picture, &QToolButton::clicked, this, &CUserInfoWidget::onEditUserAuthority);
    // textChanged also fires when code sets or clears the text, so the tick and the OK button
    // follow those changes as well.
    connect(m_confirm, &QLineEdit::textChanged, this, &CUserInfoWidget::onConfirmPasswordChanged);
    connect(m_password, &QLineEdit::textChanged, this, &CUserInfoWidget::onPasswordChanged);
    // textEdited reports typing alone: the refusal mark goes once the user starts to correct the
    // name. showStored, which sets the text from code, clears the mark itself.
    connect(m_name, &QLineEdit::textEdited, this, [this] { markName(false); });
    connect(m_cancel, &QToolButton::clicked, this, &CUserInfoWidget::onCancel);
    connect(m_remove, &QToolButton::clicked, this, &CUserInfoWidget::onRemove);
    connect(this, &CUserInfoWidget::showUserAuthority, m_authority,
            &CUserAuthorityWidget::onShowUserAuthority);
    connect(m_authority, &CUserAuthorityWidget::setUserInfo, this, &CUserInfoWidget::onSetUserInfo);
    m_authority->hide();
    // A new card starts in reading mode, with the confirm row and the buttons hidden.
    setEditMode(false);
}

void CUserInfoWidget::setUser(const OVK_UserInfo& user)
{
    m_user = user;
    showStored();
    // Type 0 is the administrator, whose card has its own picture and no cross to delete it.
    const bool administrator = user.Type == 0;
    m_picture->setIcon(
        QIcon(skinPath() + (administrator ? QStringLiteral("/buttons/user_admin.png")
                                          : QStringLiteral("/buttons/user_operator.png"))));
    m_remove->setVisible(!administrator);
    // The logged-in account is read on each call, so after another login the cards need setUser
    // again. Its ID puts the mark on its own card, and its type decides whether the rights picture
    // and the edit button work: both are for an administrator.
    OVK_UserInfo loggedIn;
    CGlobalLogic::instance()->getLoginedUser(&loggedIn);
    m_currentMark->setVisible(loggedIn.ID == user.ID);
    m_picture->setEnabled(loggedIn.Type == 0);
    m_edit->setEnabled(loggedIn.Type == 0);
}

void CUserInfoWidget::setEditMode(bool edit)
{
    m_edit->setVisible(!edit);
    for (QLineEdit* field : {m_name, m_password}) {
        field->setReadOnly(!edit);
        field->setEnabled(edit);
    }
    // Emptying the confirmation keeps OK disabled until the password is repeated. With an empty
    // password the two fields match at once.
    if (edit)
        m_confirm->clear();
    for (QWidget* part : {static_cast<QWidget*>(m_confirm), static_cast<QWidget*>(m_ok),
                          static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_confirmLabel)})
        part->setVisible(edit);
    // Comes after the visibility changes because showMatch looks at whether the confirm field is
    // hidden.
    showMatch();
    // A disabled field cannot take the focus, so this waits until the fields are enabled.
    if (edit)
        CFirstField::focus(this);
}

void CUserInfoWidget::showMatch()
{
    // isHidden is used rather than isVisible: a field on a card not yet on screen is not visible,
    // though nobody has hidden it. In reading mode the field is hidden, so neither tick nor OK is
    // offered.
    const bool match = !m_confirm->isHidden() && m_password->text() == m_confirm->text();
    m_match->setVisible(match);
    m_ok->setEnabled(match);
}

void CUserInfoWidget::onPasswordChanged(const QString&)
{
    showMatch();
}

void CUserInfoWidget::onConfirmPasswordChanged(const QString&)
{
    showMatch();
}

void CUserInfoWidget::onEditPassword()
{
    setEditMode(true);
}

void CUserInfoWidget::showStored()
{
    markName(false);
    m_name->setText(fieldText(m_user.Name));
    m_password->setText(fieldText(m_user.Password));
    // A name longer than its field shows its start, not the end where setText leaves the cursor.
    for (QLineEdit* field : {m_name, m_password})
        field->home(false);
}

// A taken name leaves the card in edit mode with the typed text, so that the user can choose
// another. Any other failure puts the stored values back, names the result and its cause, and
// returns to reading mode.
void CUserInfoWidget::refuse(int result)
{
    if (result == kNameTaken) {
        refuseName(tr("the user was exist"));
        return;
    }
    showStored();
    m_confirm->clear();
    const QString cause = result == OVK_ERR_USER_NOT_EXIST
                              ? CGlobalLogic::errorText(result)
                              : tr("the user list did not store the change");
    FancyMessageBox::showMessage(tr("User edit error!") + QString::number(result) +
                                 QStringLiteral(": ") + cause);
    setEditMode(false);
}

void CUserInfoWidget::refuseName(const QString& cause)
{
    markName(true);
    FancyMessageBox::showMessage(cause, m_name);
}

// The skin's style sheet draws a refused field's frame.
void CUserInfoWidget::markName(bool refused)
{
    // An unset property reads as false, so clearing a mark that was not set ends here without
    // restyling.
    if (m_name->property("refused").toBool() == refused)
        return;
    m_name->setProperty("refused", refused);
    // Changing a property does not restyle the widget by itself: the style sheet's rules for it
    // are applied when the widget is polished again.
    m_name->style()->unpolish(m_name);
    m_name->style()->polish(m_name);
}

// Login takes the name as typed, blanks included, and shows none of them: a new name of blanks
// only, or one that starts or ends with blanks, could not be told from another at login.
void CUserInfoWidget::onOK()
{
    const QString storedName = fieldText(m_user.Name);
    const QString typed = m_name->text();
    // The blank rules apply to a changed name; an account already stored with such a name can
    // still get a new password.
    if (typed != storedName && typed.trimmed().isEmpty()) {
        FancyMessageBox::showMessage(tr("Input username please!"), m_name);
        return;
    }
    if (typed != storedName && typed.trimmed() != typed) {
        FancyMessageBox::showMessage(tr("User name cannot begin or end with a blank!"), m_name);
        return;
    }
    // showMatch disables OK while the two differ; this check covers a call that does not come from
    // the button.
    if (m_password->text() != m_confirm->text()) {
        FancyMessageBox::showMessage(tr("Two input password inconsistency!"), m_confirm);
        return;
    }
    // Fitted before comparing and storing, so the store, m_user and the fields end up with the
    // same text.
    const QString name = fitted(m_name->text());
    const QString password = fitted(m_password->text());
    if (name != storedName) {
        if (!namesAFolder(name)) {
            refuseName(tr("User name cannot contain / or \\ and cannot be . or ..!"));
            return;
        }
        // The account's folder moves with its name, and the logged-in account's is in use.
        OVK_UserInfo loggedIn;
        CGlobalLogic::instance()->getLoginedUser(&loggedIn);
        if (loggedIn.ID == m_user.ID) {
            refuseName(tr("The user logged in now cannot be renamed!"));
            return;
        }
    }
    // The stored name tells the store which account to change; the rights go along as they are.
    const int result = CGlobalLogic::instance()->editUser(storedName, name, password, m_user.Right);
    if (result <= 0) {
        refuse(result);
        return;
    }
    // Reached after a success, so m_user keeps the old values when the store refuses.
    setField(m_user.Name, name);
    setField(m_user.Password, password);
    showStored();
    setEditMode(false);
}

void CUserInfoWidget::onCancel()
{
    // m_user has not been touched while typing, so it still holds what to go back to.
    showStored();
    m_confirm->clear();
    setEditMode(false);
}

void CUserInfoWidget::onEditUserAuthority()
{
    setEditMode(false);
    // The direct connection fills the dialog's rows during the emit, so they are ready when it
    // appears.
    emit showUserAuthority(m_user);
    m_authority->show();
}

// Passing the same name twice means no rename; the password goes back as it was and the rights
// word is what the dialog may have changed.
void CUserInfoWidget::onSetUserInfo(OVK_UserInfo user)
{
    m_user = user;
    const QString name = fieldText(m_user.Name);
    CGlobalLogic::instance()->editUser(name, name, fieldText(m_user.Password), m_user.Right);
}

void CUserInfoWidget::onRemove()
{
    // The card deletes nothing itself: it passes the account's ID on and leaves the rest to the
    // receiver.
    emit removeUser(m_user.ID);
}

void CUserInfoWidget::resizeEvent(QResizeEvent* event)
{
    // 20 is the cross's own width, so it ends flush with the right edge: x is 190 on a card 210
    // wide. The mark is 30 wide and is centred at x = 90.
    m_remove->move(width() - 20, 0);
    m_currentMark->move((width() - m_currentMark->width()) / 2, 0);
    QWidget::resizeEvent(event);
}
