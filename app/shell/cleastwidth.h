// Keeps a widget at a least width and widens it where its content needs more room, as a
// translated text in the skin's font does; measured each time the widget is shown.
#pragma once

#include <QObject>

class QWidget;

class CLeastWidth : public QObject
{
    Q_OBJECT

public:
    // The widget takes the width now and keeps the rule for its life.
    static void apply(QWidget* widget, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CLeastWidth(QWidget* widget, int width);

    QWidget* m_widget;
    int m_width;
};
