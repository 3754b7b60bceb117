// Names typed by an operator or sent by a device are shown as they stand: a name with markup and
// an entity in it, and whether a label would show it so.
#pragma once

#include <QLabel>
#include <QTextDocument>

inline constexpr char kMarkupName[] = "Night round <b>&amp; x";

// True when the label draws its text literally, tags and entities included.
inline bool showsAsTyped(const QLabel* label)
{
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}
