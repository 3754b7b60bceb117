// The time panel: a ruler over a list of rows, each row a name and the coloured time spans of
// its records with a cursor; dragging scrolls, the wheel zooms, a click reports row and time.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QStringList>

class CTimeAxle;
class QTreeWidget;
class QTreeWidgetItem;

// One row's spans and cursor, drawn against the panel's ruler.
class CTimePanelItem : public QFrame
{
    Q_OBJECT

public:
    struct Span
    {
        QDateTime begin;
        QDateTime end;
        QColor colour;
    };

    explicit CTimePanelItem(QWidget* parent = nullptr);

    void addTime(const QDateTime& begin, const QDateTime& end, const QColor& colour);
    void setCurrentTime(const QDateTime& time);
    void clear();

    void setRuler(CTimeAxle* ruler) { m_ruler = ruler; }
    void setRowIndex(int row) { m_row = row; }
    int rowIndex() const { return m_row; }
    const QList<Span>& spans() const { return m_spans; }
    QDateTime currentTime() const { return m_currentTime; }
    // Where the cursor stands: a row without a cursor time shows 00:00:01 of the ruler's day.
    QDateTime cursorTime() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Span> m_spans;
    QDateTime m_currentTime;
    CTimeAxle* m_ruler = nullptr;
    int m_row = 0;
    QColor m_cursorColour = Qt::red;
};

class CTimePanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kRulerHeight = 30;

    explicit CTimePanel(QWidget* parent = nullptr);

    void addRow(QString name = QString());
    void setRowText(int row, const QString& text);
    int rowCount() const { return int(m_rows.size()); }
    void setDate(const QDate& date);

    CTimeAxle* ruler() const { return m_ruler; }
    QTreeWidget* list() const { return m_list; }
    CTimePanelItem* item(int row) const { return m_rows.value(row); }
    QString hoverText() const { return m_hoverText; }

signals:
    void currentTimeChanged(int row, QDateTime time);
    void currentRowChanged(int row);

public slots:
    void clear(int row = -1);
    void addTime(int row, const QDateTime& begin, const QDateTime& end, const QColor& colour);
    void setCurrentTime(int row, const QDateTime& time);
    void setCurrentRow(int row);
    void onCurrentChuanged(QTreeWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    void updateHoverText();

    CTimeAxle* m_ruler;
    QTreeWidget* m_list;
    QList<CTimePanelItem*> m_rows;
    QStringList m_rowNames;
    QPoint m_lastPoint;
    QPoint m_mousePoint;
    double m_dragDistance = 0;
    QString m_hoverText;
    bool m_inside = false;
};
