/*
 * Hangs a range on a line edit as a child object, which is how it is found again and why it dies
 * with the edit. A refused input raises m_refused and the next accepted edit lowers it; a save is
 * stopped while it is raised on a modified field.
 */
#include "cnumberrange.h"

#include "fancymessagebox.h"

#include <QIntValidator>
#include <QLineEdit>

CNumberRange::CNumberRange(QLineEdit* edit, const QString& name, int bottom, int top)
    : QObject(edit), m_name(name), m_bottom(bottom), m_top(top)
{
    connect(edit, &QLineEdit::inputRejected, this, [this] {
        m_refused = true;
        tell();
    });
    connect(edit, &QLineEdit::textEdited, this, [this] { m_refused = false; });
}

CNumberRange* CNumberRange::attach(QLineEdit* edit, const QString& name, int bottom, int top)
{
    if (CNumberRange* range = of(edit))
        return range;
    return new CNumberRange(edit, name, bottom, top);
}

CNumberRange* CNumberRange::attach(QLineEdit* edit, const QString& name)
{
    const auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
    return validator ? attach(edit, name, validator->bottom(), validator->top()) : nullptr;
}

CNumberRange* CNumberRange::of(const QLineEdit* edit)
{
    return edit->findChild<CNumberRange*>(QString(), Qt::FindDirectChildrenOnly);
}

QString CNumberRange::text() const
{
    return tr("\"%1\" takes a number from %2 to %3").arg(m_name).arg(m_bottom).arg(m_top);
}

void CNumberRange::tell() const
{
    FancyMessageBox::showMessage(text());
}

bool CNumberRange::stopsSave(QLineEdit* edit)
{
    const CNumberRange* range = of(edit);
    // A page's setText() emits no textEdited, so m_refused can outlast the text it was about; the
    // modified flag, which setText() clears, keeps it from stopping that save.
    if (!range || !range->m_refused || !edit->isModified())
        return false;
    range->tell();
    edit->setFocus();
    return true;
}
