// A text field's limit: at most so many characters, or so many bytes of the record field its text
// goes into in the local code page, or both. A keystroke or paste that would not fit is refused
// whole, never cut, and the field tells its limit: in its tooltip, and at once in a tip that names
// it when it refuses one. A rule of the field's own (which characters it takes) still holds.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

class CTextFieldLimit : public QObject
{
    Q_OBJECT

public:
    // characters: the most characters, 0 for no such limit; bytes: the most bytes, a closing NUL
    // not counted, 0 for no such limit. A field keeps its first limit.
    static CTextFieldLimit* apply(QLineEdit* edit, const QString& name, int characters, int bytes);
    // The field named by its label, without the colon that ends it in a form.
    static CTextFieldLimit* apply(QLineEdit* edit, const QLabel* label, int characters, int bytes);
    // The field's limit; null without one.
    static CTextFieldLimit* of(const QLineEdit* edit);

    QString name() const { return m_name; }
    int characters() const { return m_characters; }
    int bytes() const { return m_bytes; }

    // The tip for a text of the field that does not fit.
    QString tooLong() const;

private:
    CTextFieldLimit(QLineEdit* edit, const QString& name, int characters, int bytes);

    QString m_name;
    int m_characters;
    int m_bytes;
};
