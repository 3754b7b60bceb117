// Names a control for assistive tools by its tool tip, also after the tip changes: a control
// that shows only an icon has no text of its own to be named by, and Qt offers its tip only as
// a description.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class CTipName : public QObject
{
    Q_OBJECT

public:
    // The widget is named by its tip now and for its life.
    static void apply(QWidget* widget);
    // A picture-only control says what it is: the tip is set and names the control.
    static void apply(QWidget* widget, const QString& tip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CTipName(QWidget* widget);

    QWidget* m_widget;
};
