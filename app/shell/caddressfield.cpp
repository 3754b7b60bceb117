#include "caddressfield.h"

#include "cinputvalidators.h"
#include "crefusalmark.h"
#include "ctextfieldlimit.h"
#include "fancymessagebox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <algorithm>

namespace {

// The text of the Paste item of a line edit's own menu, before Qt translates it.
constexpr char kPasteItem[] = "&Paste";
// The widest text a masked field shows.
constexpr char kLongestAddress[] = "255.255.255.255";
// What a line edit's own size hint measures its text room by.
constexpr int kHintedLetters = 17;

} // namespace

CAddressField::CAddressField(QLineEdit* edit, const QString& name, bool hostNames)
    : QObject(edit), m_edit(edit), m_name(name), m_hostNames(hostNames)
{
    m_mark = new CRefusalMark(edit);
    if (hostNames) {
        // The name's rule goes beside the field's limit, which tells its own refusals.
        auto* names = new CHostNameValidator(edit);
        if (auto* limit =
                qobject_cast<CTextLimitValidator*>(const_cast<QValidator*>(edit->validator())))
            limit->setRule(names);
        else
            edit->setValidator(names);
        // The rule bounds the field closer than its bytes do (a part takes at most 63
        // characters): the field tells the rule, with the longest name it holds.
        edit->setToolTip(rule());
        // A key past the length leaves the text as typed, as in any text field: it stops no save.
        connect(edit, &QLineEdit::inputRejected, this, [this] {
            if (refusedOverLimit())
                m_mark->reset();
            else
                tell(rule());
        });
        return;
    }
    edit->setInputMask(QLatin1String(CIPv4Field::kMask));
    edit->setValidator(new CIPv4Validator(edit));
    connect(edit, &QLineEdit::inputRejected, this, [this] { tell(rule()); });
    // The mask would spread a paste over the groups and drop what does not fit without a word.
    edit->installEventFilter(this);
    if (QWidget* parent = edit->parentWidget())
        parent->installEventFilter(this);
    fitAddress();
}

CAddressField* CAddressField::attach(QLineEdit* edit, const QString& name)
{
    if (CAddressField* field = of(edit))
        return field;
    return new CAddressField(edit, name, false);
}

CAddressField* CAddressField::attachHostOrAddress(QLineEdit* edit, const QString& name)
{
    if (CAddressField* field = of(edit))
        return field;
    return new CAddressField(edit, name, true);
}

CAddressField* CAddressField::of(const QWidget* field)
{
    return field->findChild<CAddressField*>(QString(), Qt::FindDirectChildrenOnly);
}

// A name's characters are one byte each: the field's limit of characters or bytes, whichever is
// lower, bounds it, within the rule's own.
int CAddressField::longestName() const
{
    int longest = std::min(CHostNameValidator::kLongest, m_edit->maxLength());
    if (const CTextFieldLimit* limit = CTextFieldLimit::of(m_edit)) {
        for (int bound : {limit->characters(), limit->bytes()})
            if (bound > 0)
                longest = std::min(longest, bound);
    }
    return longest;
}

QString CAddressField::rule() const
{
    if (m_hostNames)
        return tr("\"%1\" takes an address of four numbers from 0 to 255 or a host name: parts of "
                  "1 to 63 Latin letters, digits and hyphens between dots, none starting or "
                  "ending with a hyphen, the first two not both numbers, %2 characters at most")
            .arg(m_name)
            .arg(longestName());
    return tr("\"%1\" takes an address of four numbers from 0 to 255").arg(m_name);
}

void CAddressField::tell(const QString& tip) const
{
    FancyMessageBox::showMessage(tip, m_edit);
}

void CAddressField::paste(const QString& text)
{
    const QString pasted = text.trimmed();
    if (pasted.isEmpty())
        return;
    const std::optional<uint32_t> address = CIPv4Field::read(pasted);
    if (!address) {
        m_mark->set();
        tell(rule());
        return;
    }
    m_edit->selectAll();
    m_edit->insert(CIPv4Field::text(*address));
    m_mark->reset();
}

// The edit's own menu, its Paste going through the field's rule.
void CAddressField::showMenu(const QPoint& at)
{
    QMenu* menu = m_edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString pasteText = QCoreApplication::translate("QLineEdit", kPasteItem);
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(pasteText))
            continue;
        action->disconnect(m_edit);
        connect(action, &QAction::triggered, this,
                [this] { paste(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(at);
}

// An empty field that takes host names is left to its page.
bool CAddressField::holdsAddress() const
{
    QString text = m_edit->text();
    if (!m_hostNames)
        return CIPv4Field::read(text).has_value();
    int at = 0;
    return text.isEmpty() || CHostNameValidator().validate(text, at) == QValidator::Acceptable;
}

bool CAddressField::refusedOverLimit() const
{
    const auto* limit = qobject_cast<const CTextLimitValidator*>(m_edit->validator());
    return limit && limit->refusedOverLimit();
}

bool CAddressField::stops()
{
    QString tip;
    // The page's own address, untouched, goes back as it came.
    if (m_mark->isSet() && m_edit->isModified())
        tip = m_hostNames ? tr("\"%1\" shows %2, not what was typed: type a host name or an "
                               "address of four numbers from 0 to 255")
                                .arg(m_name, m_edit->text())
                          : tr("\"%1\" shows %2, not what was typed: type an address of four "
                               "numbers from 0 to 255")
                                .arg(m_name, m_edit->text());
    else if (!holdsAddress())
        tip = rule();
    else
        return false;
    tell(tip);
    m_edit->setFocus();
    return true;
}

// A narrower field scrolls a whole address to keep the cursor after it in view and cuts its first
// digit. The edit's own size hint, with the room for the address in place of its letters, takes
// in the frame, padding and margins of the skin; the edit keeps room for the cursor and for
// letters that reach past their advance.
void CAddressField::fitAddress() const
{
    const QFontMetrics metrics(m_edit->font());
    const int cursor = m_edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, m_edit);
    const int overhang =
        std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    m_edit->setMinimumWidth(
        m_edit->sizeHint().width() - kHintedLetters * metrics.horizontalAdvance(QLatin1Char('x')) +
        metrics.horizontalAdvance(QLatin1String(kLongestAddress)) + cursor + overhang);
}

bool CAddressField::stopsSave(QWidget* field)
{
    CAddressField* address = of(field);
    return address && address->stops();
}

bool CAddressField::eventFilter(QObject* watched, QEvent* event)
{
    // The skin's style sheet gives the font, padding and frame when the edit is polished, which
    // its parent hears of once done.
    const bool polished = event->type() == QEvent::ChildPolished &&
                          static_cast<QChildEvent*>(event)->child() == m_edit;
    if (polished || (watched == m_edit &&
                     (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)))
        fitAddress();
    if (watched != m_edit || m_edit->isReadOnly())
        return QObject::eventFilter(watched, event);
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            paste(clipboard->text());
            return true;
        }
        // A dot after a full group, which took the cursor past the group's own dot, is that dot;
        // the mask would refuse it.
        const int at = m_edit->cursorPosition();
        if (key->text() == QLatin1String(".") && !m_edit->hasSelectedText() && at > 0 &&
            m_edit->displayText().at(at - 1) == QLatin1Char('.'))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            clipboard->supportsSelection()) {
            paste(clipboard->text(QClipboard::Selection));
            return true;
        }
        break;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasText()) {
            paste(drop->mimeData()->text());
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        if (m_edit->contextMenuPolicy() == Qt::DefaultContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
