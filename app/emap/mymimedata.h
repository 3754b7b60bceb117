// The data of a channel dragged from the page's channel tree onto a map: its key under "id".
#pragma once

#include <QMimeData>
#include <QStringList>

class MyMimeData : public QMimeData
{
    Q_OBJECT

public:
    MyMimeData();

    bool hasFormat(const QString& mimeType) const override;

private:
    QStringList formatList;
};
