/*
 * Lets the user pick a group, shows its name and memo, and sends the whole entry to the device for
 * deletion. loadUserManageInfo copies the groups into m_groups and fills the box in the same
 * order, so one index serves both. After an accepted result the entry leaves both, and the first
 * remaining group is shown.
 */
#include "cusermanagerdeletegroup.h"

#include "accountfields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Room for the longest translation of the labels, left of the fields at x 280.
constexpr int kLabelWidth = 125;
constexpr int kLabelHeight = 22;

QLabel* placedLabel(const QString& text, const char* name, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

CUserManagerDeleteGroup::CUserManagerDeleteGroup(QWidget* parent) : CAccountDialog(parent)
{
    setObjectName(QStringLiteral("CUserManagerDeleteGroup"));
    setWindowTitle(tr("CUserManagerDeleteGroup"));
    resize(604, 381);
    // Placed by hand, not laid out: each label is made its field's buddy here.
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("comboBoxGroup"));
    m_group->setGeometry(280, 60, 111, 22);
    placedLabel(tr("Group"), "labelGroup", QRect(150, 60, kLabelWidth, kLabelHeight), this)
        ->setBuddy(m_group);
    m_groupName = new QLineEdit(this);
    m_groupName->setObjectName(QStringLiteral("lineEditGroupName"));
    m_groupName->setGeometry(280, 110, 113, 20);
    placedLabel(tr("GroupName"), "labelGroupName", QRect(150, 110, kLabelWidth, kLabelHeight), this)
        ->setBuddy(m_groupName);
    m_describe = new QLineEdit(this);
    m_describe->setObjectName(QStringLiteral("lineEditDescribe"));
    m_describe->setGeometry(280, 160, 241, 20);
    placedLabel(tr("Memo"), "labelDescribe", QRect(150, 160, kLabelWidth, kLabelHeight), this)
        ->setBuddy(m_describe);

    QToolButton* ok = commandButton(this, tr("OK"), QRect(170, 260, 91, 31));
    QToolButton* cancel = commandButton(this, tr("Cancel"), QRect(290, 260, 91, 31));
    placeAtScreenCentre();
    connect(ok, &QToolButton::clicked, this, &CUserManagerDeleteGroup::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CUserManagerDeleteGroup::onbtnCancel);
    // Filling the box and removing items also reach this slot, so m_groups must be up to date
    // before the box changes.
    connect(m_group, &QComboBox::currentIndexChanged, this,
            &CUserManagerDeleteGroup::onGroupNameChanged);
}

int CUserManagerDeleteGroup::loadUserManageInfo(long device, int channel, int code,
                                                const _USER_MANAGE_INFO* info)
{
    if (!info)
        return 0;
    m_request = {};
    takeAccountSet(device, channel, code, *info);
    const _USER_MANAGE_INFO& set = accounts();
    // Rebuilt before the box, whose first added item already signals index 0 and is looked up
    // here. A separate list also lets deleted groups go while the set from accounts() stays as it
    // was.
    m_groups.clear();
    for (int i = 0; i < AccountFields::groupCount(set); ++i)
        m_groups.append(set.groups[i]);
    m_group->clear();
    for (const _USER_GROUP_INFO& group : std::as_const(m_groups)) {
        const QString name = AccountFields::text(group.name);
        m_group->addItem(name, name);
    }
    // Needed for a device without groups: 0 is then outside the empty list, and both fields are
    // blanked.
    showGroup(0);
    return 1;
}

void CUserManagerDeleteGroup::showGroup(int index)
{
    // Covers -1, the index of an empty box, as well as one past the end; with two groups only 0
    // and 1 are listed.
    const bool listed = index >= 0 && index < m_groups.size();
    m_groupName->setText(listed ? AccountFields::text(m_groups.at(index).name) : QString());
    m_describe->setText(listed ? AccountFields::text(m_groups.at(index).memo) : QString());
}

void CUserManagerDeleteGroup::onGroupNameChanged(int index)
{
    showGroup(index);
}

// With no group listed there is nothing to delete.
void CUserManagerDeleteGroup::onbtnOK()
{
    const int index = m_group->currentIndex();
    if (index < 0 || index >= m_groups.size())
        return;
    // Copied out of the list, so the buffer sent stays valid when the entry is removed later.
    m_request = m_groups.at(index);
    sendOperation(reinterpret_cast<char*>(&m_request), int(sizeof m_request));
}

void CUserManagerDeleteGroup::onbtnCancel()
{
    close();
}

void CUserManagerDeleteGroup::onUpdateDeleteGroupResult(int result)
{
    // After a refused result the list stays complete and the same group can be tried again.
    if (!showResult(OVK_CFG_DELETE_GROUP, result))
        return;
    const int index = m_group->currentIndex();
    if (index >= 0 && index < m_groups.size()) {
        // The list goes first, because removing the box item can signal a new index that is looked
        // up in it. With A, B and C and index 1, both end as A and C, and A is shown next.
        m_groups.removeAt(index);
        m_group->removeItem(index);
    }
    m_group->setCurrentIndex(0);
    // Called directly, since the index may still be 0 while another group now stands there, which
    // signals nothing. After the last group it is -1 and the fields go blank.
    showGroup(m_group->currentIndex());
}
