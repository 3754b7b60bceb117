/*
 * Builds the search column and turns a click on Search into a request for the checked channels.
 * The click runs the derived form's onSearch, which can check the span with acceptSpan and then
 * call askForChannels; the tree answers through onGetedSearchedChannel. The constructor makes the
 * tree and the edits but arranges nothing, so layOut has to be called once as well.
 */
#include "crecordsearchform.h"

#include "cdevicetreewidget.h"
#include "cfieldnames.h"
#include "fancymessagebox.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

QDateTimeEdit* spanEdit(QWidget* parent, const QTime& time)
{
    auto* edit = new QDateTimeEdit(QDateTime(QDate::currentDate(), time), parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The search column is narrow: the whole time shows only without the step buttons; the
    // keys and the wheel still step it.
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

} // namespace

CRecordSearchForm::CRecordSearchForm(int treeMode, QWidget* parent)
    : QWidget(parent), m_tree(new CDeviceTreeWidget(this, treeMode)),
      m_begin(spanEdit(this, QTime(0, 0, 0))), m_end(spanEdit(this, QTime(23, 59, 59)))
{
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &CRecordSearchForm::getSelectedChannels, m_tree,
            &CDeviceTreeWidget::onGetSelectedChannels);
    // The slot is pure virtual here; the call is resolved when the signal fires, so it reaches the
    // derived form's override once construction is over.
    connect(m_tree, &CDeviceTreeWidget::channelSelected, this,
            &CRecordSearchForm::onGetedSearchedChannel);
    connect(m_tree, &CDeviceTreeWidget::noticeHasSelectedChannels, this,
            &CRecordSearchForm::noticeHasSelectedChannels);
}

void CRecordSearchForm::layOut(int columns, const QList<std::pair<QString, QWidget*>>& rows,
                               const QString& searchText)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree, 0, 0, 1, columns);
    int row = 2;
    for (const auto& [text, widget] : rows) {
        auto* label = new QLabel(text, this);
        label->setMinimumWidth(45);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addWidget(label, row, 0);
        // The label and its widget share a row, so only this second call advances it: two entries
        // take rows 2 and 3 and leave row at 4 for Search. columns must be at least 2, or no
        // column is left for the widget.
        layout->addWidget(widget, row++, 1, 1, columns - 1);
    }
    auto* search = new QToolButton(this);
    search->setObjectName(QStringLiteral("CommonToolButton"));
    search->setText(searchText);
    search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    search->setFixedHeight(30);
    layout->addWidget(search, row, 0, 1, columns);
    CFieldNames::byLabels(this);
    connect(search, &QToolButton::clicked, this, &CRecordSearchForm::onSearch);
}

void CRecordSearchForm::onChangeRecordPannelType(int type)
{
    m_panelType = type;
    if (type == 1)
        endOnBeginsDay();
}

bool CRecordSearchForm::acceptSpan(const QString& beginAfterEnd, const QString& moreThanADay)
{
    // Compared in whole seconds; an equal begin and end pass.
    if (m_end->dateTime().toSecsSinceEpoch() < m_begin->dateTime().toSecsSinceEpoch()) {
        FancyMessageBox::showMessage(beginAfterEnd, m_end);
        return false;
    }
    // The end keeps its time of day when moved: begin 3 May 08:00 and end 4 May 10:00 become 3 May
    // 08:00 to 10:00. This try is still refused; the changed span is searched only on the next
    // one.
    if (m_panelType == 1 && m_end->date() != m_begin->date()) {
        FancyMessageBox::showMessage(moreThanADay, m_end);
        endOnBeginsDay();
        return false;
    }
    return true;
}

void CRecordSearchForm::askForChannels()
{
    emit preSearchRecord();
    emit getSelectedChannels();
}

void CRecordSearchForm::endOnBeginsDay()
{
    m_end->setDate(m_begin->date());
}
