/*
 * Shows the shared alarm model in a table and hands the user's actions to the model manager. The
 * page keeps no alarm data of its own: the two buttons and a double click on the status column
 * call the manager, and the manager's signal with new totals rewrites the count text.
 */
#include "calarminfowidget.h"

#include "ccolumnfit.h"
#include "cmodelmanager.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <iterator>

namespace {

// These follow the column order of the alarm model and have to change with it.
constexpr int kStatusColumn = 1;
constexpr int kDeviceColumn = 4;
constexpr int kColumnWidths[] = {40, 300, 180, 180, 180, 180};

QToolButton* commonButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setText(text);
    return button;
}

} // namespace

CAlarmInfoWidget::CAlarmInfoWidget(QWidget* parent) : CDropWidget(parent)
{
    CModelManager* manager = CModelManager::instance();
    QStandardItemModel* alarms = manager->model(CModelManager::AlarmList);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(35, 30, 35, 30);
    grid->addWidget(new QLabel(tr("Untreated") + QLatin1Char('/') + tr("All"), this), 0, 0);
    // Both numbers start as the row count, because arg replaces both %1 marks: three rows give
    // "3/3". The next updateUnprocessedAlarmNum signal replaces the text.
    m_countButton = commonButton(QStringLiteral("%1/%1").arg(alarms->rowCount()), this);
    grid->addWidget(m_countButton, 0, 1);
    m_clearButton = commonButton(tr("Clear List"), this);
    grid->addWidget(m_clearButton, 0, 2);
    auto* filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(filler, 0, 3);

    m_table = new QTableView(this);
    // A view does not take ownership of its model, so deleting the page leaves the manager's model
    // in place.
    m_table->setModel(alarms);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Every column in view at the page's first size: no sideways scroll hides the numbers.
    CColumnFit::apply(m_table, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)),
                      {kDeviceColumn});
    grid->addWidget(m_table, 1, 0, 1, 5);

    connect(manager, &CModelManager::updateUnprocessedAlarmNum, this,
            &CAlarmInfoWidget::onUpdateAlarmNum);
    connect(m_countButton, &QToolButton::clicked, this, &CAlarmInfoWidget::onProcessAllInfo);
    connect(m_clearButton, &QToolButton::clicked, manager, &CModelManager::onClearList);
    connect(m_table, &QTableView::doubleClicked, this, &CAlarmInfoWidget::onItemDoubleClicked);
}

void CAlarmInfoWidget::showEvent(QShowEvent* event)
{
    CDropWidget::showEvent(event);
    // Once the page is laid out at the size it is shown with.
    QTimer::singleShot(0, m_table, &QTableView::scrollToBottom);
}

void CAlarmInfoWidget::onUpdateAlarmNum(int total, int unprocessed)
{
    // The signal gives the total first but the text puts the unprocessed count first: 10 and 3
    // become "3/10".
    m_countButton->setText(QStringLiteral("%1/%2").arg(unprocessed).arg(total));
}

void CAlarmInfoWidget::onProcessAllInfo()
{
    // Row -1 stands for the whole list.
    CModelManager::instance()->onProcessSatusChanged(-1, true);
}

void CAlarmInfoWidget::onItemDoubleClicked(const QModelIndex& index)
{
    if (index.column() != kStatusColumn)
        return;
    // Sends the opposite of the flag stored in the clicked cell, so a second double click takes
    // the mark back. The view's row is the model's row, as no proxy sits between them.
    const bool processed = index.data(CModelManager::ProcessedRole).toBool();
    CModelManager::instance()->onProcessSatusChanged(index.row(), !processed);
}
