// The number fields of a network page, each named by its label. Their validators refuse a
// keystroke that cannot end in range, but a field can still hold a blank, a lone sign or a
// number the record cannot take (typed so far, or shown from the record): such a field stops a
// save, with a message that names it, instead of going to the device as 0.
#pragma once

#include <QCoreApplication>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;

class CNumberFields
{
    Q_DECLARE_TR_FUNCTIONS(CNumberFields)

public:
    // Gives the field the strict validator of bottom to top.
    void add(QLineEdit* edit, const QLabel* label, int bottom, int top);
    // Whether every field holds a number in its range; when one does not, tells the operator
    // which and puts the cursor there.
    bool acceptable() const;

private:
    std::vector<std::pair<QLineEdit*, const QLabel*>> m_fields;
};
