/*
 * Extends the common linkage form with a sensitivity list, a repeat interval and a region dialog.
 * The region button does not open the dialog: it emits catchPicture(), and the dialog opens when
 * onUpdateCapturePic() receives the path of the picture. load() hands the record's region to the
 * dialog and store() copies it back, so region edits reach the record only through a store.
 */
#include "cvdmotiondetect.h"

#include "careaselect.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// These rows lie in the same grid as the form's own widgets, so they must stay clear of the cells
// it fills.
constexpr int kSensitivityRow = 1;
constexpr int kIntervalRow = 3;

QLabel* motionLabel(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QLabel(text, page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

CVDMotionDetect::CVDMotionDetect(QWidget* parent) : CRecordPage(OVK_CFG_MOTION_ALARM, parent)
{
    setObjectName(QStringLiteral("CVDMotionDetect"));
    auto* grid = new QGridLayout(this);
    auto form = std::make_unique<CDetectLinkage>(this, grid, 1, "CVDMotionDetect",
                                                 QStringLiteral("toolButtonPeriodSetting"),
                                                 QStringLiteral("labelSeconds"), 1);
    m_sensitivity = form->addSensitivity(grid, kSensitivityRow, QStringLiteral("label"), 2);
    grid->addWidget(motionLabel(this, "label_3", tr("Region")), kSensitivityRow, 3);
    m_regionButton = new QToolButton(this);
    m_regionButton->setObjectName(QStringLiteral("toolButtonRegionSetting"));
    m_regionButton->setText(tr("Setting"));
    m_regionButton->setMinimumSize(80, 25);
    // Stays disabled until onEnableCheckStatusChanged() finds both the enable box checked and a
    // grid offered.
    m_regionButton->setEnabled(false);
    grid->addWidget(m_regionButton, kSensitivityRow, 4);

    auto* interval = new QLineEdit(this);
    interval->setObjectName(QStringLiteral("lineEditInterval"));
    const QString intervalName = tr("Interval");
    grid->addWidget(motionLabel(this, "label_4", intervalName), kIntervalRow, 0);
    grid->addWidget(interval, kIntervalRow, 1);
    grid->addWidget(motionLabel(this, "label_5", tr("Seconds")), kIntervalRow, 2);
    // The binding ties the field to the record with a range of 0 to 600, which is why load() and
    // store() do not mention the interval.
    bindings().integer(interval, record().handler.interval, 0, 600);
    fieldChecks().number(interval, intervalName);

    // Created before setForm(), so the pointer is valid should an enable change reach
    // onEnableCheckStatusChanged().
    m_region = new CAreaSelect(this);
    m_region->hide();
    setForm(std::move(form), record().handler);
    this->form().editor().addChecks(fieldChecks());
    connect(m_regionButton, &QToolButton::clicked, this, &CVDMotionDetect::onBtnRegionSetting);
}

// Rows and columns go to the dialog only when the device marks its grid valid.
void CVDMotionDetect::load(const MOTION_ALARM_CONFIG_INFO& record)
{
    // Set before loadForm(), so that an enable change during it already sees this record's grid.
    m_gridOffered = record.regionRows > 0 && record.regionColumns > 0;
    CDetectLinkage::showSensitivity(m_sensitivity, record.sensitivity);
    loadForm(record.enable, record.header, record.handler);
    const bool valid = record.gridValid != 0;
    m_region->initRegion(valid ? record.regionRows : 0, valid ? record.regionColumns : 0,
                         record.region);
}

void CVDMotionDetect::store(MOTION_ALARM_CONFIG_INFO& record)
{
    form().save(record.enable, record.handler);
    CDetectLinkage::storeSensitivity(m_sensitivity, record.sensitivity);
    m_region->copyRegion(record.region);
}

// An open region dialog stays usable; the region button needs a grid as well.
void CVDMotionDetect::onEnableCheckStatusChanged(int state)
{
    form().followEnable(state, m_region);
    m_regionButton->setEnabled(state == Qt::Checked && m_gridOffered);
}

void CVDMotionDetect::onBtnRegionSetting()
{
    emit catchPicture();
}

// A picture for a page out of sight, or while the dialog is open, opens nothing.
void CVDMotionDetect::onUpdateCapturePic(const QString& path)
{
    if (!isVisible() || m_region->isVisible())
        return;
    // The picture goes in first, so the dialog does not appear with the previous one.
    m_region->setPicture(path);
    m_region->show();
}
