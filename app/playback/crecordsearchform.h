// What the playback page's two record search forms share: the device tree, the span edits and
// the checks a search makes of them, Search, and the signals that clear the record panels and
// ask the tree for the checked channels. Each form passes its own translated texts.
#pragma once

#include <QList>
#include <QWidget>
#include <utility>

class CDeviceTreeWidget;
class QDateTimeEdit;

class CRecordSearchForm : public QWidget
{
    Q_OBJECT

public:
    CDeviceTreeWidget* deviceTree() const { return m_tree; }
    QDateTimeEdit* beginEdit() const { return m_begin; }
    QDateTimeEdit* endEdit() const { return m_end; }
    // 0 File, 1 Time.
    int panelType() const { return m_panelType; }

signals:
    void getSelectedChannels();
    void preSearchRecord();
    void noticeHasSelectedChannels(bool selected);

public slots:
    virtual void onSearch() = 0;
    virtual void onGetedSearchedChannel(long device, int channel) = 0;
    // Time mode keeps the end on the begin's day at once.
    void onChangeRecordPannelType(int type);

protected:
    // Edits of today from 00:00:00 to 23:59:59.
    CRecordSearchForm(int treeMode, QWidget* parent);

    // The tree across the columns, row 1 empty, then each labelled widget across the columns
    // after its label, then Search across all.
    void layOut(int columns, const QList<std::pair<QString, QWidget*>>& rows,
                const QString& searchText);
    // False, after showing the message, when the end lies before the begin, or in Time mode
    // when it lies on another day (the end is then moved to the begin's day).
    bool acceptSpan(const QString& beginAfterEnd, const QString& moreThanADay);
    // Clears the panels, then asks the tree, which answers each checked channel at once.
    void askForChannels();

private:
    void endOnBeginsDay();

    CDeviceTreeWidget* m_tree;
    QDateTimeEdit* m_begin;
    QDateTimeEdit* m_end;
    int m_panelType = 0;
};
