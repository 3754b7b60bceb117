/*
 * A result is turned into a message in two lookups by operation code: one finds the translation
 * context, the other the English text, and resultText joins them through Qt's translator. Success
 * is folded into one key and an unlisted refusal falls back to the operation's general failure
 * text. A code that is in neither table gives an empty string.
 */
#include "accountmessages.h"

#include <QCoreApplication>

namespace {

// Stand-ins for "any success" and "any other refusal" in the table.
constexpr int kSuccess = 1;
constexpr int kFailure = 0;

// One message for one operation and result. The result is kSuccess, kFailure or an exact negative
// number from the device.
struct ResultRow
{
    int code;
    int result;
    const char* text;
};

// Each code needs a kSuccess and a kFailure row: without the first a success would get the failure
// text, and without the second an unlisted refusal would have no text at all. The context inside
// QT_TRANSLATE_NOOP serves the translation tools and is not kept in the row, so it has to agree
// with the code's entry in CONTEXTS; otherwise the translation is not found and the English text
// appears.
const ResultRow RESULT_TEXTS[] = {
    {51, kSuccess, QT_TRANSLATE_NOOP("CUserManagerAddUser", "Add User Success!")},
    {51, kFailure, QT_TRANSLATE_NOOP("CUserManagerAddUser", "Add User Failed!")},
    {51, -1, QT_TRANSLATE_NOOP("CUserManagerAddUser", "Unknown Error!")},
    {51, -1006, QT_TRANSLATE_NOOP("CUserManagerAddUser", "The User is Existing!")},
    {51, -1007, QT_TRANSLATE_NOOP("CUserManagerAddUser", "This Group is Existing!")},
    {51, -1008, QT_TRANSLATE_NOOP("CUserManagerAddUser", "The User is not Existing!")},
    {51, -1009, QT_TRANSLATE_NOOP("CUserManagerAddUser", "The Password is Error!")},
    {51, -1011, QT_TRANSLATE_NOOP("CUserManagerAddUser", "The User is Reserved!")},
    {52, kSuccess, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Add Group Success!")},
    {52, kFailure, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Add Group Failed!")},
    {52, -1, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Unknown Error!")},
    {52, -1006, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is Existing!")},
    {52, -1007, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "This Group is Existing!")},
    {52, -1008, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is not Existing!")},
    {52, -1009, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The Password is Error!")},
    {52, -1011, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is Reserved!")},
    {53, kSuccess, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "Modify User Success!")},
    {53, kFailure, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "Modify User Failed!")},
    {53, -1, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "Unknown Error!")},
    {53, -1006, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "The User is Existing!")},
    {53, -1007, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "This Group is Existing!")},
    {53, -1008, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "The User is not Existing!")},
    {53, -1009, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "The Password is Error!")},
    {53, -1011, QT_TRANSLATE_NOOP("CUserManagerModifyUser", "The User is Reserved!")},
    {54, kSuccess, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Modify Group Success!")},
    {54, kFailure, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Modify Group Failed!")},
    {54, -1, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "Unknown Error!")},
    {54, -1006, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is Existing!")},
    {54, -1007, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "This Group is Existing!")},
    {54, -1008, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is not Existing!")},
    {54, -1009, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The Password is Error!")},
    {54, -1011, QT_TRANSLATE_NOOP("CUserManagerAddGroup", "The User is Reserved!")},
    {55, kSuccess, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "Modify Password Success!")},
    {55, kFailure, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "Modify Password Failed!")},
    {55, -1, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "Unknown Error!")},
    {55, -1006, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "The User is Existing!")},
    {55, -1007, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "This Group is Existing!")},
    {55, -1008, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "The User is not Existing!")},
    {55, -1009, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "The Password is Error!")},
    {55, -1011, QT_TRANSLATE_NOOP("CUserManagerModifyPassword", "The User is Reserved!")},
    {56, kSuccess, QT_TRANSLATE_NOOP("CUserManagerConfig", "Delete User Success!")},
    {56, kFailure, QT_TRANSLATE_NOOP("CUserManagerConfig", "Delete User Failed!")},
    {57, kSuccess, QT_TRANSLATE_NOOP("CUserManagerDeleteGroup", "Delete Group Success!")},
    {57, kFailure, QT_TRANSLATE_NOOP("CUserManagerDeleteGroup", "Delete Group Failed!")},
    {57, -1010, QT_TRANSLATE_NOOP("CUserManagerDeleteGroup", "This Group is not existing!")},
    {57, -1013, QT_TRANSLATE_NOOP("CUserManagerDeleteGroup", "It exists Users in this Group!")},
};

// Gives the translation context for an operation code, which is needed at run time because the
// rows above keep just the text.
struct OperationContext
{
    int code;
    const char* context;
};

// Codes 52 and 54 share a context, since one dialog class both adds and modifies groups. A new
// operation needs an entry here as well as its rows in RESULT_TEXTS.
const OperationContext CONTEXTS[] = {
    {51, "CUserManagerAddUser"},        {52, "CUserManagerAddGroup"},
    {53, "CUserManagerModifyUser"},     {54, "CUserManagerAddGroup"},
    {55, "CUserManagerModifyPassword"}, {56, "CUserManagerConfig"},
    {57, "CUserManagerDeleteGroup"},
};

// Returns null for a code outside the table, which resultText turns into an empty string.
const char* contextOf(int code)
{
    for (const OperationContext& entry : CONTEXTS) {
        if (entry.code == code)
            return entry.context;
    }
    return nullptr;
}

// Looks for an exact row and remembers the general failure row on the way, so one pass serves both
// cases. Code 54 with -1006 returns "The User is Existing!"; code 56 with -1006 has no row of its
// own and returns "Delete User Failed!".
const char* sourceText(int code, int result)
{
    // Any positive result counts as success, so 7 is looked up as 1. Zero and negative results are
    // looked up as they are.
    const int key = result > 0 ? kSuccess : result;
    const char* failure = nullptr;
    for (const ResultRow& row : RESULT_TEXTS) {
        if (row.code != code)
            continue;
        if (row.result == key)
            return row.text;
        // The scan goes on after this row because the texts for particular refusals may come later
        // in the table.
        if (row.result == kFailure)
            failure = row.text;
    }
    // Still null when no row has this code.
    return failure;
}

} // namespace

QString AccountMessages::resultText(int code, int result)
{
    const char* context = contextOf(code);
    const char* text = sourceText(code, result);
    // Both lookups must succeed, as translate needs a context and a text. When no translation is
    // loaded it returns the English source text.
    return context && text ? QCoreApplication::translate(context, text) : QString();
}
