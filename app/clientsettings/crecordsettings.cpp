/*
 * Edits the storage settings and one record plan per window, and writes both through the client
 * library on Apply. m_plans caches plans by window number, with -1 for "All", and m_edits notes as
 * bits which fields of which window were changed. The time slots write to the cache at once, while
 * the enable box is read at Apply. saveEdits then merges the marked fields into the plan stored at
 * that moment. Each showing reloads the storage settings and rebuilds the window list, whose index
 * signal displays a plan.
 */
#include "crecordsettings.h"

#include "cappsettings.h"
#include "cfieldnames.h"
#include "cgloballogic.h"
#include "clocaldrivelist.h"
#include "cmessagebox.h"
#include "cnumberrange.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace {

constexpr int kWindows = 64;
// Item data and cache key of the "All" entry; being negative, it cannot meet a real window number,
// which runs from 0 to 63.
constexpr int kAllWindows = -1;
constexpr int kDisksPerRow = 9;
constexpr int kPackageTimeStep = 5;

// The value ranges of the two numbers, from the user's settings file.
struct Range
{
    const char* minKey;
    uint minDefault;
    const char* maxKey;
    uint maxDefault;
};
constexpr Range kLeaveSpace{"Record/MinLeaveSpace", 5000, "Record/MaxLeaveSpace", 5000000};
constexpr Range kPackageTime{"Record/MinPackageTime", 5, "Record/MaxPackageTime", 120};

// The fields of a plan the operator can change.
constexpr int kEditEnable = 1;
// Single bits, so one int per window can hold several: begin and end both changed gives 2 | 4 = 6.
constexpr int kEditBegin = 2;
constexpr int kEditEnd = 4;

// Restore Default's settings.
constexpr int kDefaultLeaveSpace = 5000;
constexpr int kDefaultPackageTime = 30;

// A text that does not read as a number counts as 0; the spin boxes hold ints.
int readBound(const QSettings* file, const char* key, uint fallback)
{
    // The fallback covers both having no file and a file without the key.
    const uint value = file ? file->value(QLatin1String(key), fallback).toUInt() : fallback;
    // Capped before the cast: 3000000000 becomes 2147483647 and not a negative bound.
    return int(qMin(value, uint(INT_MAX)));
}

// Splits seconds since midnight, so 45296 becomes 12:34:56. Takes 0 to 86399; 86400 would give
// hour 24, which QTime treats as invalid.
QTime timeOfDay(int seconds)
{
    return QTime(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// The inverse of timeOfDay for whole seconds; milliseconds are dropped, and 23:59:59 gives the
// largest result, 86399.
int secondOfDay(const QTime& time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QTimeEdit* timeEditor(QWidget* parent, const char* name)
{
    auto* editor = new QTimeEdit(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->setMinimumWidth(120);
    return editor;
}

QSpinBox* numberBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setMinimumWidth(120);
    return box;
}

QToolButton* commandButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setText(text);
    button->setMinimumSize(100, 35);
    return button;
}

} // namespace

// Supplies the machine's own drives; the other constructor accepts another source for the list.
CRecordSettings::CRecordSettings(QWidget* parent)
    : CRecordSettings(parent, std::make_unique<CLocalDriveList>())
{}

// buildForm comes first because the later steps work on the widgets it makes. The connections come
// last, so values set during construction do not reach the slots. The drive source is needed just
// for buildDiskList and is freed when the constructor returns.
CRecordSettings::CRecordSettings(QWidget* parent, std::unique_ptr<IDriveList> drives)
    : CDropWidget(parent)
{
    buildForm();
    CFieldNames::byLabels(this);
    readRanges();
    CNumberRange::attach(m_sbLeaveSpace, CFieldNames::labelName(m_leaveSpaceName));
    CNumberRange::attach(m_sbPackageTime, CFieldNames::labelName(m_packageTimeName));
    buildDiskList(*drives);
    connect(comboBoxWindow, &QComboBox::currentIndexChanged, this,
            &CRecordSettings::onCurrentWindow);
    connect(m_teStart, &QTimeEdit::timeChanged, this, &CRecordSettings::onBeginTime);
    connect(m_teEnd, &QTimeEdit::timeChanged, this, &CRecordSettings::onEndTime);
    connect(m_btnApply, &QToolButton::clicked, this, &CRecordSettings::onApply);
    connect(m_btnDefault, &QToolButton::clicked, this, &CRecordSettings::onDefault);
}

CRecordSettings::~CRecordSettings() = default;

// Makes and lays out the widgets without their values: ranges come from readRanges, the offered
// disks from buildDiskList, and the values and window list from showEvent.
void CRecordSettings::buildForm()
{
    setObjectName(QStringLiteral("RecordSettings"));
    setStyleSheet(QStringLiteral("#RecordSettings{background:transparent;}"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(35, 20, 35, 20);
    page->setSpacing(12);

    auto* storageGroup = new QGroupBox(tr("Storage Setting"), this);
    storageGroup->setObjectName(QStringLiteral("ButtonPanelGroup"));
    auto* storage = new QVBoxLayout(storageGroup);
    gridGroupBox = new QGroupBox(storageGroup);
    gridGroupBox->setObjectName(QStringLiteral("gridGroupBox"));
    gridGroupBox->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    m_diskGrid = new QGridLayout(gridGroupBox);
    m_diskGrid->setContentsMargins(0, 4, 0, 4);
    m_diskGrid->setHorizontalSpacing(16);
    storage->addWidget(gridGroupBox);

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(10);
    m_sbLeaveSpace = numberBox(storageGroup, "m_sbLeaveSpace");
    labelReseveSpace = new QLabel(storageGroup);
    labelReseveSpace->setObjectName(QStringLiteral("labelReseveSpace"));
    m_leaveSpaceName = new QLabel(tr("Disk Reserve Space:"), storageGroup);
    numbers->addWidget(m_leaveSpaceName, 0, 0);
    numbers->addWidget(m_sbLeaveSpace, 0, 1);
    numbers->addWidget(labelReseveSpace, 0, 2);
    m_sbPackageTime = numberBox(storageGroup, "m_sbPackageTime");
    // The step applies to arrow keys and the wheel; it does not round a typed number to a multiple
    // of 5.
    m_sbPackageTime->setSingleStep(kPackageTimeStep);
    labelPacketTime = new QLabel(storageGroup);
    labelPacketTime->setObjectName(QStringLiteral("labelPacketTime"));
    m_packageTimeName = new QLabel(tr("File Packet Time:"), storageGroup);
    numbers->addWidget(m_packageTimeName, 1, 0);
    numbers->addWidget(m_sbPackageTime, 1, 1);
    numbers->addWidget(labelPacketTime, 1, 2);
    // Radio buttons with the same parent exclude each other by default, so these two need no
    // button group.
    m_rbStopRec = new QRadioButton(tr("Stop recording"), storageGroup);
    m_rbStopRec->setObjectName(QStringLiteral("m_rbStopRec"));
    m_rbRecover = new QRadioButton(tr("Overwrite"), storageGroup);
    m_rbRecover->setObjectName(QStringLiteral("m_rbRecover"));
    auto* full = new QHBoxLayout;
    full->setSpacing(20);
    full->addWidget(m_rbStopRec);
    full->addWidget(m_rbRecover);
    full->addStretch();
    numbers->addWidget(new QLabel(tr("When the storage space is full"), storageGroup), 2, 0);
    numbers->addLayout(full, 2, 1, 1, 3);
    numbers->setColumnStretch(3, 1);
    storage->addLayout(numbers);
    page->addWidget(storageGroup);

    auto* planGroup = new QGroupBox(tr("Record Setting"), this);
    planGroup->setObjectName(QStringLiteral("ButtonPanelGroup"));
    auto* planForm = new QGridLayout(planGroup);
    planForm->setHorizontalSpacing(10);
    comboBoxWindow = new QComboBox(planGroup);
    comboBoxWindow->setObjectName(QStringLiteral("comboBoxWindow"));
    comboBoxWindow->setMinimumWidth(120);
    planForm->addWidget(new QLabel(tr("Windows"), planGroup), 0, 0);
    planForm->addWidget(comboBoxWindow, 0, 1);
    m_ckbEnable = new QCheckBox(tr("Enable Record"), planGroup);
    m_ckbEnable->setObjectName(QStringLiteral("m_ckbEnable"));
    planForm->addWidget(m_ckbEnable, 1, 0, 1, 4);
    m_teStart = timeEditor(planGroup, "m_teStart");
    m_teEnd = timeEditor(planGroup, "m_teEnd");
    planForm->addWidget(new QLabel(tr("Time Span:"), planGroup), 2, 0);
    planForm->addWidget(m_teStart, 2, 1);
    planForm->addWidget(new QLabel(tr("To"), planGroup), 2, 2);
    planForm->addWidget(m_teEnd, 2, 3);
    planForm->setColumnStretch(4, 1);
    page->addWidget(planGroup);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_btnApply = commandButton(tr("Apply"), this);
    m_btnDefault = commandButton(tr("Restore Default"), this);
    buttons->addStretch();
    buttons->addWidget(m_btnApply);
    buttons->addWidget(m_btnDefault);
    buttons->addStretch();
    page->addLayout(buttons);
    page->addStretch();
}

// Called from the constructor, so the ranges belong to the user who is logged in when the page is
// built.
void CRecordSettings::readRanges()
{
    // The name is measured with qstrnlen up to the size of its array, so one that fills the array
    // without a closing zero is not read past the end.
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    // A name that is not one plain path component reads no file: the defaults hold.
    const QString path = CAppSettings::userSettingsFile(
        QString::fromLocal8Bit(user.Name, int(qstrnlen(user.Name, sizeof user.Name))));
    std::unique_ptr<QSettings> file;
    if (!path.isEmpty())
        file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // readBound accepts a null file: without one, the boxes get 5000 to 5000000 and 5 to 120.
    const int minSpace = readBound(file.get(), kLeaveSpace.minKey, kLeaveSpace.minDefault);
    const int maxSpace = readBound(file.get(), kLeaveSpace.maxKey, kLeaveSpace.maxDefault);
    const int minTime = readBound(file.get(), kPackageTime.minKey, kPackageTime.minDefault);
    const int maxTime = readBound(file.get(), kPackageTime.maxKey, kPackageTime.maxDefault);
    // If a file gives a maximum below its minimum, Qt makes the minimum the only legal value.
    m_sbLeaveSpace->setRange(minSpace, maxSpace);
    m_sbPackageTime->setRange(minTime, maxTime);
    labelReseveSpace->setText(tr("%1-%2(MB)").arg(minSpace).arg(maxSpace));
    labelPacketTime->setText(tr("%1-%2(%3)").arg(minTime).arg(maxTime).arg(tr("minute")));
}

// Built once: a volume attached later is offered after the next start.
void CRecordSettings::buildDiskList(const IDriveList& drives)
{
    // Each path has to end in a slash, since the name of the probe folder is appended directly.
    for (const QString& drive : drives.drives()) {
        // The root file system holds the system and is never a record disk.
        if (drive == QDir::rootPath())
            continue;
        // Only a volume where a folder can be made is offered; a probe folder already there
        // (or a read-only or missing volume) skips it.
        const QString probe = drive + QStringLiteral("qelmtest/");
        if (!QDir().mkdir(probe))
            continue;
        // Reached only when mkdir has just made the folder, so one that was there before is not
        // removed.
        QDir().rmdir(probe);
        addDiskBox(drive);
    }
}

// The number of boxes so far is the next free place: the tenth box has place 9 and goes to row 1,
// column 0. The drive text is the map key and also what Apply stores. Adding the same text twice
// would leave the first box on the page but out of the map, which is why loadSettings looks it up
// beforehand.
void CRecordSettings::addDiskBox(const QString& drive)
{
    const int place = int(m_diskBoxes.size());
    auto* box = new QCheckBox(drive, this);
    m_diskGrid->addWidget(box, place / kDisksPerRow, place % kDisksPerRow);
    m_diskBoxes.insert(drive, box);
}

void CRecordSettings::showEvent(QShowEvent* event)
{
    loadSettings();
    // Rebuilding the list displays "All" through its own index notice.
    comboBoxWindow->clear();
    // The first item added to the empty box becomes current at once and runs onCurrentWindow, so
    // its data has to be given together with its text.
    comboBoxWindow->addItem(tr("All"), kAllWindows);
    // The text counts from 1 and the data from 0: "1" carries window 0 and "64" carries window 63.
    for (int window = 0; window < kWindows; ++window)
        comboBoxWindow->addItem(QStringLiteral("%1").arg(window + 1), window);
    // The index is already 0 since the first item went in, so this sends no second notice.
    comboBoxWindow->setCurrentIndex(0);
    CDropWidget::showEvent(event);
}

void CRecordSettings::loadSettings()
{
    OVK_RecordSettings settings;
    CGlobalLogic::instance()->getRecordSettings(&settings);
    // setValue pulls a number into the box's range: with the default range a stored 100 is shown
    // as 5000, and an Apply would then store 5000.
    m_sbLeaveSpace->setValue(settings.LeaveSpace);
    m_sbPackageTime->setValue(settings.PackageTime);
    (settings.IsCover ? m_rbRecover : m_rbStopRec)->setChecked(true);
    // A stored disk the list does not offer (a volume not attached now, a folder of its own) is
    // shown too: an Apply keeps it unless the operator unticks it.
    for (const std::string& disk : settings.Disks) {
        // The stored names are in the local 8-bit encoding, and onApply writes them with
        // toLocal8Bit; the two conversions have to match or a stored disk would not find its box
        // again.
        const QString text = QString::fromLocal8Bit(disk.data(), qsizetype(disk.size()));
        if (!text.isEmpty() && !m_diskBoxes.contains(text))
            addDiskBox(text);
    }
    // Sets each box either way, so a disk that is no longer stored loses its tick. The comparison
    // is by exact text: "/data" and "/data/" are two different disks.
    for (auto it = m_diskBoxes.cbegin(); it != m_diskBoxes.cend(); ++it) {
        bool stored = false;
        for (const std::string& disk : settings.Disks)
            stored =
                stored || QString::fromLocal8Bit(disk.data(), qsizetype(disk.size())) == it.key();
        it.value()->setChecked(stored);
    }
}

// Returns the cached plan of a window, making a default one with that number on first use; -1 gets
// an entry like the others. The reference points into m_plans, so callers change the cached plan
// in place.
OVK_RecordPlan& CRecordSettings::plan(int window)
{
    auto it = m_plans.find(window);
    if (it == m_plans.end()) {
        OVK_RecordPlan fresh;
        fresh.Wnd = window;
        it = m_plans.insert(window, fresh);
    }
    return it.value();
}

// Every display reads the stored plan again: span edits not applied are dropped when the
// library holds a plan for the window. "All" shows window 1's plan.
void CRecordSettings::onCurrentWindow(int index)
{
    // Clearing the list sends index -1. Its item data would convert to 0, which is a real window.
    if (index < 0)
        return;
    m_currentWindow = comboBoxWindow->itemData(index).toInt();
    OVK_RecordPlan& record = plan(m_currentWindow);
    // "All" reads window 0 and leaves m_edits alone, because its edits are spread over the 64
    // windows and showing one plan does not undo them. For a single window a successful read
    // refills the cached plan, so its marks go too.
    if (OVK_Client_GetRecordPlan(m_currentWindow == kAllWindows ? 0 : m_currentWindow, &record) ==
            1 &&
        m_currentWindow != kAllWindows)
        m_edits.remove(m_currentWindow);
    // setTime emits timeChanged, which leads to setSpan; without this flag, merely showing a plan
    // would mark its times as edited.
    m_displaying = true;
    m_shownEnable = record.Enable != 0;
    m_ckbEnable->setChecked(m_shownEnable);
    m_teStart->setTime(timeOfDay(record.Begin));
    m_teEnd->setTime(timeOfDay(record.End));
    m_displaying = false;
}

// Adds the bits to those already set. "All" marks windows 0 to 63 and not itself, so onApply can
// pass each key of m_edits to the library as a window number.
void CRecordSettings::markEdited(int fields)
{
    if (m_currentWindow != kAllWindows) {
        m_edits[m_currentWindow] |= fields;
        return;
    }
    for (int window = 0; window < kWindows; ++window)
        m_edits[window] |= fields;
}

// The member pointer chooses Begin or End, so both time slots share this code; editedField must be
// the bit of the same field. The value goes into the cache and reaches the library at Apply.
void CRecordSettings::setSpan(int32_t OVK_RecordPlan::*field, int editedField, const QTime& time)
{
    if (m_displaying)
        return;
    const int second = secondOfDay(time);
    plan(m_currentWindow).*field = second;
    // The "All" plan took the value above. Each window needs its own copy as well, because
    // saveEdits reads the edited fields from the window's own cached plan.
    if (m_currentWindow == kAllWindows)
        for (int window = 0; window < kWindows; ++window)
            plan(window).*field = second;
    markEdited(editedField);
}

void CRecordSettings::onBeginTime(const QTime& time)
{
    setSpan(&OVK_RecordPlan::Begin, kEditBegin, time);
}

void CRecordSettings::onEndTime(const QTime& time)
{
    setSpan(&OVK_RecordPlan::End, kEditEnd, time);
}

// Reads the stored plan again and lays just the marked fields over it. If End alone was changed,
// fields is 4: Enable and Begin keep what the library returns now, even if that differs from the
// cache, and End comes from the cache.
void CRecordSettings::saveEdits(int window, int fields)
{
    OVK_RecordPlan& edited = plan(window);
    // Starts as a copy of the cached plan, which is saved whole when the library does not return a
    // stored one.
    OVK_RecordPlan saved = edited;
    if (OVK_Client_GetRecordPlan(window, &saved) == 1) {
        if (fields & kEditEnable)
            saved.Enable = edited.Enable;
        if (fields & kEditBegin)
            saved.Begin = edited.Begin;
        if (fields & kEditEnd)
            saved.End = edited.End;
    }
    saved.Wnd = window;
    OVK_Client_SetRecordPlan(&saved);
    // The cache takes over the merged plan, so it matches what was just sent.
    edited = saved;
}

// A refused number returns before anything is marked or saved. After that the enable box is turned
// into edits, which has to happen before the loop that saves them.
void CRecordSettings::onApply()
{
    // A box holds its last number while its text is none, and keeps what a refused key left.
    if (CNumberRange::stopsSave(m_sbLeaveSpace) || CNumberRange::stopsSave(m_sbPackageTime))
        return;
    // A box left as shown changes no plan: the plans it shows may have changed meanwhile.
    if (m_ckbEnable->isChecked() != m_shownEnable) {
        const uint8_t enable = m_ckbEnable->isChecked() ? 1 : 0;
        plan(m_currentWindow).Enable = enable;
        if (m_currentWindow == kAllWindows)
            for (int window = 0; window < kWindows; ++window)
                plan(window).Enable = enable;
        markEdited(kEditEnable);
        // The new state now counts as shown, so a second Apply without another click does not mark
        // the plans again.
        m_shownEnable = enable != 0;
    }

    OVK_RecordSettings settings;
    settings.IsCover = m_rbRecover->isChecked();
    settings.LeaveSpace = m_sbLeaveSpace->value();
    settings.PackageTime = m_sbPackageTime->value();
    // The map holds the offered disks and those loadSettings added; an unticked one is simply left
    // out of the list that is sent.
    for (auto it = m_diskBoxes.cbegin(); it != m_diskBoxes.cend(); ++it)
        if (it.value()->isChecked())
            settings.Disks.push_back(it.key().toLocal8Bit().toStdString());

    // Only what the operator changed is saved: a plan rewritten as the page once read it would
    // end a recording that a live window started meanwhile.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        saveEdits(it.key(), it.value());
    // Dropped once all are saved, so the next Apply writes no plan unless something is changed
    // again.
    m_edits.clear();
    OVK_Client_SetRecordSettings(&settings);

    // Only the window on display is looked at, and after both saves.
    const OVK_RecordPlan& shown = plan(m_currentWindow);
    // Equal times fail this check too: a span from 0 to 0 brings the warning.
    if (shown.Begin < shown.End)
        FancyMessageBox::showMessage(tr("Success!"));
    else
        QMessageBox::warning(this, tr("warning"),
                             tr("the start time is larger than the end time,please select the "
                                "right time!"));
}

void CRecordSettings::onDefault()
{
    // Escape and closing answer "No".
    const int answer =
        CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                              tr("Do you want to delete the record plan?"), tr("Yes"), tr("No"));
    // The answer is the button's number, and 0 is "Yes", the first one given.
    if (answer != 0)
        return;
    // Windows the page never touched keep their stored plans.
    for (OVK_RecordPlan& record : m_plans) {
        if (record.Wnd < 0)
            continue;
        // The emptied plan goes to the library at once, without waiting for Apply and without the
        // merge in saveEdits. Its edit marks are dropped below, so a later Apply does not write
        // the window again for edits made before the reset.
        record.Enable = 0;
        record.DaysOfWeek = 0;
        record.Begin = 0;
        record.End = 0;
        OVK_Client_SetRecordPlan(&record);
        m_edits.remove(record.Wnd);
    }
    // Called directly because the index has not changed and the combo box would send no signal; it
    // reads the plan again and refreshes the box and the times.
    onCurrentWindow(comboBoxWindow->currentIndex());

    OVK_RecordSettings settings;
    // Disks stays empty in this object, so the reset sends no record disk.
    settings.LeaveSpace = kDefaultLeaveSpace;
    settings.PackageTime = kDefaultPackageTime;
    settings.IsCover = true;
    OVK_Client_SetRecordSettings(&settings);
    // Reads the settings back instead of filling the boxes from the constants, so the page shows
    // what the library now returns.
    loadSettings();
}
