/*
 * Builds ten item boxes under one "All Default" box and turns their ticks into the restore flags
 * of a RESUME_DEFAULT_INFO record. ITEM_BOXES drives the construction, and m_items, indexed by
 * MorrowRestoreItem, is what load(), store() and the slots share afterwards. The item slots meet
 * in onItemStateChanged(), which sets "All Default" from the items, as onStateChangedAllDefault()
 * sets the items from it. The two set each other off through signals and come to rest because a
 * box that already has the wanted state emits nothing.
 */
#include "cresumedefaultconfig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The margin is kept right of Cancel and below both buttons. The gap between them equals the one
// in the constructor's geometry: 790 - (670 + 91) = 29.
constexpr int kCornerMargin = 12;
constexpr int kButtonGap = 29;

// One item box: the flag it sets, its object name, its untranslated caption and its grid cell. The
// item picks the slot in m_items, so the order of the table does not affect the record.
struct ItemBox
{
    MorrowRestoreItem item;
    const char* name;
    const char* text;
    int row;
    int column;
};

// Every item appears once: a repeated one would overwrite its slot in m_items and leave another
// null for store() to dereference. The rows start at 1 because "All Default" takes row 0.
// QT_TRANSLATE_NOOP only marks the captions for translation, and its context has to match the
// class whose tr() looks them up.
const ItemBox ITEM_BOXES[] = {
    {MORROW_RESTORE_GENERAL, "checkBoxGeneralConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "General Config"), 1, 0},
    {MORROW_RESTORE_ENCODE, "checkBoxEncodeConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Encode Config"), 1, 1},
    {MORROW_RESTORE_RECORD, "checkBoxRecordConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Record Config"), 2, 0},
    {MORROW_RESTORE_NET_SERVICE, "checkBoxNetService",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Network Service"), 3, 1},
    {MORROW_RESTORE_NET_COMMON, "checkBoxNetCommonConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Network Config"), 3, 0},
    {MORROW_RESTORE_ALARM, "checkBoxAlarmConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Alarm Config"), 2, 1},
    {MORROW_RESTORE_COMMON, "checkBoxCommConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Common Config"), 5, 0},
    {MORROW_RESTORE_USER_MANAGER, "checkBoxUserManager",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "User Manager"), 4, 1},
    {MORROW_RESTORE_DISPLAY, "checkBoxDisplayConfig",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Display Config"), 4, 0},
    {MORROW_RESTORE_CAMERA, "checkBoxCameraPara",
     QT_TRANSLATE_NOOP("CResumeDefaultConfig", "Camera Parameter"), 5, 1},
};

} // namespace

// Every answer shows or hides the offered boxes, before the page's own record too.
CResumeDefaultConfig::CResumeDefaultConfig(QWidget* parent)
    : CRecordPage(OVK_CFG_RESUME_DEFAULT, parent, RecordLoadRule::EveryAnswer)
{
    setObjectName(QStringLiteral("CResumeDefaultConfig"));
    setWindowTitle(QStringLiteral("CResumeDefaultConfig"));
    resize(852, 614);
    auto* label = new QLabel(tr("Please select the items you want to restore default!"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(50, 40, 351, 21);
    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("layoutWidget"));
    boxes->setGeometry(50, 90, 351, 251);
    auto* grid = new QGridLayout(boxes);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_allDefault = new QCheckBox(tr("All Default"), boxes);
    m_allDefault->setObjectName(QStringLiteral("checkBoxAllDefault"));
    grid->addWidget(m_allDefault, 0, 0);
    for (const ItemBox& entry : ITEM_BOXES) {
        auto* box = new QCheckBox(tr(entry.text), boxes);
        box->setObjectName(QLatin1String(entry.name));
        grid->addWidget(box, entry.row, entry.column);
        m_items[size_t(entry.item)] = box;
    }
    m_ok = new QToolButton(this);
    m_ok->setObjectName(QStringLiteral("toolButtonOK"));
    m_ok->setText(tr("OK"));
    // Only the sizes last: resizeEvent() moves both buttons.
    m_ok->setGeometry(670, 570, 91, 31);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setGeometry(790, 570, 81, 31);
    // The skin styles command buttons by this name.
    m_ok->setObjectName(QStringLiteral("CommonToolButton"));
    m_cancel->setObjectName(QStringLiteral("CommonToolButton"));

    connect(m_allDefault, &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedAllDefault);
    connect(m_items[MORROW_RESTORE_GENERAL], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedGeneralConfig);
    connect(m_items[MORROW_RESTORE_RECORD], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedRecordConfig);
    connect(m_items[MORROW_RESTORE_NET_COMMON], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedNetCommonConfig);
    connect(m_items[MORROW_RESTORE_DISPLAY], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedDisplayConfig);
    connect(m_items[MORROW_RESTORE_COMMON], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedCommConfig);
    connect(m_items[MORROW_RESTORE_ENCODE], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedEncodeConfig);
    connect(m_items[MORROW_RESTORE_ALARM], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedAlarmConfig);
    connect(m_items[MORROW_RESTORE_NET_SERVICE], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedNetService);
    connect(m_items[MORROW_RESTORE_USER_MANAGER], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedUserManager);
    connect(m_items[MORROW_RESTORE_CAMERA], &QCheckBox::stateChanged, this,
            &CResumeDefaultConfig::onStateChangedCameraPara);
    connect(m_ok, &QToolButton::clicked, this, &CResumeDefaultConfig::onSaveConfig);
    connect(m_cancel, &QToolButton::clicked, this, &CResumeDefaultConfig::returnToMainPanel);
}

// The tab is smaller than the form at the window's least size: the two buttons keep to the
// bottom right corner, where they show whatever the tab's size.
void CResumeDefaultConfig::resizeEvent(QResizeEvent* event)
{
    CRecordPage::resizeEvent(event);
    // For a page of 852 by 614, top is 614 - 12 - 31 = 571, Cancel goes to x = 852 - 12 - 81 = 759
    // and OK to 759 - 29 - 91 = 639. Cancel moves first because OK is placed from its new x.
    const int top = height() - kCornerMargin - m_cancel->height();
    m_cancel->move(width() - kCornerMargin - m_cancel->width(), top);
    m_ok->move(m_cancel->x() - kButtonGap - m_ok->width(), top);
}

// The boxes do not follow the restore flags the device sends: they keep what the operator chose.
void CResumeDefaultConfig::load(const RESUME_DEFAULT_INFO& record)
{
    // Only these three items depend on an offer byte here; the other seven boxes are left as they
    // are. Hiding a box does not untick it.
    m_items[MORROW_RESTORE_COMMON]->setVisible(record.offerCommonConfig != 0);
    m_items[MORROW_RESTORE_CAMERA]->setVisible(record.offerCameraParam != 0);
    m_items[MORROW_RESTORE_ENCODE]->setVisible(record.offerEncodeConfig != 0);
}

// Hidden boxes count too; the offer bytes go back as received.
void CResumeDefaultConfig::store(RESUME_DEFAULT_INFO& record)
{
    // Slot i of m_items gives flag i, so MorrowRestoreItem has to number the items in the order of
    // the record's flags.
    for (size_t i = 0; i < m_items.size(); ++i)
        record.restoreDefaultItems[i] = m_items[i]->isChecked() ? 1 : 0;
}

void CResumeDefaultConfig::onStateChangedAllDefault(int state)
{
    // Clearing "All Default" must leave the items alone: onItemStateChanged() clears it when a
    // single item is unticked, and passing that on would untick the other nine.
    if (state != Qt::Checked)
        return;
    // Each box that changes runs its own slot at once, but "All Default" is already checked by
    // then, so setting it again emits nothing and this loop is not entered twice.
    for (QCheckBox* box : m_items)
        box->setChecked(true);
}

// stateChanged carries the state but not the sender, so this slot and the nine below each name
// their own box to onItemStateChanged().
void CResumeDefaultConfig::onStateChangedGeneralConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_GENERAL], state);
}

void CResumeDefaultConfig::onStateChangedRecordConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_RECORD], state);
}

void CResumeDefaultConfig::onStateChangedNetCommonConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_NET_COMMON], state);
}

void CResumeDefaultConfig::onStateChangedDisplayConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_DISPLAY], state);
}

void CResumeDefaultConfig::onStateChangedCommConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_COMMON], state);
}

void CResumeDefaultConfig::onStateChangedEncodeConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_ENCODE], state);
}

void CResumeDefaultConfig::onStateChangedAlarmConfig(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_ALARM], state);
}

void CResumeDefaultConfig::onStateChangedNetService(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_NET_SERVICE], state);
}

void CResumeDefaultConfig::onStateChangedUserManager(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_USER_MANAGER], state);
}

void CResumeDefaultConfig::onStateChangedCameraPara(int state)
{
    onItemStateChanged(m_items[MORROW_RESTORE_CAMERA], state);
}

void CResumeDefaultConfig::onItemStateChanged(QCheckBox* item, int state)
{
    if (state != Qt::Checked) {
        m_allDefault->setChecked(false);
        return;
    }
    // The state already tells that item is checked, so only the others are looked at. Hidden boxes
    // count here as well: with nine ticked and a hidden tenth unticked, "All Default" stays clear.
    for (QCheckBox* box : m_items) {
        if (box != item && !box->isChecked())
            return;
    }
    m_allDefault->setChecked(true);
}
