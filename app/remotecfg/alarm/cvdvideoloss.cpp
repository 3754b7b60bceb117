/*
 * Builds a tab that holds only the common linkage form, so load() and store() do no more than pass
 * the enable flag and the handler through it.
 */
#include "cvdvideoloss.h"

#include <QGridLayout>

CVDVideoLoss::CVDVideoLoss(QWidget* parent) : CRecordPage(OVK_CFG_VIDEO_LOSS_ALARM, parent)
{
    setObjectName(QStringLiteral("CVDVideoLoss"));
    setForm(std::make_unique<CDetectLinkage>(this, new QGridLayout(this), 0, "CVDVideoLoss",
                                             QStringLiteral("toolButtoPeriodSetting"),
                                             QStringLiteral("labelSecond")),
            record().handler);
    // Comes after setForm(), which supplies the form that form() returns.
    form().editor().addChecks(fieldChecks());
}

void CVDVideoLoss::load(const VIDEO_LOSS_ALARM_CONFIG_INFO& record)
{
    loadForm(record.enable, record.header, record.handler);
}

void CVDVideoLoss::store(VIDEO_LOSS_ALARM_CONFIG_INFO& record)
{
    form().save(record.enable, record.handler);
}
