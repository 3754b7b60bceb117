// What a page checks in its number fields before it writes them into its record: a field the
// operator left empty or holding what its validator does not accept (a lone sign, a number below
// its range, a number without its end), and a range whose lower end the operator has put above
// its upper end, stop the save with a message that names the field, and the cursor goes there.
// What the page itself put into a field goes back as it came, a number the device sent in range
// or not; a field out of sight is not checked, since the operator cannot mend it. A field with a
// range tells it when it refuses a keystroke or paste, and stops the save while it holds what
// the refusal left.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

class CFieldChecks
{
    Q_DECLARE_TR_FUNCTIONS(CFieldChecks)

public:
    // The value of a range's end as its record holds it.
    using Reading = std::function<qint64(const QLineEdit*)>;

    explicit CFieldChecks(const QWidget* page);

    // A number field, by the name the operator reads beside it; its integer validator, if any,
    // gives its range.
    void number(QLineEdit* edit, const QString& name);
    // A number field whose range its validator does not give.
    void number(QLineEdit* edit, const QString& name, int bottom, int top);
    // Two number fields that bound one range; checked once every field holds a number.
    void ordered(QLineEdit* lower, QLineEdit* upper, const QString& name, Reading read);
    // Whether the fields can be stored; when not, the operator has been told which one.
    bool acceptable() const;

    // The name of a field that its row's label and its own label name together.
    static QString inRow(const QString& row, const QString& field);

private:
    struct Field
    {
        QLineEdit* edit;
        QString name;
    };
    struct Range
    {
        QLineEdit* lower;
        QLineEdit* upper;
        QString name;
        Reading read;
    };

    bool inSight(const QLineEdit* edit) const;
    static bool holdsNumber(const QLineEdit* edit);
    static void refuse(QLineEdit* edit, const QString& message);

    const QWidget* m_page;
    std::vector<Field> m_fields;
    std::vector<Range> m_ranges;
};
