#include "ccapturedialog.h"

#include "cfieldnames.h"
#include "cgloballogic.h"
#include "ctitlebanddialog.h"
#include "ui_ccapturedialog.h"

#include <QDateTime>
#include <QPixmap>

CCaptureDialog::CCaptureDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CCaptureDialog>())
{
    m_ui->setupUi(this);
    CFieldNames::byLabels(this);
    setFixedSize(width(), height() + CTitleBandDialog::kBandBottom);
    CTitleBandDialog::frame(this);
    // The style sheet draws both buttons as the program's dialog buttons.
    m_ui->toolButtonSave->setObjectName(QStringLiteral("CommonToolButton"));
    m_ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    m_ui->textEditReason->setText(tr("Daily maintenance"));
    m_ui->textEditReason->selectAll();
    m_ui->labelReson->hide();
    m_ui->labelDeviceName->setTextFormat(Qt::PlainText);
    m_ui->textEditReason->hide();
    connect(m_ui->toolButtonSave, &QToolButton::clicked, this, &CCaptureDialog::onSavePicure);
    connect(m_ui->toolButtonCancel, &QToolButton::clicked, this, &CCaptureDialog::onCancel);
}

CCaptureDialog::~CCaptureDialog() = default;

// A file that is no picture still names the file the buttons act on: its name and folder are
// shown, and no picture of an earlier capture stays in view.
void CCaptureDialog::setCaptureInfo(long device, int channel, int, const QString& path)
{
    OVK_DeviceInfo info;
    CGlobalLogic::instance()->getDeviceInfo(device, &info);
    m_ui->labelDeviceName->setText(
        QString::fromLocal8Bit(info.Name, qsizetype(qstrnlen(info.Name, sizeof info.Name))));
    m_ui->labelChannel->setText(QString::number(channel + 1));

    m_loaded = m_picture.load(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    m_ui->groupBoxPic->setTitle(path.mid(slash + 1));
    m_ui->labelDateTime->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd,hh:mm:ss")));
    if (path.contains(QLatin1String("bmp")) || path.contains(QLatin1String("BMP")))
        m_ui->labelFormat->setText(QStringLiteral("BMP"));
    else if (path.contains(QLatin1String("jpg")) || path.contains(QLatin1String("jpeg")))
        m_ui->labelFormat->setText(QStringLiteral("JPG"));
    else if (path.contains(QLatin1String("png")))
        m_ui->labelFormat->setText(QStringLiteral("PNG"));
    m_ui->labelSize->setText(
        m_loaded ? QStringLiteral("%1*%2").arg(m_picture.width()).arg(m_picture.height())
                 : QString());
    m_ui->lineEditSavePath->setText(slash >= 0 ? path.left(slash) : QString());
    if (!m_loaded)
        m_ui->Picture->clear();
}

bool CCaptureDialog::showCapture(long device, int channel, int window, const QString& path)
{
    setCaptureInfo(device, channel, window, path);
    return exec() == QDialog::Accepted;
}

void CCaptureDialog::onSavePicure()
{
    accept();
}

void CCaptureDialog::onCancel()
{
    close();
}

// The picture takes the width of its area and the height its proportions give; one too tall
// for the area takes the area's height instead, so that none of it is cut off.
void CCaptureDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded || m_picture.isNull())
        return;
    const QSize area = m_ui->verticalLayoutWidget->size();
    int width = area.width();
    int height = int(double(m_picture.height()) / m_picture.width() * width);
    if (height > area.height()) {
        height = area.height();
        width = int(double(m_picture.width()) / m_picture.height() * height);
    }
    m_ui->Picture->setFixedSize(width, height);
    m_ui->Picture->setPixmap(QPixmap::fromImage(
        m_picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}
