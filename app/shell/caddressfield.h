// An address field, told to the operator the way a number field tells its range. Either a masked
// IPv4 field ("000.000.000.000") of four numbers from 0 to 255, or a field that takes a host name
// or an address by the rule of CHostNameValidator.
//
// A field that takes host names refuses a key or paste that breaks the rule, whole, and shows
// its name and the rule beside it at once, the rule stating the longest name the field holds; its
// tooltip states the same rule. A limit of the field's length, applied before, tells its own
// refusals. A text that is no whole name or address, and
// what a refusal left, stop a save.
//
// A masked field is at least as wide as the longest address in its font. It refuses a key that
// cannot belong to an address and shows ""<name>" takes an address of four numbers from 0 to
// 255" beside it at once. It takes a paste only when it is a whole address, which replaces the
// field's address; any other paste is refused whole and told, never cut or spread over the
// groups. An address that is not whole, and what a refusal left, stop a save with a tip that
// names the field, the cursor put there.
#pragma once

#include <QObject>
#include <QString>

class CRefusalMark;
class QLineEdit;
class QWidget;

class CAddressField : public QObject
{
    Q_OBJECT

public:
    // Gives the edit its mask and validator; a field keeps its first rule.
    static CAddressField* attach(QLineEdit* edit, const QString& name);
    // A field that takes a host name or an address; a length limit the edit has stays.
    static CAddressField* attachHostOrAddress(QLineEdit* edit, const QString& name);
    // The field's rule; null without one.
    static CAddressField* of(const QWidget* field);

    QString name() const { return m_name; }
    bool takesHostNames() const { return m_hostNames; }

    // Whether the field stops a save: see above. Then the operator has been told and the cursor
    // is in the field.
    static bool stopsSave(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CAddressField(QLineEdit* edit, const QString& name, bool hostNames);

    QString rule() const;
    // The longest host name the field holds.
    int longestName() const;
    void tell(const QString& tip) const;
    // Takes a pasted text whole when it is an address; refuses it whole otherwise.
    void paste(const QString& text);
    void showMenu(const QPoint& at);
    bool holdsAddress() const;
    // Whether the edit's last refusal was its length limit's.
    bool refusedOverLimit() const;
    bool stops();
    void fitAddress() const;

    QLineEdit* m_edit;
    QString m_name;
    bool m_hostNames;
    CRefusalMark* m_mark;
};
