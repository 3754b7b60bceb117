/*
 * Wraps the encode page in a tab container and joins it to the configuration window. Requests for
 * bit rates climb from the page through this container's signals to the window, and the lists come
 * down the same way. relayEncode() makes the links to the window and the constructor those to the
 * page, so a request needs both to be answered.
 */
#include "cencodeconfig.h"

#include "cconfigpagebase.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cencodemediaconfig.h"
#include "encodepages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

void relayEncode(CDeviceConfigWidget* window, QWidget* page)
{
    // Holds because encodeConfigPage() pairs this function with buildEncode(), which makes nothing
    // but a CEncodeConfig.
    auto* encode = static_cast<CEncodeConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateEncodeBitRateValue, encode,
                     &CEncodeConfig::updateEncodeBitRateValue);
    QObject::connect(window, &CDeviceConfigWidget::updateQualifiedRate, encode,
                     &CEncodeConfig::updateQualifiedRate);
    QObject::connect(encode, &CEncodeConfig::getCodeStearmValue, window,
                     &CDeviceConfigWidget::ongetCodeStearmValue);
    QObject::connect(encode, &CEncodeConfig::getCodeStreamValueByFrameChanged, window,
                     &CDeviceConfigWidget::ongetCodeStearmValueByFrameChanged);
}

QWidget* buildEncode(CDeviceConfigWidget* window)
{
    // The page starts without a parent; the container's constructor becomes its owner through
    // setParent().
    return new CEncodeConfig(window, new CEncodeMediaConfig);
}

} // namespace

CEncodeConfig::CEncodeConfig(QWidget* parent, CConfigPageBase* media)
    : CConfigTabContainer(parent), m_media(media)
{
    if (m_media) {
        m_media->setParent(this);
        addPage(m_media, tr("Media"));
        // By signature: the lists pass through without the container knowing the page's type.
        connect(this, SIGNAL(updateEncodeBitRateValue(int, char*, int)), m_media,
                SLOT(onUpdateEncodeBitRateValue(int, char*, int)));
        // Signatures given as text are matched at run time, so a renamed slot or a changed
        // parameter still compiles and the connection then fails with a warning.
        connect(this, SIGNAL(updateQualifiedRate(int, char*)), m_media,
                SLOT(onUpdateQualifiedRate(int, char*)));
        connect(m_media, SIGNAL(getCodeStearmValue(char*, int, int, int*)), this,
                SIGNAL(getCodeStearmValue(char*, int, int, int*)));
        connect(m_media, SIGNAL(getCodeStreamValueByFrameChanged(char*, int, char*, int, int*)),
                this, SIGNAL(getCodeStreamValueByFrameChanged(char*, int, char*, int, int*)));
    }
    connect(cancelButton(), &QToolButton::clicked, this, &CEncodeConfig::onConcel);
}

void CEncodeConfig::showEvent(QShowEvent* event)
{
    tabs()->setCurrentIndex(0);
    QWidget::showEvent(event);
}

void CEncodeConfig::onConcel()
{
    emit returnToMainPanel();
}

ConfigPageRegistration encodeConfigPage()
{
    return {EncodeFunction, &buildEncode, &relayEncode};
}
