/*
 * Reports two fixed formats as present even before data is stored under them.
 */
#include "mymimedata.h"

MyMimeData::MyMimeData() : formatList{QStringLiteral("mydata"), QStringLiteral("id")} {}

bool MyMimeData::hasFormat(const QString& mimeType) const
{
    return formatList.contains(mimeType) || QMimeData::hasFormat(mimeType);
}
