/*
 * Shows and edits one camera parameter record. The constructor builds the grid, binds lists whose
 * index is the stored value directly to the record, and gives the typed fields validators and
 * checks. load() fills the widgets that need a conversion or a list built from the record, and
 * store() turns them back into the record's units. Slots show or enable the fields that depend on
 * a list's choice, and load() calls them itself at its end. Apply saves and stays; OK saves and
 * then asks to return to the main panel.
 */
#include "ccameraparamconfig.h"

#include "camerapages.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cinputvalidators.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Only marked for translation here; addCombo() looks the texts up at run time. OFF must stay
// first, as index 0 is what the slots take for off.
const char* const OFF_ON[] = {QT_TRANSLATE_NOOP("CCameraParamConfig", "OFF"),
                              QT_TRANSLATE_NOOP("CCameraParamConfig", "ON")};
constexpr int kWideList = 150;
constexpr int kNarrowList = 80;
constexpr int kEditWidth = 80;
constexpr int kSliderWidth = 150;
constexpr int kSwitchGap = 10;
constexpr int kHighestLevel = 100;
constexpr int kLongestExposureMs = 100;
// The time bounds when the device has none: 0 to 80 ms.
const char* const kNoLower = "0";
// Saved unchanged in the Auto mode, this becomes 80000 microseconds in the record.
const char* const kNoUpper = "80.0";

// Fields of up to three digits show as the device's signed number and go back unsigned.
void showNumber(QLineEdit* edit, uint32_t value)
{
    edit->setText(QString::number(int32_t(value)));
}

// Text that is no unsigned number, an empty field included, gives 0.
uint32_t numberOf(const QLineEdit* edit)
{
    return edit->text().toUInt();
}

// Three decimals keep every microsecond: 12345 shows as 12.345 and 500 as 0.500.
QString showMilliseconds(int32_t microseconds)
{
    return QString::asprintf("%0.3f", microseconds / 1000.0);
}

// The small addition keeps the truncation from losing a microsecond when the decimal text has no
// exact binary value and the product falls just short. It is a tenth of a microsecond, too little
// to raise the result: 80.0 gives 80000.1 and so 80000.
int32_t microsecondsOf(const QLineEdit* edit)
{
    return int32_t(std::trunc((edit->text().toDouble() + 0.0001) * 1000));
}

// The count comes from the record, so it is held between 0 and the array's size before any loop
// uses it as a bound; a negative count reads as an empty list.
int exposureTimeCount(const CAMERA_PARAM_INFO& record)
{
    return int(
        std::clamp<int32_t>(record.exposureTimeCount, 0, int32_t(std::size(record.exposureTimes))));
}

} // namespace

CCameraParamConfig::CCameraParamConfig(QWidget* parent) : CRecordPage(OVK_CFG_CAMERA_PARAM, parent)
{
    setObjectName(QStringLiteral("CCameraParamConfig"));
    resize(890, 642);
    auto* frame = new CConfigPageLayout(this);
    auto* grid = new QGridLayout;
    frame->addForm(grid);
    grid->setHorizontalSpacing(6);
    // Rows closer than the form's 15 pixels, so that the window keeps its least height.
    grid->setVerticalSpacing(8);
    const auto label = [this](const QString& text, Qt::Alignment align = {}) {
        auto* shown = new QLabel(text, this);
        // Without an alignment the label keeps its default. setAlignment() replaces both
        // directions, so the vertical centring has to be given again.
        if (align)
            shown->setAlignment(align | Qt::AlignVCenter);
        return shown;
    };
    const Qt::Alignment right = Qt::AlignRight;

    m_exposureMode = new QComboBox(this);
    m_exposureMode->setObjectName(QStringLiteral("comboBoxExposureMode"));
    m_exposureMode->setMinimumWidth(100);
    m_exposureMode->setMaximumWidth(kWideList);
    m_exposureMode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timeLower = addNumberEdit("lineEditExposureModeTimeLower");
    m_timeUpper = addNumberEdit("lineEditExposureModeTimeUpper");
    auto* time = label(tr("Time"), right);
    auto* dash = label(QStringLiteral("--"), Qt::AlignHCenter);
    auto* ms = label(tr("ms"));
    // Kept together so that onCurrentIndexChangedScene() can hide the labels along with the two
    // fields.
    m_timeRow = {time, m_timeLower, dash, m_timeUpper, ms};
    grid->addWidget(label(tr("Exposure Mode")), 0, 0);
    grid->addWidget(m_exposureMode, 0, 1);
    grid->addWidget(time, 0, 2);
    grid->addWidget(m_timeLower, 0, 3);
    grid->addWidget(dash, 0, 4);
    grid->addWidget(m_timeUpper, 0, 5);
    grid->addWidget(ms, 0, 6);

    auto* dayNight =
        addCombo("comboBoxDayNightMode", {QT_TRANSLATE_NOOP("CCameraParamConfig", "Auto"),
                                          QT_TRANSLATE_NOOP("CCameraParamConfig", "Multicolor"),
                                          QT_TRANSLATE_NOOP("CCameraParamConfig", "BlackWhite")});
    auto* scene =
        addCombo("comboBoxSceneMode", {QT_TRANSLATE_NOOP("CCameraParamConfig", "Auto"),
                                       QT_TRANSLATE_NOOP("CCameraParamConfig", "Indoor"),
                                       QT_TRANSLATE_NOOP("CCameraParamConfig", "Outdoor")});
    auto* profile =
        addCombo("comboBoxVideoProfile", {QT_TRANSLATE_NOOP("CCameraParamConfig", "Style1"),
                                          QT_TRANSLATE_NOOP("CCameraParamConfig", "Style2"),
                                          QT_TRANSLATE_NOOP("CCameraParamConfig", "Style3")});
    auto* irCut =
        addCombo("comboBoxIRCUT", {QT_TRANSLATE_NOOP("CCameraParamConfig", "SyncSwitch"),
                                   QT_TRANSLATE_NOOP("CCameraParamConfig", "AutoSwitch")});
    // addCombo() caps each list at the narrow width; these four have longer texts and get the
    // wider cap.
    for (QComboBox* wide : {dayNight, scene, profile, irCut})
        wide->setMaximumWidth(kWideList);
    grid->addWidget(label(tr("Day/Night Mode")), 1, 0);
    grid->addWidget(dayNight, 1, 1);
    grid->addWidget(label(tr("Scene Mode")), 2, 0);
    grid->addWidget(scene, 2, 1);
    grid->addWidget(label(tr("Video Profile")), 3, 0);
    grid->addWidget(profile, 3, 1);

    // The noise levels are plain digits.
    const std::initializer_list<const char*> levels = {"0", "1", "2", "3", "4", "5"};
    // The last argument keeps the digits out of translation.
    auto* dayLevel = addCombo("comboBoxDayNTLevel", levels, false);
    auto* nightLevel = addCombo("comboBoxNightNTLevel", levels, false);
    grid->addWidget(label(tr("Day NT Level")), 4, 0);
    grid->addWidget(dayLevel, 4, 1);
    grid->addWidget(label(tr("Night NT Level"), right), 4, 2);
    grid->addWidget(nightLevel, 4, 3);

    m_agc = addCombo("comboBoxAGC", {OFF_ON[0], OFF_ON[1]});
    m_agcUpper = addNumberEdit("lineEditAGCUpper");
    grid->addWidget(label(tr("AGC")), 5, 0);
    grid->addWidget(m_agc, 5, 1);
    grid->addWidget(label(tr("Upper"), right), 5, 2);
    grid->addWidget(m_agcUpper, 5, 3);
    m_wideDynamic = addCombo("comboBoxWideDynamic", {OFF_ON[0], OFF_ON[1]});
    m_wideDynamicUpper = addNumberEdit("lineEditWideDynamicUpper");
    grid->addWidget(label(tr("Wide Dynamic")), 6, 0);
    grid->addWidget(m_wideDynamic, 6, 1);
    grid->addWidget(label(tr("Upper"), right), 6, 2);
    grid->addWidget(m_wideDynamicUpper, 6, 3);

    // The order matters: the record holds twice the index, so these four entries stand for 0, 2, 4
    // and 6.
    m_slowShutter =
        addCombo("comboBoxSlowShutter", {QT_TRANSLATE_NOOP("CCameraParamConfig", "None"),
                                         QT_TRANSLATE_NOOP("CCameraParamConfig", "Low"),
                                         QT_TRANSLATE_NOOP("CCameraParamConfig", "Middle"),
                                         QT_TRANSLATE_NOOP("CCameraParamConfig", "Strong")});
    grid->addWidget(label(tr("Slow shutter")), 7, 0);
    grid->addWidget(m_slowShutter, 7, 1);
    m_aeReference = addNumberEdit("lineEditAEReference");
    grid->addWidget(label(tr("AE Reference")), 8, 0);
    grid->addWidget(m_aeReference, 8, 1);
    grid->addWidget(label(tr("(Default 50)")), 8, 2, 1, 2);

    // The range is set before the value, because a slider forces its value into the range it has
    // at that moment.
    const auto slider = [this](const char* name, int low, int high, int value) {
        auto* made = new QSlider(Qt::Horizontal, this);
        made->setObjectName(QLatin1String(name));
        made->setRange(low, high);
        made->setValue(value);
        made->setMaximumWidth(kSliderWidth);
        made->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return made;
    };
    m_dncThreshold = slider("horizontalSliderDNCThreshold", 10, 50, 20);
    m_aeSensitivity = slider("horizontalSliderAESensitivity", 1, 10, 5);
    // The labels take their first text from the sliders directly, as the valueChanged connections
    // are made only further down.
    m_dncValue = label(QString::number(m_dncThreshold->value()));
    m_dncValue->setObjectName(QStringLiteral("labelDNCValue"));
    m_aeValue = label(QString::number(m_aeSensitivity->value()));
    m_aeValue->setObjectName(QStringLiteral("labelAEValue"));
    grid->addWidget(label(tr("DNC Threshold")), 9, 0);
    grid->addWidget(m_dncThreshold, 9, 1);
    grid->addWidget(m_dncValue, 9, 2);
    grid->addWidget(label(tr("AE Sensitivity")), 10, 0);
    grid->addWidget(m_aeSensitivity, 10, 1);
    grid->addWidget(m_aeValue, 10, 2);
    grid->addWidget(label(tr("IR_CUT")), 11, 0);
    grid->addWidget(irCut, 11, 1);

    // Lays out one row of labelled OFF/ON lists. The lists are not kept in variables; the bindings
    // below find them again by object name.
    const auto switches = [&](int row,
                              std::initializer_list<std::pair<QString, const char*>> cells) {
        auto* line = new QHBoxLayout;
        line->setSpacing(kSwitchGap);
        bool first = true;
        for (const auto& [text, name] : cells) {
            // The first label keeps the default alignment, in line with the labels of the rows
            // above; the later ones sit right-aligned against their lists.
            line->addWidget(label(text, first ? Qt::Alignment() : right));
            // As narrow as the texts of the language let it be.
            line->addWidget(addCombo(name, {OFF_ON[0], OFF_ON[1]}));
            first = false;
        }
        line->addStretch();
        // The row is a layout of its own across seven columns, so its widths do not follow the
        // columns of the rows above.
        grid->addLayout(line, row, 0, 1, 7);
    };
    switches(12, {{tr("Backlight"), "comboBoxBlacklight"},
                  {tr("Mirror"), "comboBoxMirror"},
                  {tr("Anti flashing"), "comboBoxAntiFlashing"}});
    switches(13, {{tr("Auto Iris"), "comboBoxAutoIris"},
                  {tr("Flip"), "comboBoxFlip"},
                  {tr("IR Swap"), "comboBoxIRSwap"}});
    // The empty column 7 and row 14 take up the spare space, which keeps the form together at the
    // top left.
    grid->setColumnStretch(7, 1);
    grid->setRowStretch(14, 1);

    QToolButton* apply = frame->addCommand(tr("Apply"));
    QToolButton* ok = frame->addCommand(tr("OK"));
    QToolButton* cancel = frame->addCommand(tr("Cancel"));

    // Works only after the switches are built, and needs the very name given there: findChild()
    // returns null for an unknown one.
    const auto byName = [this](const char* name) {
        return findChild<QComboBox*>(QLatin1String(name));
    };
    CAMERA_PARAM_INFO& r = record();
    // Two lists are left out on purpose: the exposure mode, whose entries load() rebuilds from the
    // record, and the slow shutter, whose stored value is twice its index.
    bindings().index(scene, r.sceneMode);
    bindings().index(dayNight, r.dayNightMode);
    bindings().index(byName("comboBoxAutoIris"), r.autoIris);
    bindings().index(byName("comboBoxBlacklight"), r.backlight);
    bindings().index(m_agc, r.agc);
    bindings().index(m_wideDynamic, r.wideDynamic);
    bindings().index(irCut, r.irCutMode);
    bindings().index(dayLevel, r.dayNtLevel);
    bindings().index(nightLevel, r.nightNtLevel);
    bindings().index(byName("comboBoxAntiFlashing"), r.antiFlashing);
    bindings().index(byName("comboBoxFlip"), r.flip);
    bindings().index(byName("comboBoxMirror"), r.mirror);
    bindings().index(byName("comboBoxIRSwap"), r.irSwap);
    bindings().index(profile, r.videoProfile);

    // Levels from 0 to 100, as the device takes them; "(Default 50)" is the only other hint.
    for (QLineEdit* edit : {m_aeReference, m_agcUpper, m_wideDynamicUpper})
        edit->setValidator(new CStrictIntValidator(0, kHighestLevel, edit));
    // Up to 100 ms in thousandths, whole milliseconds too.
    const QRegularExpression milliseconds(
        QStringLiteral("100([.]0{1,3})?|[0-9]{1,2}([.][0-9]{1,3})?|[.][0-9]{1,3}"));
    // The pattern takes 99.999, .5 and 100.000 but refuses 100.5, so the longest time is exactly
    // 100 ms.
    for (QLineEdit* edit : {m_timeLower, m_timeUpper})
        edit->setValidator(new QRegularExpressionValidator(milliseconds, edit));
    const QString timeName = time->text();
    fieldChecks().number(m_timeLower, timeName, 0, kLongestExposureMs);
    fieldChecks().number(m_timeUpper, timeName, 0, kLongestExposureMs);
    // Both ends are compared in whole microseconds, the unit store() writes, so 9.5 counts as less
    // than 10 and 5 equals 5.000.
    fieldChecks().ordered(m_timeLower, m_timeUpper, timeName,
                          [](const QLineEdit* edit) { return microsecondsOf(edit); });
    // Two fields carry the label Upper, so the row's label goes into the name to tell them apart.
    fieldChecks().number(m_agcUpper, CFieldChecks::inRow(tr("AGC"), tr("Upper")));
    fieldChecks().number(m_wideDynamicUpper, CFieldChecks::inRow(tr("Wide Dynamic"), tr("Upper")));
    fieldChecks().number(m_aeReference, tr("AE Reference"));

    // OK stays while a field holds what the record cannot take, for the operator to mend it.
    connect(ok, &QToolButton::clicked, this, [this] {
        if (!leavesOnOk())
            return;
        // The save comes before the signal, so the record is taken from the widgets while the page
        // is still the current one.
        onSaveConfig();
        emit returnToMainPanel();
    });
    connect(cancel, &QToolButton::clicked, this, &CCameraParamConfig::returnToMainPanel);
    connect(apply, &QToolButton::clicked, this, &CCameraParamConfig::onApply);
    // These connections follow the initial setup, so building the page runs none of the slots;
    // load() brings the dependent widgets into step.
    connect(m_dncThreshold, &QSlider::valueChanged, this,
            &CCameraParamConfig::onSliderValueChangedDNCT);
    connect(m_aeSensitivity, &QSlider::valueChanged, this,
            &CCameraParamConfig::onSliderValueChangedAE);
    connect(m_exposureMode, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexChangedScene);
    connect(m_agc, &QComboBox::currentIndexChanged, this, &CCameraParamConfig::onCurrentIndexAGC);
    connect(m_wideDynamic, &QComboBox::currentIndexChanged, this,
            &CCameraParamConfig::onCurrentIndexWideDynamic);
}

// Makes a list of fixed entries whose order is their stored index. With translated set, each item
// is looked up in this class's context, which must match the one in the QT_TRANSLATE_NOOP marks.
// The object name matters for the lists that the constructor looks up by name.
QComboBox* CCameraParamConfig::addCombo(const char* name, std::initializer_list<const char*> items,
                                        bool translated)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setMaximumWidth(kNarrowList);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const char* item : items)
        combo->addItem(translated ? tr(item) : QString::fromLatin1(item));
    return combo;
}

// Makes a bare field without the standard edit menu; the constructor adds the validator
// afterwards, as the ranges differ.
QLineEdit* CCameraParamConfig::addNumberEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(kEditWidth);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

// Sorts in place, largest first, by swapping a larger later entry into position i. {1000, 4000,
// 2000} becomes {4000, 1000, 2000} after the first pass and {4000, 2000, 1000} after the second.
// Only the entries within the clamped count are touched.
void CCameraParamConfig::sortExposureTimes(CAMERA_PARAM_INFO& record)
{
    const int count = exposureTimeCount(record);
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count - 1; ++j)
            if (record.exposureTimes[i] < record.exposureTimes[j + 1])
                std::swap(record.exposureTimes[i], record.exposureTimes[j + 1]);
}

// Names an exposure time as a fraction of a second: 10000 microseconds ends in 1/100, and 33333 in
// 1/30 because the fraction is cut off.
QString CCameraParamConfig::exposureItemText(uint32_t microseconds)
{
    // A time of 0 is caught before the division and shows as 1/0.
    const qint64 perSecond = microseconds == 0 ? 0 : qint64(std::trunc(1000000.0 / microseconds));
    return tr("HandOper") + QStringLiteral("_1/") + QString::number(perSecond);
}

// The bindings have set every combo of a fixed list already.
void CCameraParamConfig::load(const CAMERA_PARAM_INFO&)
{
    qDebug() << "Update CameraParam Config";
    // The entries are sorted in the buffer, so a save sends them largest first.
    CAMERA_PARAM_INFO& r = record();
    // Emptied first because load() runs again for later records, whose exposure times may differ.
    // Auto then takes index 0, which store() and the time row rely on, and the record's times
    // follow from index 1.
    m_exposureMode->clear();
    m_exposureMode->addItem(tr("Auto"));
    // Sorted before the entries are added, so that list index i + 1 belongs to exposureTimes[i] in
    // the buffer as well.
    sortExposureTimes(r);
    const int count = exposureTimeCount(r);
    for (int i = 0; i < count; ++i)
        m_exposureMode->addItem(exposureItemText(r.exposureTimes[i]));
    // Possible only now that the entries exist, which is why the exposure mode is not among the
    // bindings.
    CRecordBindings::showIndex(m_exposureMode, r.exposureMode);
    // Both bounds at 0 mean that none are set. A single 0 is a real bound: 0 and 20000 show as
    // 0.000 and 20.000.
    if (r.exposureTimeLower == 0 && r.exposureTimeUpper == 0) {
        m_timeLower->setText(QLatin1String(kNoLower));
        m_timeUpper->setText(QLatin1String(kNoUpper));
    } else {
        m_timeLower->setText(showMilliseconds(r.exposureTimeLower));
        m_timeUpper->setText(showMilliseconds(r.exposureTimeUpper));
    }
    showNumber(m_agcUpper, r.agcUpper);
    showNumber(m_aeReference, r.aeReference);
    showNumber(m_wideDynamicUpper, r.wideDynamicUpper);
    // Halves the stored value to get the index: 4 selects entry 2, Middle.
    CRecordBindings::showIndex(m_slowShutter, uint32_t(r.slowShutter) >> 1);
    // The sliders hold a value outside their range to the nearest end, so a threshold of 60 shows
    // as 50, and store() writes 50.
    m_dncThreshold->setValue(r.dncThreshold);
    m_aeSensitivity->setValue(r.aeSensitivity);
    // A combo set to the index it had sends no change.
    onCurrentIndexChangedScene(m_exposureMode->currentIndex());
    onCurrentIndexAGC(m_agc->currentIndex());
    onCurrentIndexWideDynamic(m_wideDynamic->currentIndex());
}

// Writes only what the bindings do not cover, undoing the conversions of load().
void CCameraParamConfig::store(CAMERA_PARAM_INFO& record)
{
    // The bounds belong to Auto alone. With a fixed exposure time chosen their fields are hidden,
    // and the record keeps the bounds it had.
    if (m_exposureMode->currentIndex() == 0) {
        record.exposureTimeLower = microsecondsOf(m_timeLower);
        record.exposureTimeUpper = microsecondsOf(m_timeUpper);
    }
    record.agcUpper = numberOf(m_agcUpper);
    record.aeReference = numberOf(m_aeReference);
    record.wideDynamicUpper = numberOf(m_wideDynamicUpper);
    // Without a picked entry the record keeps its value; otherwise the index is doubled, so
    // Strong, index 3, goes back as 6.
    if (const std::optional<int> shutter = CRecordBindings::pickedIndex(m_slowShutter))
        record.slowShutter = *shutter * 2;
    record.dncThreshold = m_dncThreshold->value();
    record.aeSensitivity = m_aeSensitivity->value();
    CRecordBindings::storeIndex(m_exposureMode, record.exposureMode);
}

void CCameraParamConfig::onSliderValueChangedDNCT(int value)
{
    m_dncValue->setText(QString::number(value));
}

void CCameraParamConfig::onSliderValueChangedAE(int value)
{
    m_aeValue->setText(QString::number(value));
}

// Takes the index of the exposure mode list. The time row is visible for Auto, index 0, and hidden
// for a fixed time as well as for -1, which the list reports while load() has it empty.
void CCameraParamConfig::onCurrentIndexChangedScene(int index)
{
    for (QWidget* widget : m_timeRow)
        widget->setVisible(index == 0);
}

// The limit can be edited only while AGC is not OFF. A disabled field keeps its text, and store()
// still writes it.
void CCameraParamConfig::onCurrentIndexAGC(int index)
{
    m_agcUpper->setEnabled(index != 0);
}

// Follows the same rule as the AGC limit.
void CCameraParamConfig::onCurrentIndexWideDynamic(int index)
{
    m_wideDynamicUpper->setEnabled(index != 0);
}

// Through the virtual slot, so that a page built on this one saves its own way.
void CCameraParamConfig::onApply()
{
    onSaveConfig();
}

// The two labels that repeat a slider's value; they change with the sliders and are never read
// back into the record.
QList<QWidget*> CCameraParamConfig::shownValues() const
{
    return {m_dncValue, m_aeValue};
}

// The last member is null because this page needs no connections to the window beyond the usual
// ones, unlike the video detection page, which passes a function to relay its pictures.
ConfigPageRegistration cameraParamConfigPage()
{
    return {CameraFunction, &CConfigPageRegistry::build<CCameraParamConfig>, nullptr};
}
