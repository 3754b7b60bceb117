/*
 * Offers two ways of adding devices in a small fixed-size dialog and follows the one chosen. Next
 * either asks about changing addresses and then runs a modal countdown, at whose timeout the found
 * devices are added in bulk, or just hides the dialog; each path ends in sig_action with the
 * device manager's page. Cancel closes the dialog without that signal. The bulk add reads the
 * shared search result model, so it adds only what that model holds when the countdown runs out.
 */
#include "cwizarddlg.h"

#include "cappsettings.h"
#include "cgloballogic.h"
#include "cmessagebox.h"
#include "cmodelmanager.h"
#include "ctitlebanddialog.h"
#include "cuserpower.h"
#include "cwaitingwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpacerItem>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QToolButton>

namespace {
constexpr int kWizardWidth = 400;
constexpr int kWizardHeight = 179;

// The widget's size must be final before the call, as the position is worked out from it once. A
// 400 pixel wide widget on a free area 1920 wide starting at x = 0 goes to x = 760. move() also
// marks the window as moved, and CWindowPlacement leaves a dialog so marked where it is.
void centreOnDesktop(QWidget* widget)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    widget->move(desktop.x() + (desktop.width() - widget->width()) / 2,
                 desktop.y() + (desktop.height() - widget->height()) / 2);
}

QToolButton* wizardButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(80, 35);
    button->setText(text);
    return button;
}
} // namespace

CWizardDlg::CWizardDlg(QWidget* parent)
    : QDialog(parent), m_waiting(new CWaitingWidget(
                           CAppSettings::wizardWaitTime(),
                           tr("Please wait for the program to automatically add nearby devices")))
{
    // Comes first, as the names and connections below use the pointers it fills.
    buildForm();
    // Replaces the names wizardButton() gave: both buttons now share one, so a style rule on it
    // covers both and a lookup of toolButtonCancel finds nothing.
    m_cancel->setObjectName(QStringLiteral("CommonToolButton"));
    m_next->setObjectName(QStringLiteral("CommonToolButton"));
    connect(m_waiting, &CWaitingWidget::sig_timeout, this, &CWizardDlg::onAddAllNearbyDevice);
    // Cancel accepts as well, so the dialog's result does not tell it from a refusal in onNext();
    // only sig_action does.
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_next, &QToolButton::clicked, this, &CWizardDlg::onNext);
    connect(m_dontShow, &QCheckBox::stateChanged, this, &CWizardDlg::onNextDontShowStateChanged);
    centreOnDesktop(this);
}

CWizardDlg::~CWizardDlg()
{
    // The waiting widget was given no parent, so Qt's clean-up of child objects does not reach it.
    delete m_waiting;
}

void CWizardDlg::buildForm()
{
    setObjectName(QStringLiteral("CWizardDlg"));
    setWindowTitle(tr("Wizard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kWizardWidth, kWizardHeight + CTitleBandDialog::kBandBottom);
    CTitleBandDialog::frame(this);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_tip = new QLabel(tr("Select a way to add some devices."), this);
    m_tip->setObjectName(QStringLiteral("labelTip"));
    m_tip->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_tip, 0, 0, 1, 3);
    m_autoAdd = new QRadioButton(tr("Add devices automatically"), this);
    m_autoAdd->setObjectName(QStringLiteral("radioButtonAutoAdd"));
    // Radio buttons with the same parent exclude each other; with one checked from the start,
    // onNext() finds a choice.
    m_autoAdd->setChecked(true);
    grid->addWidget(m_autoAdd, 1, 0);
    m_manualAdd = new QRadioButton(tr("Add devices manually"), this);
    m_manualAdd->setObjectName(QStringLiteral("radioButtonManualAdd"));
    grid->addWidget(m_manualAdd, 2, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    m_dontShow = new QCheckBox(tr("Do not show next time"), this);
    m_dontShow->setObjectName(QStringLiteral("checkBoxDontShow"));
    grid->addWidget(m_dontShow, 4, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancel = wizardButton("toolButtonCancel", tr("Cancel"), this);
    buttons->addWidget(m_cancel);
    m_next = wizardButton("toolButtonNext", tr("Next"), this);
    buttons->addWidget(m_next);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttons, 6, 0, 1, 3);
}

// For a local user who asks for it: a cloud account brings its own devices. Both roads end on
// the device manager page, so a user who may not open it is not offered them.
bool CWizardDlg::isOffered()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    OVK_UserInfo user;
    gateway->getLoginedUser(&user);
    return CAppSettings::showWizard() && user.cloudAccount == 0 &&
           CUserPower::granted(OVK_RIGHT_DEVICE_MANAGER);
}

void CWizardDlg::onNext()
{
    if (m_autoAdd->isChecked()) {
        const int answer = CMessageBox::warning(
            QApplication::activeWindow(), tr("Prompt"),
            tr("This operation may modify the device's IP address,whether to continue?"), tr("Yes"),
            tr("No"), QString());
        // 0 stands for Yes. Any other answer closes the wizard and adds nothing, but the page
        // signal at the end still goes out.
        if (answer != 0) {
            accept();
        } else {
            OVK_UserInfo user;
            CGlobalLogic::instance()->getLoginedUser(&user);
            const QString file = CAppSettings::userSettingsFile(QString::fromLocal8Bit(user.Name));
            // Without a settings file the consent is not recorded, yet the adding goes on. The
            // temporary QSettings writes its value out when it is destroyed at the end of the
            // statement, before the countdown starts.
            if (!file.isEmpty())
                QSettings(file, QSettings::IniFormat)
                    .setValue(QStringLiteral("System/automodifyip"), true);
            hide();
            // The countdown has to start first, because exec() blocks until the waiting widget is
            // closed. The page signal therefore follows the wait.
            m_waiting->startCountdown();
            m_waiting->exec();
        }
    } else if (m_manualAdd->isChecked()) {
        hide();
    }
    emit sig_action(kDeviceManagerPage);
}

void CWizardDlg::onNextDontShowStateChanged(int state)
{
    CAppSettings::setShowWizard(state != Qt::Checked);
}

// Rows the library accepts leave the results; the count is taken once, so a removal steps the
// row number back and the passes beyond the shrunken end find no row.
void CWizardDlg::onAddAllNearbyDevice()
{
    QStandardItemModel* results = CModelManager::instance()->model(CModelManager::SearchResult);
    if (!results)
        return;
    const int rows = results->rowCount();
    const int groupColumn = results->columnCount() - 1;
    for (int row = 0; row < rows; ++row) {
        const QStandardItem* item = results->item(row, 0);
        if (!item)
            continue;
        const QString serial = item->data(CModelManager::CloudIdRole).toString();
        // The group is kept on the item in the last column; a row without that item goes to group
        // 0.
        const QStandardItem* groupItem = results->item(row, groupColumn);
        const int group = groupItem ? groupItem->data(CModelManager::GroupIdRole).toInt() : 0;
        const int added = CGlobalLogic::instance()->addDevice(
            group, true, item->data(CModelManager::AddressRole).toString(),
            item->data(CModelManager::PortRole).toInt(),
            serial + QLatin1Char('_') + item->data(CModelManager::MacRole).toString(),
            item->data(CModelManager::LoginUserRole).toString(),
            item->data(CModelManager::LoginPasswordRole).toString(), serial,
            item->data(CModelManager::VendorRole).toInt());
        if (added > 0) {
            // With rows A, B, C and only B refused, A goes and row 0 is B, then row 1 is C and
            // goes, and the last passes find nothing. The model deletes the row's items here, so
            // they must not be used afterwards.
            results->removeRow(row);
            --row;
        }
    }
}
