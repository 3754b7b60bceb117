// What the checked fields of a network page can hold, each named by its label: numbers in a
// range, whole IPv4 addresses, texts that fit their record fields, server addresses. A keystroke
// or paste that cannot end in what the field holds is refused, and the field tells its limit,
// range or rule beside it when it refuses one. A field can still hold what its record cannot
// take (a blank, a lone sign, an unfinished address, a value shown from the record, what a
// refusal left): such a field stops a save, with a message that names it, instead of going to
// the device as 0 or cut. A service's server field left empty while its switch is on stops a save
// too: such a service can never work.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;

class CFieldLimits
{
    Q_DECLARE_TR_FUNCTIONS(CFieldLimits)

public:
    // A number from bottom to top, the range its tooltip.
    void number(QLineEdit* edit, const QLabel* label, int bottom, int top);
    // A port: 1 to 65535.
    void port(QLineEdit* edit, const QLabel* label);
    // An IPv4 address of four groups of 0 to 255, every group filled.
    void address(QLineEdit* edit, const QLabel* label);
    // A text saved into a record field of width bytes in the local code page, where a text of
    // the full width needs no NUL.
    void text(QLineEdit* edit, const QLabel* label, std::size_t width);
    template <std::size_t N> void text(QLineEdit* edit, const QLabel* label, const char (&field)[N])
    {
        text(edit, label, sizeof field);
    }
    // A server's host name or address, saved as a text is; needed while the service's switch
    // is on.
    void server(QLineEdit* edit, const QLabel* label, std::size_t width,
                const QAbstractButton* service);
    template <std::size_t N>
    void server(QLineEdit* edit, const QLabel* label, const char (&field)[N],
                const QAbstractButton* service)
    {
        server(edit, label, sizeof field, service);
    }

    // Whether every field holds what its record field takes; when one does not, tells the
    // operator which and puts the cursor there.
    bool acceptable() const;

private:
    struct Server
    {
        QLineEdit* edit;
        const QAbstractButton* service;
    };

    // Whether every server a switched-on service needs is named; tells the first one that is not.
    bool serversNamed() const;

    std::vector<QLineEdit*> m_fields;
    std::vector<Server> m_servers;
};
