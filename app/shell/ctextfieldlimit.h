// A text field whose text goes into a record field of a fixed number of bytes in the local code
// page: a keystroke or paste that would not fit is refused, and the field tells its limit, in its
// tooltip and, when it refuses one, in a tip that names it by its label.
#pragma once

#include <QCoreApplication>
#include <QString>

class QLabel;
class QLineEdit;

class CTextFieldLimit
{
    Q_DECLARE_TR_FUNCTIONS(CTextFieldLimit)

public:
    // bytes: the most the text takes, a closing NUL not counted. A character limit of the field
    // below that is told beside it.
    static void apply(QLineEdit* edit, const QLabel* label, int bytes);
    // The tip for a text of the field that does not fit.
    static QString tooLong(const QLineEdit* edit, const QLabel* label, int bytes);
};
