// A number field's range (a line edit's or a spin box's), told to the operator the way a text
// field tells its limit: when the field refuses a keystroke or paste, the tip ""<name>" takes a
// number from <bottom> to <top>" shows beside it at once. A paste is refused whole, never cut to
// the field's length. The field can be emptied while typing; what the operator typed that is no
// number in the range (an empty field, a lone sign, a number short of the range) stops a save
// with the same tip, the cursor put in the field, and what a refused keystroke or paste left
// stops it with a tip that says the field shows what was not typed. A number the page itself put
// there goes back as it came.
#pragma once

#include <QObject>
#include <QString>

class CNumberClampValidator;
class CRefusalMark;
class QAbstractSpinBox;
class QLineEdit;
class QSpinBox;
class QWidget;

class CNumberRange : public QObject
{
    Q_OBJECT

public:
    // Gives a field its range, which lives as long as the field; a field keeps its first range.
    static CNumberRange* attach(QLineEdit* edit, const QString& name, int bottom, int top);
    // The range of the field's integer validator; none without one.
    static CNumberRange* attach(QLineEdit* edit, const QString& name);
    // The spin box's own range.
    static CNumberRange* attach(QSpinBox* box, const QString& name);
    // The field's range; null without one.
    static CNumberRange* of(const QWidget* field);

    // A number out of the range is brought to whenBelow or whenAbove at once: typed, at the
    // keystroke, and the operator is told what it became; put there by the page, without a word.
    void correctTo(int whenBelow, int whenAbove);
    // Whether a typed number out of the range is brought into it rather than refused.
    bool corrects() const { return m_clamp != nullptr; }

    QString name() const { return m_name; }
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }

    // Shows the range's tip.
    void tell() const;
    // Shows a tip about the field where the range's own tips show.
    void tell(const QString& tip) const;
    // What a typed number became: ""<name>" takes a number from <b> to <t>: 25 became 3".
    QString correction(qlonglong typed, int corrected) const;
    // Whether the field stops a save: see above. Then the operator has been told and the cursor
    // is in the field.
    static bool stopsSave(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CNumberRange(QWidget* field, QLineEdit* edit, const QString& name, int bottom, int top);

    QString text() const;
    // Whether the operator typed what the field shows.
    bool typed() const;
    // Whether the field shows a number in the range.
    bool inRange() const;
    bool stops();

    QWidget* m_field;
    QLineEdit* m_edit;
    QAbstractSpinBox* m_box;
    QString m_name;
    int m_bottom;
    int m_top;
    CRefusalMark* m_mark;
    // Focus left the box with no number in it; it shows its last number once it has gone.
    bool m_leftWithoutNumber = false;
    CNumberClampValidator* m_clamp = nullptr;
};
