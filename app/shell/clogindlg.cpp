/*
 * Builds the login form in the dialog's frame window, fills it from the stored settings and passes
 * what the operator enters to the global logic. The constructor connects the account type box
 * before filling it, so the first row added already decides whether the register line shows.
 * onAccept() serves both a typed login and one run on the hidden dialog; just the visible dialog
 * stores the login and closes. A remembered password is enciphered on its way to the settings and
 * deciphered on its way back, through buffers sized from the field limit.
 */
#include "clogindlg.h"

#include "cappsettings.h"
#include "cfieldnames.h"
#include "cfirstfield.h"
#include "cgloballogic.h"
#include "cipher.h"
#include "ctextfieldlimit.h"
#include "cwindow.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QStringList>
#include <QToolButton>
#include <functional>

namespace {

constexpr int kFieldLimit = 32;
// A full field is up to 96 bytes of UTF-8; padded to whole 8-byte blocks that is 104 bytes, so
// 208 hexadecimal digits and the terminating zero.
constexpr size_t kLongestPassword = 3 * kFieldLimit;
// The + 1 adds a block even when the text ends on a block boundary: 96 / 8 + 1 = 13 blocks, 104
// bytes, 208 digits and the zero, 209 in all.
constexpr size_t kLongestCipherText = 2 * (kLongestPassword / 8 + 1) * 8 + 1;
constexpr size_t kCipherBuffer = 256;
// Stops the build when a larger field limit outgrows the buffer: a limit of 40 gives 120 bytes, 16
// blocks and 257 characters, one too many.
static_assert(kCipherBuffer >= kLongestCipherText);

constexpr int kFadeMs = 500;
constexpr QSize kFrameSize(500, 300);

QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem* verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QLineEdit* loginField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMinimumHeight(30);
    QFont font = field->font();
    font.setPointSize(10);
    field->setFont(font);
    // The edit menu does not open on a right click; the keyboard's clipboard shortcuts are not
    // affected.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return field;
}

// Acts on Enter that reached the form's window: the fields, the check box and the buttons pass
// it on, while an open list keeps it for its choice.
class CEnterKey : public QObject
{
public:
    CEnterKey(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_action();
        // Consumes the key, so that the window does not handle it a second time.
        return true;
    }

private:
    std::function<void()> m_action;
};

QToolButton* loginButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(85, 33);
    return button;
}

} // namespace

CLoginDlg::CLoginDlg(QWidget* parent)
    : CLoginDlg(parent, CGlobalLogic::instance()->getPlatformCap())
{}

// platformCap is a bit mask: bit n offers the account type with the number n.
CLoginDlg::CLoginDlg(QWidget* parent, int platformCap) : CFancyDialog(parent)
{
    buildForm();
    CFieldNames::byLabels(frame());

    // The register line stays hidden until onAccountTypeChanged() meets the cloud type.
    m_noAccount->hide();
    m_register->hide();
    m_register->setOpenExternalLinks(true);
    // The anchor has no closing tag: the label's rich text ends it with the text.
    m_register->setText(
        QStringLiteral("<a href=\"%1\">%2").arg(CAppSettings::registerUrl(), tr("Register")));

    addLogo();

    m_licence->setObjectName(QStringLiteral("Licence"));
    m_licence->setText(CAppSettings::loginLicenceText());

    setObjectName(QStringLiteral("LoginDlg"));
    // The selector is the object name set just above, which keeps the colour on the dialog and off
    // its children; the two must change together.
    setStyleSheet(QStringLiteral("#LoginDlg{background-color:rgb(219,221,225);}"));
    frame()->setMinimumSize(kFrameSize);
    frame()->resize(kFrameSize);

    // These names replace the ones given in buildForm(), so a style rule or a lookup by name has
    // to use the later ones. Both buttons share one name.
    m_accept->setObjectName(QStringLiteral("CommonToolButton"));
    m_cancel->setObjectName(QStringLiteral("CommonToolButton"));
    m_savePassword->setObjectName(QStringLiteral("CommonCheckButton"));

    connect(m_accept, &QToolButton::clicked, this, &CLoginDlg::onAccept);
    connect(m_cancel, &QToolButton::clicked, this, &CLoginDlg::onCancel);
    // Must come before fillAccountTypes(): adding the first row to an empty box makes it current
    // and emits this signal, which sets up the register line even when there is a single type.
    connect(m_accountType, &QComboBox::currentIndexChanged, this, &CLoginDlg::onAccountTypeChanged);

    // Enter logs in wherever the focus is in the form, as the operator expects of a login form;
    // on "Cancel" it cancels.
    frame()->installEventFilter(new CEnterKey(frame(), [this] {
        if (frame()->focusWidget() == m_cancel)
            onCancel();
        else
            onAccept();
    }));

    restoreLogin();
    fillAccountTypes(platformCap);
    CFirstField::focus(frame());

    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    // The dialog stays half transparent after the fade. The opacity grows evenly, so it is 0.25
    // after 250 ms. The animation deletes itself at the end.
    fade->setEndValue(0.5);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CLoginDlg::buildForm()
{
    CWindow* form = frame();
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CLoginDlg"));
    form->setWindowTitle(QString());
    form->setWindowModality(Qt::WindowModal);
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum sizes keep the form from being resized.
    form->setMinimumSize(kFrameSize);
    form->setMaximumSize(kFrameSize);

    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(10, 30, 10, 30);

    auto* typeRow = new QHBoxLayout;
    typeRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    typeRow->addItem(horizontalSpacer());
    m_accountTypeLabel = new QLabel(tr("Account Type:"), form);
    m_accountTypeLabel->setObjectName(QStringLiteral("labelAccountType"));
    typeRow->addWidget(m_accountTypeLabel);
    m_accountType = new QComboBox(form);
    m_accountType->setObjectName(QStringLiteral("comboBoxAccountType"));
    m_accountType->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_accountType->setMinimumWidth(80);
    m_accountType->setMaximumWidth(100);
    typeRow->addWidget(m_accountType);
    grid->addLayout(typeRow, 2, 0, 1, 5);

    grid->addItem(verticalSpacer(), 3, 2);
    // The expanding spacers in columns 0 and 4 hold the labels and fields of columns 1 to 3 in the
    // middle. Grid rows without content, such as 7 to 10, take no height.
    grid->addItem(horizontalSpacer(), 4, 0);
    grid->addItem(horizontalSpacer(), 4, 4);

    auto* userLabel = new QLabel(tr("UserName:"), form);
    userLabel->setObjectName(QStringLiteral("label"));
    grid->addWidget(userLabel, 4, 1);
    m_user = loginField(form, "UserName");
    m_user->setMinimumWidth(160);
    CTextFieldLimit::apply(m_user, userLabel, kFieldLimit, 0);
    grid->addWidget(m_user, 4, 2, 1, 2);

    auto* passwordLabel = new QLabel(tr("Password:"), form);
    passwordLabel->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(passwordLabel, 5, 1);
    m_password = loginField(form, "Password");
    m_password->setEchoMode(QLineEdit::Password);
    // The cipher buffers are sized from this limit, so a longer password must not be let in here
    // alone.
    CTextFieldLimit::apply(m_password, passwordLabel, kFieldLimit, 0);
    grid->addWidget(m_password, 5, 2, 1, 2);

    auto* saveRow = new QHBoxLayout;
    saveRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_savePassword = new QCheckBox(tr("Remember Password"), form);
    m_savePassword->setObjectName(QStringLiteral("isSaveBtn"));
    m_savePassword->setLayoutDirection(Qt::LeftToRight);
    saveRow->addWidget(m_savePassword);
    saveRow->addItem(horizontalSpacer());
    grid->addLayout(saveRow, 6, 1, 1, 4);

    grid->addItem(verticalSpacer(), 11, 1);

    auto* registerRow = new QHBoxLayout;
    registerRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    registerRow->addItem(horizontalSpacer());
    m_noAccount = new QLabel(tr("Don't have an account?"), form);
    m_noAccount->setObjectName(QStringLiteral("labelNoAccount"));
    m_noAccount->setEnabled(false);
    m_noAccount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registerRow->addWidget(m_noAccount);
    m_register = new QLabel(tr("Register"), form);
    m_register->setObjectName(QStringLiteral("labelRegister"));
    m_register->setCursor(Qt::PointingHandCursor);
    m_register->setMouseTracking(true);
    m_register->setStyleSheet(QStringLiteral("color:blue; text-decoration: underline; "));
    registerRow->addWidget(m_register);
    grid->addLayout(registerRow, 13, 1, 1, 4);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(buttonRow->contentsMargins().left(), 0,
                                  buttonRow->contentsMargins().right(),
                                  buttonRow->contentsMargins().bottom());
    m_accept = loginButton(form, "AcceptBtn");
    m_accept->setText(tr("OK"));
    buttonRow->addWidget(m_accept);
    m_cancel = loginButton(form, "CancelBtn");
    m_cancel->setText(tr("Cancel"));
    buttonRow->addWidget(m_cancel);
    // The buttons span rows 14 and 15 but end at column 3, which leaves the last cell of row 15 to
    // the licence text.
    grid->addLayout(buttonRow, 14, 1, 2, 3);

    m_licence = new QLabel(form);
    m_licence->setObjectName(QStringLiteral("labelLoginLicence"));
    m_licence->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_licence, 15, 4);
}

// Places the logo outside the grid, at the frame's top left corner, as the background of a small
// frame of the picture's size. A picture that fails to load has no size, so nothing is seen of it.
void CLoginDlg::addLogo()
{
    const QPixmap picture(skinPath() + QStringLiteral("/logos/logo_top_login.png"));
    auto* logo = new QFrame(frame());
    logo->move(0, 0);
    logo->setFixedSize(picture.size());
    QPalette palette = logo->palette();
    palette.setBrush(logo->backgroundRole(), QBrush(picture));
    logo->setPalette(palette);
    // Cuts the frame to the picture's opaque pixels, so the form shows through around the logo.
    logo->setMask(picture.mask());
    // Without this the palette's brush would not be painted.
    logo->setAutoFillBackground(true);
}

void CLoginDlg::restoreLogin()
{
    const sLoginInfo info = CAppSettings::loginInfo();
    // The user name comes back even when the password was not remembered.
    m_user->setText(info.username);
    if (!CAppSettings::savePassword())
        return;
    m_savePassword->setChecked(true);
    char plain[kCipherBuffer] = {};
    // Text that does not decipher leaves the buffer, and so the field, empty.
    (void)decryptPassword(info.password.toLocal8Bit().constData(), plain, sizeof plain);
    // The local 8-bit encoding has to match the one rememberLogin() enciphers from, or letters
    // outside ASCII would come back changed.
    m_password->setText(QString::fromLocal8Bit(plain));
}

void CLoginDlg::fillAccountTypes(int platformCap)
{
    // Made once, in the language of the first dialog, and kept for the run.
    static const QStringList names = {tr("Local"), tr("Cloud"), tr("Platform"), tr("TOVE")};
    // A name's place in the list is its type number and its bit in the mask. The type is stored
    // with the row because the two numbers can differ: mask 5 gives rows 0 and 1 with types 0 and
    // 2.
    for (int type = 0; type < int(names.size()); ++type)
        if (platformCap & (1 << type))
            m_accountType->addItem(names.at(type), type);
    if (m_accountType->count() > 1) {
        // The remembered type picks a row by its index.
        m_accountType->setCurrentIndex(CAppSettings::loginInfo().type);
        return;
    }
    // With one type or none there is nothing to choose, but onAccept() still reads the type from
    // the hidden box; an empty box yields 0.
    m_accountType->hide();
    m_accountTypeLabel->hide();
    m_accountType->setCurrentIndex(0);
}

bool CLoginDlg::onAccept()
{
    const QString user = m_user->text();
    const QString password = m_password->text();
    // Only the user name is checked here; an empty password goes on to the login, which decides
    // about it.
    if (user.isEmpty()) {
        FancyMessageBox::showMessage(tr("Identification failed: user is empty!"), m_user);
        return false;
    }
    const int type = m_accountType->currentData().toInt();
    // Held in a local variable because the pointer passed to userLogin() must stay valid during
    // the call. Types other than cloud pass an empty text.
    const QByteArray extra =
        type == OVK_PLATFORM_CLOUD ? CAppSettings::cloudUrl().toLocal8Bit() : QByteArray();
    const int result = CGlobalLogic::instance()->userLogin(user, password, type, extra.constData());
    // 1 is the one result taken as success; any other is turned into a message, and the dialog
    // stays open with its fields as they are.
    if (result != 1) {
        FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
        return false;
    }
    // The automatic login runs on the hidden dialog and leaves the settings as they are.
    if (isVisible()) {
        rememberLogin(user, password, type);
        // The frame is hidden by its own call, as in onCancel(), before the dialog ends with its
        // result.
        frame()->hide();
        accept();
    }
    return true;
}

void CLoginDlg::rememberLogin(const QString& user, const QString& password, int type)
{
    const bool keep = m_savePassword->isChecked();
    // Stays empty when the box is not checked, so a password stored earlier is overwritten as
    // well.
    QString stored;
    if (keep) {
        char cipher[kCipherBuffer] = {};
        (void)encryptPassword(password.toLocal8Bit().constData(), cipher, sizeof cipher);
        stored = QString::fromLatin1(cipher);
    }
    CAppSettings::setLoginInfo(user, stored, type);
    // restoreLogin() looks at this flag before it touches the stored password, so both settings
    // are written together.
    CAppSettings::setSavePassword(keep);
}

void CLoginDlg::onCancel()
{
    frame()->hide();
    reject();
}

void CLoginDlg::onAccountTypeChanged(int index)
{
    // Compares the type stored with the row, not the row's index. Index -1, an empty selection,
    // has no data and reads as 0.
    const bool cloud = m_accountType->itemData(index).toInt() == OVK_PLATFORM_CLOUD;
    m_noAccount->setVisible(cloud);
    m_register->setVisible(cloud);
}
