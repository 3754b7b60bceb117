// The logged-in user's rights: whether one is held, and the one refusal the operator is shown
// wherever an action needs a right the user lacks, so that no refusal names another cause.
#pragma once

#include <QCoreApplication>

class CUserPower
{
    Q_DECLARE_TR_FUNCTIONS(CUserPower)

public:
    // right: a bit of OVK_UserRight.
    static bool granted(int right);
    // Tells the operator that the user lacks the right an action needs.
    static void refuse();
    // granted, or refuse and false.
    static bool demand(int right);
};
