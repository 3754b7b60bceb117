// A strip of small buttons that sits in one table cell and holds a row's operations.
#pragma once

#include <QWidget>

class QHBoxLayout;

class CItemOperationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CItemOperationWidget(QWidget* parent = nullptr);

    // Appends the widget to the strip, which then owns it; a null widget changes nothing.
    void addWidget(QWidget* widget, int tag);
    int tag() const { return m_tag; }

private:
    QHBoxLayout* m_layout;
    int m_tag = 0;
};
