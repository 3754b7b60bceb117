// The base of the function pages: it takes any drag that did not start on itself, so a tab
// dropped on a page reports a move and its window lets the page go to a new window.
#pragma once

#include <QWidget>

class CDropWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CDropWidget(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isOwnDrag(const QDropEvent* event) const;
};
