#include "cnumberrange.h"

#include "cinputvalidators.h"
#include "crefusalmark.h"
#include "fancymessagebox.h"

#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <utility>

CNumberRange::CNumberRange(QWidget* field, QLineEdit* edit, const QString& name, int bottom,
                           int top)
    : QObject(field), m_field(field), m_edit(edit), m_box(qobject_cast<QAbstractSpinBox*>(field)),
      m_name(name), m_bottom(bottom), m_top(top), m_mark(new CRefusalMark(edit))
{
    if (!m_box && edit->maxLength() < kUnlimitedLength) {
        // The edit would cut a paste to its length before the validator sees it.
        edit->setValidator(new CTextLimitValidator(
            edit->maxLength(), 0, const_cast<QValidator*>(edit->validator()), edit));
        edit->setMaxLength(kUnlimitedLength);
    }
    connect(edit, &QLineEdit::inputRejected, this, [this] { tell(); });
    if (auto* box = qobject_cast<QSpinBox*>(m_box)) {
        // A number the page sets reaches the box's text without the text saying so.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!typed())
                m_mark->reset();
        });
        connect(box, &QSpinBox::editingFinished, this, [this] {
            if (std::exchange(m_leftWithoutNumber, false)) {
                m_mark->set();
                tell();
            }
        });
        box->installEventFilter(this);
    }
}

CNumberRange* CNumberRange::attach(QLineEdit* edit, const QString& name, int bottom, int top)
{
    if (CNumberRange* range = of(edit))
        return range;
    return new CNumberRange(edit, edit, name, bottom, top);
}

CNumberRange* CNumberRange::attach(QLineEdit* edit, const QString& name)
{
    const auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
    return validator ? attach(edit, name, validator->bottom(), validator->top()) : nullptr;
}

CNumberRange* CNumberRange::attach(QSpinBox* box, const QString& name)
{
    if (CNumberRange* range = of(box))
        return range;
    return new CNumberRange(box, box->findChild<QLineEdit*>(), name, box->minimum(),
                            box->maximum());
}

CNumberRange* CNumberRange::of(const QWidget* field)
{
    return field->findChild<CNumberRange*>(QString(), Qt::FindDirectChildrenOnly);
}

void CNumberRange::correctTo(int whenBelow, int whenAbove)
{
    if (m_clamp)
        return;
    m_clamp = new CNumberClampValidator(m_bottom, m_top, whenBelow, whenAbove,
                                        const_cast<QValidator*>(m_edit->validator()), m_edit);
    m_edit->setValidator(m_clamp);
    m_edit->setText(m_edit->text());
    m_clamp->takeClamped();
    // A clamped keystroke reaches the edit as typed text; a text the page sets is not told.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (const std::optional<qlonglong> typed = m_clamp->takeClamped())
            tell(correction(*typed, m_edit->text().toInt()));
    });
    // A number the page puts there that the field's own rule refuses, a device's -7 in a field
    // that takes no sign, is brought into the range all the same.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        m_clamp->takeClamped();
        const QString inRange = m_clamp->clamped(m_edit->text());
        if (inRange != m_edit->text())
            m_edit->setText(inRange);
    });
}

QString CNumberRange::text() const
{
    return tr("\"%1\" takes a number from %2 to %3").arg(m_name).arg(m_bottom).arg(m_top);
}

void CNumberRange::tell() const
{
    tell(text());
}

void CNumberRange::tell(const QString& tip) const
{
    FancyMessageBox::showMessage(tip, m_field);
}

QString CNumberRange::correction(qlonglong typed, int corrected) const
{
    return tr("\"%1\" takes a number from %2 to %3: %4 became %5")
        .arg(m_name)
        .arg(m_bottom)
        .arg(m_top)
        .arg(typed)
        .arg(corrected);
}

bool CNumberRange::typed() const
{
    return m_edit->isModified();
}

bool CNumberRange::inRange() const
{
    if (m_box)
        return m_box->hasAcceptableInput();
    // A field may take a fraction ("12.5" ms) within its whole-numbered range.
    bool number = false;
    const double value = m_edit->text().toDouble(&number);
    return number && value >= m_bottom && value <= m_top;
}

bool CNumberRange::stops()
{
    if (!m_box && !typed())
        return false;
    const bool holdsNumber = inRange();
    if (holdsNumber && !m_mark->isSet())
        return false;
    // A number in the range that a refusal left is not what the operator typed.
    tell(holdsNumber ? tr("\"%1\" shows %2, not what was typed: type a number from %3 to %4")
                           .arg(m_name, m_edit->text())
                           .arg(m_bottom)
                           .arg(m_top)
                     : text());
    m_field->setFocus();
    return true;
}

bool CNumberRange::stopsSave(QWidget* field)
{
    CNumberRange* range = of(field);
    return range && range->stops();
}

// A spin box left with no number in it shows its last number again, which the operator did not
// type: told once the box shows it, and a save stopped until the operator changes it.
bool CNumberRange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::FocusOut && !m_box->hasAcceptableInput())
        m_leftWithoutNumber = true;
    return QObject::eventFilter(watched, event);
}
