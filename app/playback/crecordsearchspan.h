// The begin and end edits of a record search form, and the checks a search makes of the span
// they give; the form passes its own translated messages.
#pragma once

#include "cdevicetreewidget.h"

#include <QString>
#include <QToolButton>

class QDateTimeEdit;
class QGridLayout;
class QLabel;

class CRecordSearchSpan
{
public:
    // Edits of today from 00:00:00 to 23:59:59, owned by parent.
    explicit CRecordSearchSpan(QWidget* parent);

    QDateTimeEdit* begin() const { return m_begin; }
    QDateTimeEdit* end() const { return m_end; }
    int panelType() const { return m_panelType; }

    // 0 File, 1 Time; Time keeps the end on the begin's day at once.
    void setPanelType(int type);
    // False, after showing the message, when the end lies before the begin, or in Time mode
    // when it lies on another day (the end is then moved to the begin's day).
    bool accept(const QString& beginAfterEnd, const QString& moreThanADay);

    // A fixed-width label and the form's Search button.
    static QLabel* label(const QString& text);
    static QToolButton* searchButton(const QString& text);
    // The form's grid, without margins or spacing.
    static QGridLayout* grid(QWidget* form);
    // Search starts the form's search; the form asks its tree for the checked channels and
    // hears each of them, and relays that some were found.
    template <class Form>
    static void connectSearch(Form* form, CDeviceTreeWidget* tree, QToolButton* search)
    {
        QObject::connect(search, &QToolButton::clicked, form, &Form::onSearch);
        QObject::connect(form, &Form::getSelectedChannels, tree,
                         &CDeviceTreeWidget::onGetSelectedChannels);
        QObject::connect(tree, &CDeviceTreeWidget::channelSelected, form,
                         &Form::onGetedSearchedChannel);
        QObject::connect(tree, &CDeviceTreeWidget::noticeHasSelectedChannels, form,
                         &Form::noticeHasSelectedChannels);
    }

private:
    void endOnBeginsDay();

    QDateTimeEdit* m_begin;
    QDateTimeEdit* m_end;
    int m_panelType = 0;
};
