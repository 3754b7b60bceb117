// Stands in for the grid container a cell connects to: records the calls of its slots and
// relays the zoom signals as the container does.
#pragma once

#include "cvideowidget.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <utility>

class FakeContainer : public QWidget
{
    Q_OBJECT

public:
    QList<std::pair<QString, void*>> calls;
    QList<Btn_Type_EX> buttons;

signals:
    void sig_RectanglePoint(void* handle, QPoint start, QPoint end);
    void sig_SelectRegion(void* handle, QPoint start, QPoint end, int width, int height);

public slots:
    void slot_setActiveWnd(void* handle) { calls.append({QStringLiteral("activate"), handle}); }
    void slot_OnRightMouseClick(void* handle) { calls.append({QStringLiteral("menu"), handle}); }
    void slot_dbWndClick(void* handle) { calls.append({QStringLiteral("maximise"), handle}); }
    void slot_OnWndBtnClicked(void* handle, Btn_Type_EX button)
    {
        calls.append({QStringLiteral("button"), handle});
        buttons.append(button);
    }
};
