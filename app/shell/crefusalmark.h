// Whether a line edit holds what a refused key or paste left. The mark is set when the edit
// refuses one while it shows a value, and stays while the operator only adds to the text (the
// rest of an address typed after its refused digit, more digits after a refused one); it goes
// once the operator takes away or changes any character, or the page puts a text there. A
// refusal that leaves the field empty leaves nothing the operator could take for a value.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

class CRefusalMark : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the edit.
    explicit CRefusalMark(QLineEdit* edit);

    bool isSet() const { return m_set; }
    // The text the edit shows now was left by a refusal, if it shows a value.
    void set();
    // The page put a text there without the edit saying so (a spin box's number).
    void reset();

private:
    void follow(const QString& text);

    QLineEdit* m_edit;
    // What the edit showed before its last change.
    QString m_shown;
    bool m_set = false;
};
