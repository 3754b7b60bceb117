// A window grid host as the live page holds it, in a top-level window of its own on the X
// server: the page's wiring of the library's answers, its cells and their render targets.
#pragma once

#include "cdisplaywidget.h"
#include "cgloballogic.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "testdisplay.h"

#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>

struct HostWindow
{
    QWidget page;
    CDisplayWidget* host;

    HostWindow(int count, const QSize& size, int base = 0)
        : host(new CDisplayWidget(&page, 0, base, count))
    {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        page.resize(size);
        // The live page's own wiring of the library's answers.
        CGlobalLogic* gateway = CGlobalLogic::instance();
        QObject::connect(gateway, &CGlobalLogic::showVideoRsp, host, &CDisplayWidget::onOpenVideo);
        QObject::connect(gateway, &CGlobalLogic::closeVideoRsp, host,
                         &CDisplayWidget::onCloseVideo);
        QObject::connect(
            gateway, &CGlobalLogic::updateRecordStatus, host,
            [this](long, int, int window, bool on) { host->setRecordButton(window, on); });
    }
    bool show()
    {
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }
    CVideoWidget* cell(int index) const
    {
        return host->videoWnd()->widgetOf(host->videoWnd()->windowAt(index));
    }
    Window target(int index) const
    {
        return static_cast<Window>(reinterpret_cast<uintptr_t>(cell(index)->renderHandle()));
    }
};
