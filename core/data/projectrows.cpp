/*
 * Converts project names and window slots between records and rows, and wraps statements in a
 * transaction.
 */
#include "projectrows.h"

#include <algorithm>
#include <cstring>

bool inTransaction(QSqlDatabase& db, const std::function<bool()>& work)
{
    // SQLite does not nest transactions: begun inside another one, this fails and work is not run.
    if (!db.transaction())
        return false;
    // When work fails, the commit is skipped; that and a failed commit both lead to the rollback.
    if (work() && db.commit())
        return true;
    db.rollback();
    return false;
}

QVariant projectNameValue(const char (&name)[64])
{
    const QString text = QString::fromLocal8Bit(name, qsizetype(strnlen(name, sizeof name)));
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

void setProjectName(char (&name)[64], const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Clearing the field first supplies the NUL: of a 70-byte name 63 bytes are copied and the
    // last stays 0.
    std::memset(name, 0, sizeof name);
    std::memcpy(name, bytes.constData(), std::min(size_t(bytes.size()), sizeof name - 1));
}

void fillProjectSlots(OVK_ProjectWindow (&windows)[OVK_PROJECT_WINDOWS],
                      const QList<QVariantList>& rows)
{
    // Slots without a row keep what they held, so the caller provides cleared windows.
    for (const QVariantList& row : rows) {
        const int slot = row.value(2).toInt();
        if (slot < 0 || slot >= OVK_PROJECT_WINDOWS)
            continue;
        OVK_ProjectWindow& w = windows[slot];
        w.isValid = row.value(6).toInt() != 0 ? 1 : 0;
        w.DeviceID = row.value(3).toInt();
        w.Channel = row.value(4).toInt();
        w.Stream = row.value(5).toInt();
    }
}
