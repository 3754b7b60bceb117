#include "cvideodetectconfig.h"

#include "alarmpages.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cvdblinddetect.h"
#include "cvdmotiondetect.h"
#include "cvdvideoloss.h"

#include <QHideEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {

void relayPictures(CDeviceConfigWidget* window, QWidget* page)
{
    auto* container = static_cast<CVideoDetectConfig*>(page);
    QObject::connect(container, &CVideoDetectConfig::catchPicture, window,
                     &CDeviceConfigWidget::onCatchPicture);
    QObject::connect(window, &CDeviceConfigWidget::updateCapturePic, container,
                     &CVideoDetectConfig::updateCapturePic);
    QObject::connect(window->panel(), &CDeviceConfigPanel::functionsChanged, container,
                     &CVideoDetectConfig::onFunctionsChanged);
}

// Bytes of the capability record that offer each detection.
constexpr int kMotionByte = 6;
constexpr int kCameraMaskingByte = 7;
constexpr int kVideoLossByte = 8;

} // namespace

CVideoDetectConfig::CVideoDetectConfig(QWidget* parent) : CConfigTabContainer(parent)
{
    setObjectName(QStringLiteral("CVideoDetectConfig"));
    tabs()->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    connect(cancelButton(), &QToolButton::clicked, this, &CVideoDetectConfig::returnToMainPanel);
}

void CVideoDetectConfig::showEvent(QShowEvent* event)
{
    rebuildTabs();
    CConfigTabContainer::showEvent(event);
}

// The pages go when the container is left: shown again with the container's children, a page
// of the last show would ask for a record only to be replaced.
void CVideoDetectConfig::hideEvent(QHideEvent* event)
{
    CConfigTabContainer::hideEvent(event);
    if (!event->spontaneous())
        removePages();
}

// Last tab first, so that no other page comes to the front and asks for its record. A page's
// buffer with a read out stays with the buffer keeper until the answer.
void CVideoDetectConfig::removePages()
{
    for (int i = tabs()->count() - 1; i >= 0; --i) {
        QWidget* page = tabs()->widget(i);
        tabs()->removeTab(i);
        delete page;
    }
}

// A channel picked while the container is shown offers nothing until its device's record comes.
void CVideoDetectConfig::onFunctionsChanged()
{
    if (isVisible() && offered() != m_built)
        rebuildTabs();
}

CVideoDetectConfig::Offered CVideoDetectConfig::offered()
{
    const uint8_t* functions = BoundDevice.functions;
    if (!functions)
        return {};
    return {functions[kMotionByte] != 0, functions[kCameraMaskingByte] != 0,
            functions[kVideoLossByte] != 0};
}

void CVideoDetectConfig::rebuildTabs()
{
    removePages();
    m_built = offered();
    const auto [motionOffered, maskingOffered, lossOffered] = m_built;
    if (motionOffered) {
        auto* motion = new CVDMotionDetect(this);
        connect(motion, &CVDMotionDetect::catchPicture, this, &CVideoDetectConfig::catchPicture);
        connect(this, &CVideoDetectConfig::updateCapturePic, motion,
                &CVDMotionDetect::onUpdateCapturePic);
        addPage(motion, tr("Motion Detect"));
    }
    if (maskingOffered)
        addPage(new CVDBlindDetect(this), tr("Camera Masking"));
    if (lossOffered)
        addPage(new CVDVideoLoss(this), tr("Video Loss"));
    tabs()->setCurrentIndex(0);
}

ConfigPageRegistration videoDetectConfigPage()
{
    return {VideoDetectFunction, &CConfigPageRegistry::build<CVideoDetectConfig>, &relayPictures};
}
