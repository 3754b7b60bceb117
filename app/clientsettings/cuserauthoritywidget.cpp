/*
 * Turns the bits of an account's rights word into check rows, and the rows back into bits.
 * onShowUserAuthority keeps a copy of the account in m_user, rebuilds the rows and ticks them;
 * onBtnOk puts the new word into that copy and emits it, so the other fields return as they came.
 * The dialog stores nothing itself and leaves that to the receiver of setUserInfo.
 */
#include "cuserauthoritywidget.h"

#include "ccolumnfit.h"
#include "cfreespotmover.h"
#include "cselectallbox.h"
#include "ctitlebanddialog.h"
#include "cwindowplacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kRights = 10;

// The position in this list is the bit number: Playback, at index 1, is worth 2. Moving an entry
// would change what stored words mean. The context has to stay the class name, because the
// constructor looks the texts up with its own tr.
const char* const kRightNames[kRights] = {
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "MonitorProj"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "Playback"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "PTZ"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "DeviceConfig"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "DeviceManger"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "ClientLog"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "AlarmConfig"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "Emap"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "ClientConfig"),
    QT_TRANSLATE_NOOP("CUserAuthorityWidget", "Record"),
};

QToolButton* dialogButton(const QString& text, const QRect& place, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("EnableToolButton"));
    button->setText(text);
    button->setGeometry(place);
    return button;
}

} // namespace

CUserAuthorityWidget::CUserAuthorityWidget(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_model(new QStandardItemModel(this)),
      m_table(new QTableView(this)), m_selectAll(new QCheckBox(tr("Select All"), this)),
      m_ok(dialogButton(tr("OK"), QRect(120, 400, 60, 22), this)),
      m_cancel(dialogButton(tr("Cancel"), QRect(230, 400, 60, 22), this))
{
    setObjectName(QStringLiteral("UserAuthorityDlg"));
    setWindowTitle(tr("User Rights"));
    resize(450, 434);
    // Filled ahead of fillRows, which reads a name for each bit.
    for (const char* name : kRightNames)
        m_rightNames << tr(name);

    m_table->setObjectName(QStringLiteral("tableViewRight"));
    m_table->setGeometry(40, 90, 361, 301);
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    fillRows();
    CColumnFit::apply(m_table, {70, 200}, {});

    m_selectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
    // At least as wide as its translated text.
    m_selectAll->ensurePolished();
    // Polishing has applied the style by now, so sizeHint measures the text as it will be drawn;
    // 91 by 16 is the least size.
    const QSize wanted = m_selectAll->sizeHint();
    m_selectAll->setGeometry(40, 70, std::max(91, wanted.width()), std::max(16, wanted.height()));

    connect(m_ok, &QToolButton::clicked, this, &CUserAuthorityWidget::onBtnOk);
    connect(m_cancel, &QToolButton::clicked, this, &CUserAuthorityWidget::onBtnCancel);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &CUserAuthorityWidget::onStateChangded);
    CSelectAllBox::follow(m_selectAll, m_model);

    CFreeSpotMover::install(this);
    CWindowPlacement::install(this);
    // Centred once: a later show leaves the dialog where it was dragged to.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// clear() drops the headers along with the rows, so the labels are set again each time. The check
// box sits on the number item in column 0, where the other methods look for it, and starts
// unticked. The model owns the items appended to it.
void CUserAuthorityWidget::fillRows()
{
    m_model->clear();
    m_model->setHorizontalHeaderLabels({tr("No."), tr("Authority")});
    for (int bit = 0; bit < kRights; ++bit) {
        auto* number = new QStandardItem(QString::number(bit + 1));
        number->setCheckable(true);
        number->setTextAlignment(Qt::AlignCenter);
        auto* name = new QStandardItem(m_rightNames.at(bit));
        name->setTextAlignment(Qt::AlignCenter);
        m_model->appendRow({number, name});
    }
}

void CUserAuthorityWidget::checkAll(bool checked)
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CUserAuthorityWidget::onShowUserAuthority(OVK_UserInfo user)
{
    m_user = user;
    fillRows();
    // Right = 5 has bits 0 and 2 set, which ticks MonitorProj and PTZ. The other rows are already
    // clear because fillRows has just made them.
    for (int bit = 0; bit < kRights; ++bit)
        if ((uint32_t(m_user.Right) >> bit) & 1u)
            m_model->item(bit, 0)->setCheckState(Qt::Checked);
    // Type 0 is the administrator: its rows can be read but not changed, and with OK disabled the
    // button that still works is Cancel.
    const bool editable = m_user.Type != 0;
    m_table->setEnabled(editable);
    m_selectAll->setEnabled(editable);
    m_ok->setEnabled(editable);
}

void CUserAuthorityWidget::onStateChangded(int state)
{
    // States other than Qt::Checked clear the rows.
    checkAll(state == Qt::Checked);
}

void CUserAuthorityWidget::onBtnOk()
{
    // Built from the rows alone, starting at zero: rows 1 and 3 ticked give 1 | 4 = 5. A bit from
    // 10 up has no row and is not carried over.
    int right = 0;
    for (int bit = 0; bit < kRights; ++bit)
        if (m_model->item(bit, 0)->checkState() == Qt::Checked)
            right |= 1 << bit;
    m_user.Right = right;
    emit setUserInfo(m_user);
    close();
}

// Closes without emitting, so the receiver's account stays as it was.
void CUserAuthorityWidget::onBtnCancel()
{
    close();
}

// The window is frameless, so its title band has to be painted here.
void CUserAuthorityWidget::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this);
    QDialog::paintEvent(event);
}

void CUserAuthorityWidget::resizeEvent(QResizeEvent* event)
{
    // The mask is cut to the widget's size and has to follow each change of it.
    CTitleBandDialog::maskRoundedCorners(this);
    QDialog::resizeEvent(event);
}
