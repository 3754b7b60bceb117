#include "crefusalmark.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Whether the text holds something an operator reads as a value: not an empty field, nor the dots
// of an empty address.
bool holdsValue(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Whether text holds every character of before in its order, others put between them.
bool addsTo(const QString& before, const QString& text)
{
    qsizetype at = 0;
    for (QChar c : text) {
        if (at < before.size() && before.at(at) == c)
            ++at;
    }
    return at == before.size();
}

} // namespace

CRefusalMark::CRefusalMark(QLineEdit* edit) : QObject(edit), m_edit(edit), m_shown(edit->text())
{
    // A refused edit leaves the text as it was, unchanged.
    connect(edit, &QLineEdit::inputRejected, this, [this] { m_set = holdsValue(m_shown); });
    connect(edit, &QLineEdit::textChanged, this, &CRefusalMark::follow);
}

void CRefusalMark::set()
{
    m_shown = m_edit->text();
    m_set = holdsValue(m_shown);
}

void CRefusalMark::reset()
{
    m_shown = m_edit->text();
    m_set = false;
}

// A text the page sets leaves the edit unmodified.
void CRefusalMark::follow(const QString& text)
{
    if (!m_edit->isModified() || !addsTo(m_shown, text))
        m_set = false;
    m_shown = text;
}
