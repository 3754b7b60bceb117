/*
 * Edits a record that holds several dynamic DNS entries through one set of fields. Loading fills
 * the type list from the record, and the index picked there selects the entry that is shown and
 * stored. Since the fields change their entry with the list, they have no bindings; onSelectDDNS()
 * and store() copy the values by hand. Storing needs a picked type, which holdsEntry() tells.
 */
#include "cnetddnsconfig.h"

#include "netfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// The form's texts have a context of their own.
QString formText(const char* text)
{
    // QT_TRANSLATE_NOOP only marks a literal for the translation tools; the lookup happens here.
    // The context must be spelled the same in both places or the text stays untranslated.
    return QCoreApplication::translate("CNETDDNSConfig", text);
}

} // namespace

CNetDDNSConfig::CNetDDNSConfig(QWidget* parent) : CRecordPage(OVK_CFG_NET_DDNS, parent)
{
    using NetFields::lineEdit;
    setObjectName(QStringLiteral("CNETDDNSConfig"));
    auto* grid = new QGridLayout(this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("comboBoxDDNSType"));
    m_type->setMinimumWidth(200);
    m_enable = new QCheckBox(formText(QT_TRANSLATE_NOOP("CNETDDNSConfig", "Enable")), this);
    m_enable->setObjectName(QStringLiteral("checkBoxEnable"));
    m_domain = lineEdit(this, "lineEditDomain");
    m_userName = lineEdit(this, "lineEditUserName");
    m_password = lineEdit(this, "lineEditPassword");
    m_password->setEchoMode(QLineEdit::Password);
    auto* domain = new QLabel(formText(QT_TRANSLATE_NOOP("CNETDDNSConfig", "Domain")), this);
    auto* userName = new QLabel(formText(QT_TRANSLATE_NOOP("CNETDDNSConfig", "UserName")), this);
    auto* password = new QLabel(formText(QT_TRANSLATE_NOOP("CNETDDNSConfig", "Password")), this);
    NetFields::addRow(grid, 0,
                      new QLabel(formText(QT_TRANSLATE_NOOP("CNETDDNSConfig", "DDNS Type")), this),
                      m_type);
    grid->addWidget(m_enable, 0, 2);
    NetFields::addRow(grid, 1, domain, m_domain);
    NetFields::addRow(grid, 2, userName, m_userName);
    NetFields::addRow(grid, 3, password, m_password);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);

    // Every type's entry has fields of the same widths.
    const NET_DDNS_ENTRY& entry = record().entries[0];
    // The entry serves only for the widths of its arrays, so the limits hold for whichever type is
    // picked later.
    m_limits.server(m_domain, domain, entry.domain, m_enable);
    m_limits.text(m_userName, userName, entry.userName);
    m_limits.text(m_password, password, entry.password);

    connect(m_type, &QComboBox::currentIndexChanged, this, &CNetDDNSConfig::onSelectDDNS);
    connect(m_enable, &QCheckBox::stateChanged, this, &CNetDDNSConfig::onCheckEnabledChanged);
}

// The record has room for five types, whatever count the device gives.
void CNetDDNSConfig::load(const NET_DDNS_CONFIG_INFO& record)
{
    qDebug() << "Update DDNS Config";
    // Clearing resets the index to -1, which onSelectDDNS() ignores. Without it a second load
    // would add its types after the old ones, and an unchanged index would not refresh the fields.
    m_type->clear();
    // A count of -1 becomes 0 and a count of 9 becomes 5, so the loop stays within the arrays.
    const int types = std::clamp<int32_t>(record.typeCount, 0, MORROW_DDNS_TYPES);
    for (int i = 0; i < types; ++i) {
        // The device's names are Latin-1; the translations' source texts are UTF-8.
        const char* field = record.typeNames[i];
        // A name may fill its field with no NUL at the end, so the length is bounded by the
        // field's size.
        const QString name =
            QString::fromLatin1(field, qsizetype(qstrnlen(field, sizeof record.typeNames[i])));
        // The first item added to an empty list becomes the current one, so onSelectDDNS() can run
        // already here. It reads record(), not the argument, and so relies on both being the same
        // data.
        m_type->addItem(tr(name.toUtf8().constData()), i);
    }
    m_type->setCurrentIndex(types > 0 ? 0 : -1);
}

bool CNetDDNSConfig::holdsEntry()
{
    return m_type->currentIndex() >= 0;
}

bool CNetDDNSConfig::inputAcceptable()
{
    return m_limits.acceptable();
}

void CNetDDNSConfig::store(NET_DDNS_CONFIG_INFO& record)
{
    // The index must not be -1, which would reach before the array. Only the picked entry is
    // written; the others keep what the record holds.
    NET_DDNS_ENTRY& entry = record.entries[m_type->currentIndex()];
    entry.enable = m_enable->isChecked() ? 1 : 0;
    CRecordBindings::writeText(m_domain->text(), entry.domain, sizeof entry.domain);
    CRecordBindings::writeText(m_userName->text(), entry.userName, sizeof entry.userName);
    CRecordBindings::writeText(m_password->text(), entry.password, sizeof entry.password);
}

// Another type's entry replaces what the form showed; edits not saved are dropped.
void CNetDDNSConfig::onSelectDDNS(int index)
{
    if (index < 0)
        return;
    const NET_DDNS_ENTRY& entry = record().entries[index];
    m_enable->setChecked(entry.enable != 0);
    m_domain->setText(CRecordBindings::readText(entry.domain, sizeof entry.domain));
    m_userName->setText(CRecordBindings::readText(entry.userName, sizeof entry.userName));
    m_password->setText(CRecordBindings::readText(entry.password, sizeof entry.password));
    // The fields follow the entry even when setChecked() changed nothing and so sent no signal.
    onCheckEnabledChanged(entry.enable != 0 ? Qt::Checked : Qt::Unchecked);
}

void CNetDDNSConfig::onCheckEnabledChanged(int state)
{
    for (QLineEdit* edit : {m_domain, m_userName, m_password})
        edit->setEnabled(state != Qt::Unchecked);
}
