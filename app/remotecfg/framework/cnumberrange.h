// A number field's range, told to the operator the way a text field tells its limit: when the
// field refuses a keystroke or paste, or its page brings a typed number into range, the tip
// ""<name>" takes a number from <bottom> to <top>" shows at once. A refused keystroke or paste
// leaves the operator's field with a number other than the one typed: until the operator changes
// the field again, its checks refuse a save with the same tip.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

class CNumberRange : public QObject
{
    Q_OBJECT

public:
    // Gives a field its range, which lives as long as the field; a field keeps its first range.
    static CNumberRange* attach(QLineEdit* edit, const QString& name, int bottom, int top);
    // The range of the field's integer validator; none without one.
    static CNumberRange* attach(QLineEdit* edit, const QString& name);
    // The field's range; null without one.
    static CNumberRange* of(const QLineEdit* edit);

    // Shows the range's tip.
    void tell() const;
    // Whether the field's range stops a save: the field holds what a refused keystroke or paste
    // left in it since the operator last changed it. Then the tip shows and the cursor goes
    // there. A field the operator has not changed holds the number the page put there, which
    // goes back as it came.
    static bool stopsSave(QLineEdit* edit);

private:
    CNumberRange(QLineEdit* edit, const QString& name, int bottom, int top);

    QString text() const;

    QString m_name;
    int m_bottom;
    int m_top;
    bool m_refused = false;
};
