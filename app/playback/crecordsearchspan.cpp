/*
 * Keeps a begin and an end edit for a form and decides whether the span they give may be searched.
 * The object is no widget: the edits belong to the parent widget and only plain pointers are held,
 * so it must not be used after that widget is gone. The form places the edits itself. setPanelType
 * stores the mode that accept later reads.
 */
#include "crecordsearchspan.h"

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
    // The search column is narrow: the whole time shows only without the step buttons; the
    // keys and the wheel still step it.
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return edit;
}

} // namespace

CRecordSearchSpan::CRecordSearchSpan(QWidget* parent)
    : m_begin(spanEdit(parent, QTime(0, 0, 0))), m_end(spanEdit(parent, QTime(23, 59, 59)))
{}

void CRecordSearchSpan::setPanelType(int type)
{
    m_panelType = type;
    if (type == 1)
        endOnBeginsDay();
}

bool CRecordSearchSpan::accept(const QString& beginAfterEnd, const QString& moreThanADay)
{
    if (m_end->dateTime().toSecsSinceEpoch() < m_begin->dateTime().toSecsSinceEpoch()) {
        FancyMessageBox::showMessage(beginAfterEnd);
        return false;
    }
    if (m_panelType == 1 && m_end->date() != m_begin->date()) {
        FancyMessageBox::showMessage(moreThanADay);
        endOnBeginsDay();
        return false;
    }
    return true;
}

void CRecordSearchSpan::endOnBeginsDay()
{
    m_end->setDate(m_begin->date());
}

QLabel* CRecordSearchSpan::label(const QString& text)
{
    // Made without a parent: it gets one when added to the layout of a form, and until then the
    // caller owns it.
    auto* label = new QLabel(text);
    label->setFixedWidth(45);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

QToolButton* CRecordSearchSpan::searchButton(const QString& text)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setText(text);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(30);
    return button;
}

QGridLayout* CRecordSearchSpan::grid(QWidget* form)
{
    // Passing the form installs the grid as its layout, so the form must not have one yet.
    auto* layout = new QGridLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
