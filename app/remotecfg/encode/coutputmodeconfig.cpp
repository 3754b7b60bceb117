/*
 * Edits one channel's block of the output-mode record through movable widgets laid over a captured
 * still. load fills the controls, puts the two text items and the masks over the picture and then
 * notes where they landed; store turns widget positions back into record coordinates and packs the
 * title into bits. The widgets are children of the page, not of the picture, so conversions go
 * through pictureRect. The check-box slots show and hide them, and for masks that hidden state is
 * what store reads. onDeviceChanged picks the channel that block() indexes, so it has to run
 * before a load meant for another channel.
 */
#include "coutputmodeconfig.h"

#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "cgloballogic.h"
#include "coverplayosdwidget.h"
#include "cpicturecoordinate.h"
#include "cregionalcoveragewidget.h"
#include "ctextfieldlimit.h"
#include "devicetimetext.h"
#include "encodepages.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Translation context, and also the form's object name and window title. The QT_TRANSLATE_NOOP
// marks repeat it as a literal because Qt's string extraction reads literals only; if the two
// differ, lookups fall back to the source text.
constexpr const char* kContext = "CEncodeOverlayConfig";

// The cast is unchecked: it holds because overlayConfigPage registers this function together with
// the builder for the same class.
void relays(CDeviceConfigWidget* window, QWidget* widget)
{
    auto* page = static_cast<COutputModeConfig*>(widget);
    QObject::connect(page, &COutputModeConfig::capture, window,
                     &CDeviceConfigWidget::onCatchPicture);
    QObject::connect(window, &CDeviceConfigWidget::updateCapturePic, page,
                     &COutputModeConfig::onUpdateCapturePic);
    QObject::connect(window, &CDeviceConfigWidget::deviceChanged, page,
                     &COutputModeConfig::onDeviceChanged);
}

// Width given to one byte of title text; COverplayOSDWidget picks its font so that a letter fits
// in it.
constexpr int kPixelsPerByte = 8;
constexpr int kItemHeight = 24;
constexpr int kPictureWidth = 500;
constexpr int kPictureHeight = 350;
constexpr int kNameFieldWidth = 150;
constexpr int kSliderWidth = 150;
constexpr int kLowestTransparency = 128;
constexpr int kHighestTransparency = 255;
// Has to match the four entries of m_masks and m_maskEdges, which loops up to this count index
// without a check.
constexpr int kPageMasks = 4;
constexpr int kInvalidParam = -1;
// The name slot's last byte stays its NUL.
constexpr std::size_t kNameBytes = sizeof(OUTPUT_MODE_CONFIG_INFO::channelNames[0]) - 1;
// Alpha is part of the value, so a transparent black pixel (0x00000000) does not match.
constexpr QRgb kBlack = 0xFF000000;

QString text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

// Counts bytes in the local encoding, not characters: in a UTF-8 locale "CH1" gives 3, while two
// characters of three bytes each give 6 and so an item 48 pixels wide.
int byteLength(const QString& text)
{
    return int(text.toLocal8Bit().size());
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(text(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

COutputModeConfig::COutputModeConfig(QWidget* parent) : CRecordPage(OVK_CFG_OUTPUT_MODE, parent)
{
    m_form = new QWidget(this);
    buildForm();
    auto* frame = new CConfigPageLayout(this);
    frame->addForm(m_form);
    // Buttons and captions share an index, and the connections below rely on that order: 0
    // applies, 1 saves and leaves, 2 leaves.
    QToolButton* buttons[3];
    const char* captions[] = {QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Apply"),
                              QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "OK"),
                              QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Cancel")};
    for (int i = 0; i < 3; ++i)
        buttons[i] = frame->addCommand(text(captions[i]));
    setMouseTracking(true);
    // Both limits are passed because a name within the character count can still overrun the slot
    // when its characters take several bytes.
    CTextFieldLimit::apply(m_name, text(QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Channel Name")),
                           kLongestName, int(kNameBytes));

    connect(buttons[0], &QToolButton::clicked, this, &COutputModeConfig::onApply);
    connect(buttons[1], &QToolButton::clicked, this, &COutputModeConfig::onOK);
    connect(buttons[2], &QToolButton::clicked, this, &COutputModeConfig::onCancel);
    connect(m_addMask, &QToolButton::clicked, this, &COutputModeConfig::onAddReginMask);
    connect(m_maskOverlay, &QCheckBox::stateChanged, this,
            &COutputModeConfig::onReginMaskStateChanged);
    connect(m_showTitle, &QCheckBox::stateChanged, this, &COutputModeConfig::onChannelStateChanegd);
    connect(m_showTime, &QCheckBox::stateChanged, this, &COutputModeConfig::onTimeStateChanged);
    // The cursor also moves when nothing is edited, so the slot compares the text with the last
    // accepted name before doing any work. load's setText moves it too, which is how a loaded name
    // reaches the title item.
    connect(m_name, &QLineEdit::cursorPositionChanged, this,
            &COutputModeConfig::onChannelNameChanged);
}

void COutputModeConfig::buildForm()
{
    m_form->setObjectName(QLatin1String(kContext));
    m_form->setWindowTitle(QLatin1String(kContext));
    m_form->setAttribute(Qt::WA_StyledBackground);
    auto* formLayout = new QVBoxLayout(m_form);
    // The page keeps the form's margin.
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* layoutWidget = new QWidget(m_form);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    formLayout->addWidget(layoutWidget);
    formLayout->addStretch();

    auto* grid = new QGridLayout(layoutWidget);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(text(QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Video")), layoutWidget);
    m_picture->setObjectName(QStringLiteral("Video"));
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setFrameShadow(QFrame::Raised);
    m_picture->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_picture, 0, 0);
    grid->addItem(new QSpacerItem(13, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(6);
    grid->addLayout(rows, 0, 2);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel =
        new QLabel(text(QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Channel Name")), layoutWidget);
    nameLabel->setObjectName(QStringLiteral("label"));
    nameRow->addWidget(nameLabel);
    m_name = new QLineEdit(layoutWidget);
    m_name->setObjectName(QStringLiteral("lineEditChannelName"));
    m_name->setFixedWidth(kNameFieldWidth);
    nameRow->addWidget(m_name);
    rows->addLayout(nameRow);

    m_showTitle = checkBox(layoutWidget, "checkBoxEnableChannel",
                           QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Channel Display"));
    rows->addWidget(m_showTitle);
    m_showTime = checkBox(layoutWidget, "checkBoxEnableTime",
                          QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Time Display"));
    rows->addWidget(m_showTime);

    auto* transparencyRow = new QHBoxLayout;
    auto* transparencyLabel =
        new QLabel(text(QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Transparency")), layoutWidget);
    transparencyLabel->setObjectName(QStringLiteral("label_4"));
    transparencyRow->addWidget(transparencyLabel);
    m_transparency = new QSlider(Qt::Horizontal, layoutWidget);
    m_transparency->setObjectName(QStringLiteral("horizontalSliderTransparency"));
    m_transparency->setRange(kLowestTransparency, kHighestTransparency);
    m_transparency->setMaximumWidth(kSliderWidth);
    transparencyRow->addWidget(m_transparency);
    m_transparencyValue = new QLabel(QStringLiteral("175"), layoutWidget);
    m_transparencyValue->setObjectName(QStringLiteral("label_5"));
    transparencyRow->addWidget(m_transparencyValue);
    rows->addLayout(transparencyRow);

    m_recordStatus = checkBox(layoutWidget, "checkBoxRecordStatus",
                              QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Record Status"));
    rows->addWidget(m_recordStatus);
    m_alarmStatus = checkBox(layoutWidget, "checkBoxAlarmStatus",
                             QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Alarm Status"));
    rows->addWidget(m_alarmStatus);
    m_antiShake = checkBox(layoutWidget, "checkBoxAntiShake",
                           QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Anti Shake"));
    rows->addWidget(m_antiShake);

    auto* maskRow = new QHBoxLayout;
    m_maskOverlay = checkBox(layoutWidget, "checkBoxReginMaskOverLay",
                             QT_TRANSLATE_NOOP("CEncodeOverlayConfig", "Region Mask Overlay"));
    maskRow->addWidget(m_maskOverlay);
    m_addMask = new QToolButton(layoutWidget);
    m_addMask->setObjectName(QStringLiteral("toolButtonAddReginMask"));
    m_addMask->setText(QStringLiteral("+"));
    m_addMask->setMaximumSize(20, 20);
    maskRow->addWidget(m_addMask);
    rows->addLayout(maskRow);
    rows->addStretch();
}

// Computed on each call, because the layout decides where the label sits. Subtracting its top left
// turns a page position into a picture position.
QRect COutputModeConfig::pictureRect() const
{
    return QRect(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
}

// Reaches into the page's own record rather than a parameter, so load and store hold together only
// while the record passed to them is that same one. The index must have passed channelInRecord.
OverlayChannel& COutputModeConfig::block()
{
    return record().outputMode.channels[m_channel];
}

// Only the upper bound is tested; onDeviceChanged already keeps the channel from going below 0.
// With 16 entries, for example, channel 15 passes and channel 16 gets the tip.
bool COutputModeConfig::channelInRecord(bool save) const
{
    if (m_channel < int(std::size(record().outputMode.channels)))
        return true;
    FancyMessageBox::showMessage(resultTip(configCode(), save, kInvalidParam));
    return false;
}

void COutputModeConfig::showEvent(QShowEvent* event)
{
    // Asks for a new still on each show; the path comes back later through onUpdateCapturePic.
    emit capture();
    CRecordPage::showEvent(event);
}

void COutputModeConfig::load(const OUTPUT_MODE_GENERAL_INFO& record)
{
    // Past the record's entries the controls keep what they showed, since any further step would
    // index outside the array.
    if (!channelInRecord(false))
        return;
    const OUTPUT_MODE_CONFIG_INFO& modes = record.outputMode;
    const OverlayChannel& channel = modes.channels[m_channel];
    // Set before updateOsdItem, which takes the item's visibility from this box.
    m_showTitle->setChecked(channel.titleArea.enabled != 0);
    updateOsdItem(COverplayOSDWidget::TitleKind);
    m_showTime->setChecked(channel.timeArea.enabled != 0);
    updateOsdItem(COverplayOSDWidget::TimeKind);
    // Follows updateOsdItem on purpose: the name slot resizes and relabels the title item, and
    // would be overruled by the block's title text if the order were reversed.
    m_name->setText(
        CRecordBindings::readText(modes.channelNames[m_channel], sizeof modes.channelNames[0]));
    m_transparency->setValue(modes.transparency);
    m_transparencyValue->setText(QString::number(modes.transparency));
    m_recordStatus->setChecked(modes.recordStatus != 0);
    m_alarmStatus->setChecked(modes.alarmStatus != 0);
    m_antiShake->setChecked(modes.antiShake != 0);
    const bool anyMask = std::any_of(channel.maskAreas, channel.maskAreas + kPageMasks,
                                     [](const OverlayArea& area) { return area.enabled != 0; });
    m_maskOverlay->setChecked(anyMask);
    // Set directly as well, since stateChanged fires only on a change: on a first load without
    // masks the box stays unchecked and the button would otherwise remain enabled.
    m_addMask->setEnabled(anyMask);
    placeMasks();
    // Has to come last, once the items and masks have their final size and place; positions noted
    // earlier would make untouched items look moved.
    readPlaces();
    // Connected only after the first values are in, which is why the label is set by hand above.
    // The unique connection keeps later loads from adding a second one.
    connect(m_transparency, &QSlider::valueChanged, this, &COutputModeConfig::onSliderValueChanged,
            Qt::UniqueConnection);
}

// Where the items and masks stand once the record is in, the name's relabelling included: what
// the operator leaves there goes back as the record had it.
void COutputModeConfig::readPlaces()
{
    const QRect p = pictureRect();
    for (int kind : {int(COverplayOSDWidget::TitleKind), int(COverplayOSDWidget::TimeKind)}) {
        const OverlayArea& area = itemArea(block(), kind);
        const QPoint at = item(kind)->position() - p.topLeft();
        // The kind doubles as an index into a two-entry array, so the two kinds must be 0 and 1.
        Place& place = m_itemPlaces[size_t(kind)];
        place[0].read(area.left, at.x(), p.width());
        place[1].read(area.top, at.y(), p.height());
    }
    for (int i = 0; i < kPageMasks; ++i) {
        const OverlayArea& area = block().maskAreas[i];
        Edges& edges = m_maskEdges[size_t(i)];
        // A mask that is off has no place on screen to compare with, so anything noted from an
        // earlier record is dropped.
        if (area.enabled == 0) {
            for (CPictureCoordinate& edge : edges)
                edge.forget();
            continue;
        }
        const QRect g = m_masks[size_t(i)]->geometry().translated(-p.topLeft());
        edges[0].read(area.left, g.x(), p.width());
        edges[1].read(area.top, g.y(), p.height());
        // Left plus width, not QRect::right(), which is one less: a mask from 100 to 200 has width
        // 100 and reads back as 200. storeMasks has to use the same sum for an unmoved edge to
        // match.
        edges[2].read(area.right, g.x() + g.width(), p.width());
        edges[3].read(area.bottom, g.y() + g.height(), p.height());
    }
}

QList<QWidget*> COutputModeConfig::shownValues() const
{
    // The items and masks are created on demand, so before the first load they may be null and are
    // left out.
    QList<QWidget*> shown{m_transparencyValue};
    for (QWidget* item : {static_cast<QWidget*>(m_titleItem), static_cast<QWidget*>(m_timeItem)})
        if (item)
            shown << item;
    for (CRegionalCoverageWidget* mask : m_masks)
        if (mask)
            shown << mask;
    return shown;
}

// Returns the pointer itself by reference, so that updateOsdItem can create the widget and assign
// it in place.
COverplayOSDWidget*& COutputModeConfig::item(int kind)
{
    return kind == COverplayOSDWidget::TitleKind ? m_titleItem : m_timeItem;
}

QCheckBox* COutputModeConfig::itemBox(int kind) const
{
    return kind == COverplayOSDWidget::TitleKind ? m_showTitle : m_showTime;
}

OverlayArea& COutputModeConfig::itemArea(OverlayChannel& channel, int kind) const
{
    return kind == COverplayOSDWidget::TitleKind ? channel.titleArea : channel.timeArea;
}

void COutputModeConfig::updateOsdItem(int kind)
{
    COverplayOSDWidget*& shown = item(kind);
    if (!shown)
        shown = new COverplayOSDWidget(this, kind);
    OverlayChannel& channel = block();
    const QString itemText =
        kind == COverplayOSDWidget::TitleKind
            ? CRecordBindings::readText(channel.titleText, sizeof channel.titleText)
            : deviceTimeText(record().general);
    const OverlayArea& area = itemArea(channel, kind);
    const QRect p = pictureRect();
    // Sized before placing, since the limits below depend on the width. A six-byte title is 48
    // pixels wide, so in a 500-pixel picture its left edge goes no further than 452; a record
    // value that maps to 480 is pulled back to that.
    shown->resize(kPixelsPerByte * byteLength(itemText), kItemHeight);
    int x = CPictureCoordinate::pixelsOf(p.width(), area.left);
    int y = CPictureCoordinate::pixelsOf(p.height(), area.top);
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Last, so that an item wider than the picture ends left of it.
    x = std::min(x, p.width() - shown->width());
    y = std::min(y, p.height() - kItemHeight);
    shown->move(p.x() + x, p.y() + y);
    // After resize and move, because setArea derives the drag limits, the fitted font and the
    // remembered position from the size and place the item has at that moment.
    shown->setArea(p.x(), p.y(), p.width(), p.height(), itemText);
    shown->setVisible(itemBox(kind)->isChecked());
}

void COutputModeConfig::placeMasks()
{
    const QRect p = pictureRect();
    for (int i = 0; i < kPageMasks; ++i) {
        CRegionalCoverageWidget*& mask = m_masks[size_t(i)];
        // Created even for areas that are off, so that onAddReginMask has a hidden widget to bring
        // up. Later loads reuse it.
        if (!mask)
            mask = new CRegionalCoverageWidget(p.x(), p.y(), p.width(), p.height(), this);
        const OverlayArea& area = block().maskAreas[i];
        if (area.enabled == 0) {
            mask->hide();
            continue;
        }
        const int x1 = CPictureCoordinate::pixelsOf(p.width(), area.left);
        const int y1 = CPictureCoordinate::pixelsOf(p.height(), area.top);
        const int x2 = CPictureCoordinate::pixelsOf(p.width(), area.right);
        const int y2 = CPictureCoordinate::pixelsOf(p.height(), area.bottom);
        mask->setGeometry(p.x() + x1, p.y() + y1, x2 - x1, y2 - y1);
        mask->show();
    }
}

bool COutputModeConfig::holdsEntry()
{
    return channelInRecord(true);
}

void COutputModeConfig::store(OUTPUT_MODE_GENERAL_INFO& record)
{
    OUTPUT_MODE_CONFIG_INFO& modes = record.outputMode;
    const QString name = m_name->displayText();
    // Needs the title item, which load creates through updateOsdItem. It draws what the item
    // shows, whether or not the title is switched on.
    renderTitleBitmap();
    char* slot = modes.channelNames[m_channel];
    // The text gets one byte less than the slot, and the terminator is written separately below,
    // so even a name that fills the room ends in a NUL.
    CRecordBindings::writeText(name, slot, kNameBytes);
    slot[kNameBytes] = '\0';
    OverlayChannel& channel = block();
    channel.titleArea.enabled = m_showTitle->isChecked() ? 1 : 0;
    storeOsdPosition(COverplayOSDWidget::TitleKind);
    channel.timeArea.enabled = m_showTime->isChecked() ? 1 : 0;
    storeOsdPosition(COverplayOSDWidget::TimeKind);
    modes.transparency = m_transparency->value();
    modes.recordStatus = m_recordStatus->isChecked() ? 1 : 0;
    modes.alarmStatus = m_alarmStatus->isChecked() ? 1 : 0;
    modes.antiShake = m_antiShake->isChecked() ? 1 : 0;
    storeMasks();
    // Also clears areas that storeMasks skipped because they have no widget. Only the flag
    // changes; the coordinates stay in the record.
    if (!m_maskOverlay->isChecked()) {
        for (int i = 0; i < kPageMasks; ++i)
            channel.maskAreas[i].enabled = 0;
    }
}

void COutputModeConfig::storeOsdPosition(int kind)
{
    // An item switched off keeps its recorded position. A checked box also guarantees that the
    // item exists, since the state slots create it.
    if (!itemBox(kind)->isChecked())
        return;
    const QRect p = pictureRect();
    OverlayArea& area = itemArea(block(), kind);
    const QPoint at = item(kind)->position();
    const Place& place = m_itemPlaces[size_t(kind)];
    area.left = place[0].stored(at.x() - p.x(), p.width());
    area.top = place[1].stored(at.y() - p.y(), p.height());
    // Reached when an item wider than the picture was placed with its left edge outside it.
    if (area.left < 0)
        qDebug() << "ChannelName-PosX:" << at.x() << area.left;
    if (area.top < 0)
        qDebug() << "ChannelName-PosY:" << at.y() << area.top;
}

void COutputModeConfig::storeMasks()
{
    const QRect p = pictureRect();
    for (int i = 0; i < kPageMasks; ++i) {
        const CRegionalCoverageWidget* mask = m_masks[size_t(i)];
        if (!mask)
            continue;
        OverlayArea& area = block().maskAreas[i];
        // isHidden rather than !isVisible: a mask on a page that is itself not showing is not
        // visible either, yet still counts as on.
        if (mask->isHidden()) {
            area.enabled = 0;
            continue;
        }
        const QRect g = mask->geometry().translated(-p.topLeft());
        const Edges& edges = m_maskEdges[size_t(i)];
        area.enabled = 1;
        area.top = edges[1].stored(g.y(), p.height());
        area.bottom = edges[3].stored(g.y() + g.height(), p.height());
        area.left = edges[0].stored(g.x(), p.width());
        area.right = edges[2].stored(g.x() + g.width(), p.width());
    }
}

// The device wants the title's exact black pixels: drawn off screen in black on white without
// antialiasing, whatever colours the skin gives the item.
void COutputModeConfig::renderTitleBitmap()
{
    QLabel* label = m_titleItem->label();
    QImage shown(m_titleItem->size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    // An empty title is no picture at all.
    if (!shown.isNull()) {
        QPainter painter(&shown);
        QFont font = m_titleItem->shownFont();
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(shown.rect(), int(label->alignment()), label->text());
    }
    // Columns are doubled, so each byte of text becomes 16 by 24 bits, or 48 bytes. "CAM001" gives
    // 96 by 24 and 288 bytes; 16 bytes of text fill the 768 exactly.
    const int w = 2 * m_titleItem->width();
    const int h = m_titleItem->height();
    // Fast scaling repeats pixels instead of blending them; smoothing would produce greys, which
    // blackPixelBits does not count as black.
    m_bitmap = blackPixelBits(shown.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    OUTPUT_MODE_CONFIG_INFO& modes = record().outputMode;
    modes.titleBitmapHeight = h;
    modes.titleBitmapWidth = w;
    // The record has room for a title of 768 bytes; a longer one is cut.
    const std::size_t bytes =
        std::min(std::size_t(w) * std::size_t(h) / 8, sizeof modes.titleBitmapBits);
    // The byte count rounds down while the packed vector rounds up, so the copy stays inside the
    // vector. An empty title copies nothing, and bytes after the copied ones are left as they
    // were.
    std::copy_n(m_bitmap.begin(), bytes, modes.titleBitmapBits);
}

std::vector<uint8_t> COutputModeConfig::blackPixelBits(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const std::size_t bits = std::size_t(pixels.width()) * std::size_t(pixels.height());
    std::vector<uint8_t> packed((bits + 7) / 8, 0);
    // Runs on across rows without restarting. In an image 10 pixels wide, the first pixel of the
    // second row is number 10: byte 1, mask 0x80 >> 2 = 0x20.
    std::size_t k = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        QString row(9, QLatin1Char(' '));
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x, ++k) {
            const bool black = line[x] == kBlack;
            if (black)
                packed[k / 8] |= uint8_t(0x80 >> (k % 8));
            row += black ? QLatin1Char('#') : QLatin1Char(' ');
        }
        // Logs the bitmap row by row, with # for black, so the title can be read in the debug
        // output.
        qDebug().noquote() << row;
    }
    return packed;
}

void COutputModeConfig::onSliderValueChanged(int value)
{
    m_transparencyValue->setText(QString::number(value));
}

// Brings up one mask per click, the first hidden one, at the geometry it last had. Being shown is
// what makes storeMasks save it as enabled; with all four showing, a click does nothing.
void COutputModeConfig::onAddReginMask()
{
    for (CRegionalCoverageWidget* mask : m_masks) {
        if (mask && mask->isHidden()) {
            mask->show();
            return;
        }
    }
}

void COutputModeConfig::onUpdateCapturePic(QString path)
{
    const QPixmap picture(path);
    // Stretched to fill the label regardless of proportions, so that the label's width and height
    // stand for the whole video when positions are converted. A file that cannot be read gives a
    // null pixmap and leaves the label without a picture.
    m_picture->setPixmap(
        picture.scaled(m_picture->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Checking the box again only enables the button; masks hidden by unchecking come back one at a
// time through it.
void COutputModeConfig::onReginMaskStateChanged(int state)
{
    if (state != 0) {
        m_addMask->setEnabled(true);
        return;
    }
    m_addMask->setEnabled(false);
    for (CRegionalCoverageWidget* mask : m_masks) {
        if (mask)
            mask->hide();
    }
}

void COutputModeConfig::onChannelStateChanegd(int state)
{
    // The box can be toggled before any record has arrived. updateOsdItem later finds this widget
    // and fills it instead of creating another.
    if (!m_titleItem)
        m_titleItem = new COverplayOSDWidget(this, COverplayOSDWidget::TitleKind);
    m_titleItem->setVisible(state != 0);
}

void COutputModeConfig::onTimeStateChanged(int state)
{
    if (!m_timeItem)
        m_timeItem = new COverplayOSDWidget(this, COverplayOSDWidget::TimeKind);
    m_timeItem->setVisible(state != 0);
}

void COutputModeConfig::onChannelNameChanged(int, int)
{
    const QString name = m_name->text();
    if (name.contains(QLatin1Char('\\')) || name.size() > kLongestName) {
        // Puts the last good name back, so a 43rd character or a backslash undoes the whole edit.
        // If this moves the cursor the slot runs again, finds the accepted name and returns.
        m_name->setText(m_acceptedName);
        return;
    }
    if (name == m_acceptedName)
        return;
    m_acceptedName = name;
    if (!m_titleItem)
        m_titleItem = new COverplayOSDWidget(this, COverplayOSDWidget::TitleKind);
    const QRect p = pictureRect();
    // A long name, several bytes a character, would run the item far across the page: it is cut
    // at the picture's width and moved only as far as it takes to stay on the picture.
    const int width = std::min(kPixelsPerByte * byteLength(name), p.width());
    m_titleItem->resize(width, kItemHeight);
    // std::clamp requires the lower bound not to exceed the upper; cutting the width at the
    // picture's width above guarantees that.
    m_titleItem->move(std::clamp(m_titleItem->x(), p.x(), p.x() + p.width() - width),
                      std::clamp(m_titleItem->y(), p.y(), p.y() + p.height() - kItemHeight));
    m_titleItem->setArea(p.x(), p.y(), p.width(), p.height(), name);
}

void COutputModeConfig::onDeviceChanged(long device, int channel)
{
    // Taken before the device is queried, so a failed query still switches the channel; the mask
    // controls then keep their previous visibility.
    m_channel = std::max(channel, 0);
    OVK_DeviceInfo info{};
    if (CGlobalLogic::instance()->getDeviceInfo(device, &info) < 0)
        return;
    const bool masks = info.AnalogChan > 0;
    m_maskOverlay->setVisible(masks);
    m_addMask->setVisible(masks);
}

void COutputModeConfig::onCancel()
{
    emit returnToMainPanel();
}

void COutputModeConfig::onOK()
{
    // Saves first and then leaves, without looking at how the save went.
    onSaveConfig();
    emit returnToMainPanel();
}

void COutputModeConfig::onApply()
{
    onSaveConfig();
}

ConfigPageRegistration overlayConfigPage()
{
    return {OverlayFunction, &CConfigPageRegistry::build<COutputModeConfig>, &relays};
}
