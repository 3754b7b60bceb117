// Keeps a floating panel with the video grid it was last shown for: while that grid is hidden
// (another page in front, its window minimised) the panel is hidden too, and it comes back, where
// it was, when the grid shows again. A panel hidden otherwise stays hidden.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class PanelKeeper : public QObject
{
    Q_OBJECT

public:
    // The panel's keeper, made on first use.
    static PanelKeeper* of(QWidget* panel);
    // The video grid the widget lies in; null outside every grid.
    static QWidget* gridOf(QWidget* widget);

    // The place (global) for the shown panel, whose size is then settled.
    using Place = std::function<QPoint(const QWidget* panel)>;

    // Shows the panel for the grid `from` lies in, at `place` or where it is, clear of the other
    // panels shown.
    void show(QWidget* from, const Place& place = {});
    // Hides the panel: its grid coming back does not bring it back.
    void hide();
    // Hidden only while its grid is.
    bool isParked() const { return m_parked; }

signals:
    void shownFor(QWidget* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PanelKeeper(QWidget* panel);
    QWidget* panel() const;
    void watch(QWidget* grid);

    void place();

    QPointer<QWidget> m_grid;
    bool m_parked = false;
    // Where the panel goes when it next shows; empty: where it is.
    Place m_place;
};
