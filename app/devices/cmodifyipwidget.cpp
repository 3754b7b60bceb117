#include "cmodifyipwidget.h"

#include "caddressfield.h"
#include "cappsettings.h"
#include "cdeviceendpoint.h"
#include "cfieldnames.h"
#include "cfirstfield.h"
#include "cgloballogic.h"
#include "cinputvalidators.h"
#include "cnumberrange.h"
#include "ctextfieldlimit.h"
#include "fancymessagebox.h"
#include "ui_cmodifyipwidget.h"

namespace {

constexpr int kLongestLogin = 31;

} // namespace

CModifyIPWidget::CModifyIPWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CModifyIPWidget>())
{
    m_ui->setupUi(this);
    CFieldNames::byLabels(this);
    // It lies over the table's rows, which must not show through; the skin gives the colour.
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground);
    CAddressField::attach(m_ui->lineEditIP, CFieldNames::labelName(m_ui->labelIP));
    CAddressField::attach(m_ui->lineEditSubMask, CFieldNames::labelName(m_ui->labelSubMask));
    CAddressField::attach(m_ui->lineEditGateway, CFieldNames::labelName(m_ui->labelGateway));
    m_ui->lineEditPort->setValidator(new CStrictIntValidator(
        CDeviceEndpoint::kLowestPort, CDeviceEndpoint::kHighestPort, m_ui->lineEditPort));
    CNumberRange::attach(m_ui->lineEditPort, CFieldNames::labelName(m_ui->labelPort));
    // The device takes its login as the device dialog's fields do.
    CTextFieldLimit::apply(m_ui->lineEditUserName, m_ui->labelUserName, kLongestLogin, 0);
    CTextFieldLimit::apply(m_ui->lineEditPassword, m_ui->labelPassword, kLongestLogin, 0);
    m_ui->lineEditUserName->setText(CAppSettings::defaultUser());
    connect(m_ui->toolButtonOK, &QToolButton::clicked, this, &CModifyIPWidget::onSave);
}

CModifyIPWidget::~CModifyIPWidget() = default;

void CModifyIPWidget::setAddress(const QString& address)
{
    m_ui->lineEditIP->setText(address);
}

void CModifyIPWidget::setPort(int port)
{
    m_ui->lineEditPort->setText(QString::number(port));
}

void CModifyIPWidget::setSubMask(const QString& mask)
{
    m_ui->lineEditSubMask->setText(mask);
}

void CModifyIPWidget::setGateway(const QString& gateway)
{
    m_ui->lineEditGateway->setText(gateway);
}

// An address that is not whole, or a port outside 1 to 65535, would put the device out of reach;
// it is refused here, before anything is sent.
void CModifyIPWidget::onSave()
{
    if (CAddressField::stopsSave(m_ui->lineEditIP) || CNumberRange::stopsSave(m_ui->lineEditPort))
        return;
    bool isNumber = false;
    const int port = m_ui->lineEditPort->text().toInt(&isNumber);
    if (!isNumber || !CDeviceEndpoint::isPort(port)) {
        CNumberRange::of(m_ui->lineEditPort)->tell();
        m_ui->lineEditPort->setFocus();
        return;
    }
    if (CAddressField::stopsSave(m_ui->lineEditSubMask) ||
        CAddressField::stopsSave(m_ui->lineEditGateway))
        return;
    const QString address = m_ui->lineEditIP->text();
    const QString mask = m_ui->lineEditSubMask->text();
    const QString gateway = m_ui->lineEditGateway->text();
    const int result = CGlobalLogic::instance()->modifyIPWithoutLogin(
        m_deviceKey.toLocal8Bit().constData(), address.toLocal8Bit().constData(), port,
        mask.toLocal8Bit().constData(), gateway.toLocal8Bit().constData(),
        m_ui->lineEditUserName->text().toLocal8Bit().constData(),
        m_ui->lineEditPassword->text().toLocal8Bit().constData());
    if (result <= 0) {
        FancyMessageBox::showMessage(CGlobalLogic::errorText(result), m_ui->toolButtonOK);
        return;
    }
    FancyMessageBox::showMessage(tr("Success!"), m_ui->toolButtonOK);
    emit ipSaved(m_row, address, port, mask, gateway);
}

// The table opens the form by focusing it: the keys go on to its first field to fill.
void CModifyIPWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    CFirstField::focus(this);
}
