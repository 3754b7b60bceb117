/*
 * Fills and saves the form for one device, with m_deviceId choosing between adding and editing.
 * The constructor builds the fields, their limits and the vendor list once; fillForm then loads
 * defaults or the stored record whenever the dialog is shown, the id changes while it shows, or a
 * save succeeds. A save checks the fields in turn, stops at the first one refused, and then hands
 * the device to CGlobalLogic. The login type decides which fields are visible and which checks
 * apply. Signals are connected before the first fillForm, and the vendor list has to exist by
 * then, as fillForm selects from it.
 */
#include "cdeviceeditdlg.h"

#include "caddressfield.h"
#include "cappsettings.h"
#include "cdeviceendpoint.h"
#include "cdevicename.h"
#include "cdevicerecords.h"
#include "cfieldnames.h"
#include "cfreespotmover.h"
#include "cgloballogic.h"
#include "cinputvalidators.h"
#include "cnumberrange.h"
#include "ctextfieldlimit.h"
#include "ctitlebanddialog.h"
#include "cwindowplacement.h"
#include "fancymessagebox.h"
#include "ui_ceditdevicedlg.h"

#include <QRegularExpressionValidator>
#include <algorithm>

namespace {

// Item data of the login type box, compared with and written to the record's LoginType. The
// automatic login is not offered in the box; a record that has it keeps it through an edit.
constexpr int kLoginByAddress = 0;
constexpr int kLoginByCloudId = 2;
constexpr int kLoginAuto = -1;
// The library's result when its list holds the most devices it takes.
constexpr int kDeviceListFull = -100;

// findData answers -1 for a value the box does not offer. The choice then stays as it was, since
// setting index -1 would leave the box blank.
void selectData(QComboBox* combo, int data)
{
    const int index = combo->findData(data);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

CDeviceEditDlg::CDeviceEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::CEditDeviceDlg>())
{
    m_ui->setupUi(this);
    CFieldNames::byLabels(this);
    setObjectName(QStringLiteral("DeviceEditDlg"));
    setContentsMargins(6, 38, 6, 6);
    // The validator matches the whole text, so other characters cannot be typed. It does not judge
    // the length; onSaveDeviceInfo does that.
    m_ui->CloudID->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9a-fA-F]+$")), m_ui->CloudID));
    // Each text goes into a field of the device record, with its NUL: what would not fit is not
    // typed, and the field says why.
    const struct
    {
        QLineEdit* edit;
        const QLabel* label;
        int characters;
        int fieldSize;
    } texts[] = {
        {m_ui->DeviceName, m_ui->labelName, 31, sizeof(OVK_DeviceInfo::Name)},
        {m_ui->IPorDomain, m_ui->labelAddr, 32, sizeof(OVK_DeviceInfo::Address)},
        {m_ui->UserName, m_ui->labelUserName, 31, sizeof(OVK_DeviceInfo::UserName)},
        {m_ui->Password, m_ui->labelPassword, 31, sizeof(OVK_DeviceInfo::Password)},
        // A serial number is hexadecimal: one byte a character.
        {m_ui->CloudID, m_ui->labelCloudID, 16, 0},
    };
    // One byte of the record's field is kept for the closing NUL. The cloud identifier's size of 0
    // would give -1, which max raises to 0.
    for (const auto& text : texts)
        CTextFieldLimit::apply(text.edit, text.label, text.characters,
                               std::max(text.fieldSize - 1, 0));
    CAddressField::attachHostOrAddress(m_ui->IPorDomain, CFieldNames::labelName(m_ui->labelAddr));
    m_ui->Port->setValidator(new CStrictIntValidator(CDeviceEndpoint::kLowestPort,
                                                     CDeviceEndpoint::kHighestPort, m_ui->Port));
    CNumberRange::attach(m_ui->Port, CFieldNames::labelName(m_ui->labelPort));
    // The numbers go in as item data because the index is not the login number: CloudID is index 1
    // but login 2. By address must stay first, as fillForm picks index 0 for a new device.
    m_ui->LoginType->addItem(tr("IP/Domain"), kLoginByAddress);
    m_ui->LoginType->addItem(tr("CloudID"), kLoginByCloudId);
    m_ui->CloudID->hide();
    m_ui->labelCloudID->hide();
    // A style sheet selects by object name when a widget is polished, so the names are set before
    // ensurePolished below; otherwise the width would be measured without the skin's rules.
    for (QToolButton* button : {m_ui->SaveAndContinueBtn, m_ui->AcceptBtn, m_ui->CancelBtn})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    // At least 120 wide, and as wide as the skin draws its text.
    m_ui->SaveAndContinueBtn->ensurePolished();
    m_ui->SaveAndContinueBtn->setMinimumSize(
        std::max(120, m_ui->SaveAndContinueBtn->sizeHint().width()), 35);
    fillVendors();

    // Both buttons save through onSaveDeviceInfo; onAccept closes the dialog after a success,
    // while Save and Continue leaves it open with the form filled anew.
    connect(m_ui->AcceptBtn, &QToolButton::clicked, this, &CDeviceEditDlg::onAccept);
    connect(m_ui->SaveAndContinueBtn, &QToolButton::clicked, this,
            &CDeviceEditDlg::onSaveDeviceInfo);
    connect(m_ui->CancelBtn, &QToolButton::clicked, this, &CDeviceEditDlg::onCancel);
    connect(m_ui->LoginType, &QComboBox::currentIndexChanged, this,
            &CDeviceEditDlg::onSelectedLoginType);
    // textEdited comes from typing, not from setText, so filling the form does not make the device
    // name follow the address.
    connect(m_ui->IPorDomain, &QLineEdit::textEdited, this, &CDeviceEditDlg::onAddrChanged);
    connect(m_ui->CloudID, &QLineEdit::textEdited, this, &CDeviceEditDlg::onAddrChanged);
    CFreeSpotMover::install(this);
    CWindowPlacement::install(this);
    fillForm();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
CDeviceEditDlg::~CDeviceEditDlg() = default;

// While the dialog is hidden the id is merely stored, and showEvent fills the form from it. A
// visible form is refilled at once, which replaces what was typed.
void CDeviceEditDlg::setDeviceId(int id)
{
    m_deviceId = id;
    if (isVisible())
        fillForm();
}

// Offers the vendors whose bit is set in the library's capability mask. A mask of 0x05 gives the
// native vendor and HK, so the box is shown; 0x01 gives the native vendor alone, and box and label
// are hidden. A save still reads the vendor from the hidden box.
void CDeviceEditDlg::fillVendors()
{
    struct Vendor
    {
        int bit;
        const char* name; // null: the native vendor's configured name
        int code;
    };
    // The order here is the order in the box, with the native vendor first so that index 0 means
    // it whenever its bit is set. QT_TR_NOOP marks the names for translation, and tr does the
    // translating when the items are added.
    static const Vendor kVendors[] = {
        {0x01, nullptr, OVK_VENDOR_NATIVE},         {0x04, QT_TR_NOOP("HK"), OVK_VENDOR_HK},
        {0x08, QT_TR_NOOP("DH"), OVK_VENDOR_DAHUA}, {0x02, QT_TR_NOOP("Onvif"), OVK_VENDOR_ONVIF},
        {0x20, QT_TR_NOOP("JC"), OVK_VENDOR_JC},    {0x40, QT_TR_NOOP("iCatch"), OVK_VENDOR_ICATCH},
    };
    const int capability = CGlobalLogic::instance()->getVendorCap();
    for (const Vendor& vendor : kVendors) {
        if (capability & vendor.bit)
            m_ui->comboBoxVendor->addItem(
                vendor.name ? tr(vendor.name) : CAppSettings::defaultVendor(), vendor.code);
    }
    m_ui->comboBoxVendor->setCurrentIndex(0);
    const bool choice = m_ui->comboBoxVendor->count() > 1;
    m_ui->labelVendor->setVisible(choice);
    m_ui->comboBoxVendor->setVisible(choice);
}

// The order matters: the groups are listed before one is selected, and the cloud user's locks come
// after both branches, because each branch may enable the login type again.
void CDeviceEditDlg::fillForm()
{
    CDeviceRecords::fillGroups(m_ui->Group);
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    const bool isNew = m_deviceId <= 0;
    if (isNew) {
        setWindowTitle(tr("Add Device"));
        m_ui->SaveAndContinueBtn->show();
        m_ui->LoginType->setCurrentIndex(0);
        m_ui->Port->setText(CAppSettings::defaultPort());
        m_ui->UserName->setText(CAppSettings::defaultUser());
        m_ui->Password->setText(CAppSettings::defaultPwd());
        m_ui->DeviceName->clear();
        m_ui->IPorDomain->clear();
        m_ui->CloudID->clear();
        m_ui->Group->setCurrentIndex(0);
        // The dialog is kept between openings: the vendor of a device edited before stays chosen
        // otherwise, and the new device would never log in with the default port.
        m_ui->comboBoxVendor->setCurrentIndex(0);
        // fillExisting disables these two boxes or may do so, and the same dialog serves the next
        // new device.
        m_ui->comboBoxVendor->setEnabled(true);
        m_ui->LoginType->setEnabled(true);
    } else {
        fillExisting();
    }
    const bool cloudUser = user.cloudAccount == 1;
    m_ui->Group->setEnabled(!cloudUser);
    // A cloud user may type the identifier of a new device but not change that of a stored one.
    m_ui->CloudID->setEnabled(!cloudUser || isNew);
    if (cloudUser) {
        selectData(m_ui->LoginType, kLoginByCloudId);
        m_ui->LoginType->setEnabled(false);
    }
    // Called directly because the box signals only a changed index. Refilled with the same login
    // type, the form would otherwise miss this step.
    onSelectedLoginType(m_ui->LoginType->currentIndex());
    update();
}

void CDeviceEditDlg::fillExisting()
{
    // An edit does not change the vendor: onSaveDeviceInfo leaves it out of the record it writes
    // back.
    m_ui->comboBoxVendor->setEnabled(false);
    setWindowTitle(tr("Edit Device"));
    m_ui->SaveAndContinueBtn->hide();
    OVK_DeviceInfo device;
    if (CGlobalLogic::instance()->getDeviceInfo(m_deviceId, &device) < 1) {
        FancyMessageBox::showMessage(tr("Read Device Info Error!"));
        return;
    }
    selectData(m_ui->comboBoxVendor, device.Vendor);
    // Any login but the one by address shows as CloudID, the automatic one (-1) too; saving
    // restores nothing in that case, as it leaves -1 in the record.
    selectData(m_ui->LoginType,
               device.LoginType == kLoginByAddress ? kLoginByAddress : kLoginByCloudId);
    m_ui->Port->setText(QString::number(device.Port));
    m_ui->UserName->setText(CDeviceRecords::text(device.UserName));
    m_ui->DeviceName->setText(CDeviceRecords::text(device.Name));
    m_ui->IPorDomain->setText(CDeviceRecords::text(device.Address));
    m_ui->Password->setText(CDeviceRecords::text(device.Password));
    m_ui->CloudID->setText(CDeviceRecords::text(device.CloudID));
    m_ui->LoginType->setEnabled(device.Vendor == OVK_VENDOR_NATIVE);
    selectData(m_ui->Group, device.GroupID);
}

void CDeviceEditDlg::onAccept()
{
    if (onSaveDeviceInfo())
        accept();
}

void CDeviceEditDlg::onCancel()
{
    close();
}

// Returns true when the library took the device. A refusal leaves the typed text in place to be
// corrected, and onAccept then keeps the dialog open.
bool CDeviceEditDlg::onSaveDeviceInfo()
{
    const int loginType = m_ui->LoginType->currentData().toInt();
    const int group = m_ui->Group->currentData().toInt();
    const QString address = m_ui->IPorDomain->text();
    const QString name = m_ui->DeviceName->text();
    const QString password = m_ui->Password->text();
    const QString cloudId = m_ui->CloudID->text();
    const int port = m_ui->Port->text().toInt();
    QString key;
    if (loginType == kLoginByCloudId) {
        // The validator lets shorter or odd lengths through, so an identifier of 8 digits is
        // stopped here. One of 10 digits, 0123456789, becomes the key 0123456789_000000000000.
        const int length = int(cloudId.size());
        if (length != 10 && length != 12 && length != 16) {
            FancyMessageBox::showMessage(tr("Wrong serial format!"), m_ui->CloudID);
            return false;
        }
        // Twelve zeros stand for the MAC address, which is not known here.
        key = QStringLiteral("%1_000000000000").arg(cloudId);
    }
    // Blanks alone name no host.
    if (loginType == kLoginByAddress && address.trimmed().isEmpty()) {
        FancyMessageBox::showMessage(tr("Input IP or Domain!"), m_ui->IPorDomain);
        return false;
    }
    // Digits and dots that are no address, or a port outside 1 to 65535, would be stored and the
    // device never reached.
    if (loginType == kLoginByAddress) {
        if (CAddressField::stopsSave(m_ui->IPorDomain) || CNumberRange::stopsSave(m_ui->Port))
            return false;
        // A stored port out of range, not typed, is not saved either.
        if (!m_ui->Port->hasAcceptableInput()) {
            CNumberRange::of(m_ui->Port)->tell();
            m_ui->Port->setFocus();
            return false;
        }
    }
    // The user name is required with either login type; an empty password is let through.
    const QString user = m_ui->UserName->text();
    if (user.isEmpty()) {
        FancyMessageBox::showMessage(tr("User name is Empty!"), m_ui->UserName);
        return false;
    }
    if (const std::optional<QString> refused = CDeviceName::refusal(name, m_deviceId)) {
        FancyMessageBox::showMessage(*refused, m_ui->DeviceName);
        return false;
    }
    // Leaving out m_deviceId lets a device keep its own address and port when something else about
    // it is edited.
    if (loginType == kLoginByAddress) {
        if (const auto holder = CDeviceEndpoint::holder(address, port, m_deviceId)) {
            FancyMessageBox::showMessage(CDeviceEndpoint::takenText(address, port, *holder),
                                         m_ui->IPorDomain);
            return false;
        }
    }
    const int vendor = m_ui->comboBoxVendor->currentData().toInt();
    CGlobalLogic* gateway = CGlobalLogic::instance();
    int result;
    if (m_deviceId > 0) {
        // The stored record is read first and the form's values are laid over it, so what the form
        // does not show survives the edit. If the read fails, its result goes on to the checks
        // below.
        OVK_DeviceInfo device;
        result = gateway->getDeviceInfo(m_deviceId, &device);
        if (result > 0) {
            CDeviceRecords::putText(device.UserName, user);
            CDeviceRecords::putText(device.Password, password);
            CDeviceRecords::putText(device.Name, name);
            CDeviceRecords::putText(device.Address, address);
            if (device.LoginType != kLoginAuto)
                device.LoginType = loginType;
            CDeviceRecords::putText(device.CloudID, cloudId);
            device.Port = port;
            device.GroupID = group;
            result = gateway->editDevice(m_deviceId, &device);
        }
    } else {
        result = gateway->addDevice(group, loginType != kLoginByAddress, address, port, key, user,
                                    password, name, vendor);
    }
    // A full list is no duplicate, so the message below would be untrue of it.
    if (result == kDeviceListFull)
        return false;
    if (result < 1) {
        FancyMessageBox::showMessage(tr("Device is exist!"));
        return false;
    }
    // For a new device this restores the defaults and empties the name and address, ready for the
    // next one; for an edited device it shows the record as now stored.
    fillForm();
    return true;
}

// Swaps the address and port fields for the cloud identifier. The box reports index -1 when it has
// no current item, and the fields then stay as they are.
void CDeviceEditDlg::onSelectedLoginType(int index)
{
    if (index < 0 || index >= m_ui->LoginType->count())
        return;
    const bool byAddress = m_ui->LoginType->itemData(index).toInt() == kLoginByAddress;
    m_ui->labelAddr->setVisible(byAddress);
    m_ui->IPorDomain->setVisible(byAddress);
    m_ui->labelPort->setVisible(byAddress);
    m_ui->Port->setVisible(byAddress);
    m_ui->labelCloudID->setVisible(!byAddress);
    m_ui->CloudID->setVisible(!byAddress);
}

// The name follows what is typed while it is empty or still the start of it; a name the
// operator wrote stays.
void CDeviceEditDlg::onAddrChanged(const QString& text)
{
    const QString name = m_ui->DeviceName->text();
    // With the name "cam" and the text "cam1" the name follows, as it is shorter and begins the
    // text. With the name "Hall" it stays, and so it does when the text is shortened.
    if (name.trimmed().size() < text.size() && text.startsWith(name))
        m_ui->DeviceName->setText(text);
}

void CDeviceEditDlg::onCloudIDChanged(const QString& text)
{
    onAddrChanged(text);
}

void CDeviceEditDlg::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this);
    QDialog::paintEvent(event);
}

// The mask is cut for one size, so it is made again at each resize.
void CDeviceEditDlg::resizeEvent(QResizeEvent* event)
{
    CTitleBandDialog::maskRoundedCorners(this);
    QDialog::resizeEvent(event);
}

// Filled before the dialog appears, so text left from a cancelled edit is not seen, and groups or
// defaults changed since the last opening are picked up.
void CDeviceEditDlg::showEvent(QShowEvent* event)
{
    fillForm();
    QDialog::showEvent(event);
}
