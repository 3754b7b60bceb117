// Helpers shared by the tour and view project stores: their transactions, the project name as
// stored, and the 64 window slots read back from ProjectVideo rows.
#pragma once

#include "ovkclient.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>

// Runs the statements of work in one transaction: all of them are kept or none.
bool inTransaction(QSqlDatabase& db, const std::function<bool()>& work);

// The name field as a text, empty rather than null: the column is NOT NULL.
QVariant projectNameValue(const char (&name)[64]);
// A stored name into the field, cut to 63 bytes so that its NUL fits.
void setProjectName(char (&name)[64], const QString& text);

// Slots from rows of "SELECT * FROM ProjectVideo ...": slot number in column 2, device, channel
// and stream in 3 to 5, in use in 6; rows outside 0-63 are ignored, a later row wins.
void fillProjectSlots(OVK_ProjectWindow (&windows)[OVK_PROJECT_WINDOWS],
                      const QList<QVariantList>& rows);
