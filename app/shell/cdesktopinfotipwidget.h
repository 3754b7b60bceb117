// The small always-on-top tip on the desktop: the number of unprocessed alarms beside an
// animated picture; a double click opens the alarm list.
#pragma once

#include <QWidget>
#include <memory>

class CStayOnTop;
class QLabel;
class QMovie;

class CDesktopInfoTipWidget : public QWidget
{
    Q_OBJECT

public:
    // The alarm list's page id, asked for by a double click.
    static constexpr int kAlarmListPage = 12;

    explicit CDesktopInfoTipWidget(QWidget* parent = nullptr);
    ~CDesktopInfoTipWidget() override;

    QLabel* countLabel() const { return m_info; }
    QMovie* movie() const { return m_movie.get(); }

signals:
    void showFunction(int id);

public slots:
    // Shows the unprocessed number; the total is not shown. A new alarm brings a shown tip in
    // front of every window.
    void onUpdateUnprocessedInfoNum(int total, int unprocessed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_movieLabel;
    QLabel* m_info;
    std::unique_ptr<QMovie> m_movie;
    CStayOnTop* m_onTop;
    int m_unprocessed = 0;
};
