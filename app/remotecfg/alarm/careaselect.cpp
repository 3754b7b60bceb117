/*
 * Edits a motion region as a grid of cells over a picture and holds the result as 32 words, one
 * word per row and one bit per column. initRegion fills the words and counts before the dialog is
 * shown, showEvent copies their bits into the grid, and the operator's changes stay in the grid
 * until OK packs them back. copyRegion then hands the words out. Cancel leaves the words as they
 * were, so they and not the cells are the lasting state.
 */
#include "careaselect.h"

#include "cfreespotmover.h"
#include "cmotiondetectarea.h"
#include "cscreenfit.h"
#include "ctitlebanddialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

namespace {

// The dialog's edge line.
constexpr int kEdge = 1;

// Rows index m_region and columns are shift counts on a 32-bit word, so one limit serves both: a
// larger row count would run past the array, and a larger column count would make the shifts
// undefined.
int wordCount(int count)
{
    return std::clamp(count, 0, CAreaSelect::kRegionWords);
}

QToolButton* toolButton(const QString& name, const QString& text, QRect geometry, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setGeometry(geometry);
    return button;
}

} // namespace

CAreaSelect::CAreaSelect(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Area Selection Setting"));
    setFixedSize(710, 520);

    auto* placeholder = new QLabel(this);
    placeholder->setObjectName(QStringLiteral("labelSelectArea"));
    placeholder->setGeometry(-10, 50, 711, 401);
    auto* selectAll = toolButton(QStringLiteral("toolButtonSelectAll"), tr("Select All"),
                                 QRect(30, 460, 70, 25), this);
    selectAll->setFixedWidth(70);
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("labelSelectColor"));
    swatch->setGeometry(570, 460, 41, 20);
    swatch->setStyleSheet(QStringLiteral("QLabel{background-color:rgb(143,197,254);}"));
    auto* select = new QLabel(tr("Select"), this);
    select->setObjectName(QStringLiteral("labelSelect"));
    select->setGeometry(620, 460, 71, 21);
    auto* ok = toolButton(QStringLiteral("toolButtonOK"), tr("OK"), QRect(237, 470, 101, 31), this);
    auto* cancel = toolButton(QStringLiteral("toolButtonCancel"), tr("Cancel"),
                              QRect(377, 470, 101, 31), this);
    // The skin styles command buttons by this name.
    ok->setObjectName(QStringLiteral("CommonToolButton"));
    cancel->setObjectName(QStringLiteral("CommonToolButton"));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }

    // The form's placeholder reaches past both sides of the dialog: the grid keeps its top and
    // height and spans the width inside the edge, its first column whole.
    m_placement = placeholder->geometry();
    // setLeft and setRight move one edge and leave the other, so the width follows: at 710 wide
    // the edges become 1 and 708, which gives a grid of 708 pixels.
    m_placement.setLeft(kEdge);
    m_placement.setRight(width() - 1 - kEdge);
    m_area = new CMotionDetectArea(this, m_placement.width(), m_placement.height());
    m_area->move(m_placement.topLeft());
    placeholder->hide();

    connect(ok, &QToolButton::clicked, this, &CAreaSelect::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CAreaSelect::onbtnCancel);
    connect(selectAll, &QToolButton::clicked, this, &CAreaSelect::onSelectAll);
    CFreeSpotMover::install(this);
    CScreenFit::install(this);
}

// The words and bits past the grid are the device's as well: they go back as it sent them.
void CAreaSelect::initRegion(int rows, int columns, const uint32_t* region)
{
    m_rows = wordCount(rows);
    m_columns = wordCount(columns);
    if (region)
        std::copy_n(region, kRegionWords, m_region.begin());
    else
        m_region.fill(0);
}

void CAreaSelect::setPicture(const QString& path)
{
    m_area->loadPicture(path);
}

// The target needs room for all 32 words, whatever the row count.
void CAreaSelect::copyRegion(uint32_t* region) const
{
    if (region)
        std::copy(m_region.begin(), m_region.end(), region);
}

void CAreaSelect::onbtnOK()
{
    // One set bit for each column of the grid: 22 columns give 0x3FFFFF. A full 32 is handled
    // apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t shown =
        m_columns == kRegionWords ? ~uint32_t(0) : (uint32_t(1) << m_columns) - 1;
    for (int i = 0; i < m_rows; ++i) {
        // Starts from the bits past the last column and adds the set cells, column 0 in the lowest
        // bit: columns 0 and 2 add 5.
        uint32_t word = m_region[size_t(i)] & ~shown;
        for (int j = 0; j < m_columns; ++j) {
            if (m_area->cellValue(i, j))
                word |= uint32_t(1) << j;
        }
        m_region[size_t(i)] = word;
    }
    accept();
}

void CAreaSelect::onbtnCancel()
{
    reject();
}

// Changes only the grid; the words follow on OK, so Cancel still undoes it.
void CAreaSelect::onSelectAll()
{
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j)
            m_area->setCell(i, j, true);
    }
    m_area->update();
}

// Runs at each showing, so cells left from a cancelled edit are overwritten from the words. The
// grid gets its size before its cells are addressed by row and column.
void CAreaSelect::showEvent(QShowEvent* event)
{
    m_area->setGrid(quint16(m_rows), quint16(m_columns));
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j)
            m_area->setCell(i, j, (m_region[size_t(i)] >> j) & 1);
    }
    m_area->update();
    QDialog::showEvent(event);
}

// Frameless, the dialog draws its own title band and edge: nothing else frames it.
void CAreaSelect::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this);
    QDialog::paintEvent(event);
}

void CAreaSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    CTitleBandDialog::maskRoundedCorners(this);
}
