/*
 * Reads a right from the low byte of the logic's answer, nonzero meaning held; demand adds the
 * message.
 */
#include "cuserpower.h"

#include "cgloballogic.h"
#include "fancymessagebox.h"

bool CUserPower::granted(int right)
{
    return (CGlobalLogic::instance()->getUserPower(right) & 0xff) != 0;
}

void CUserPower::refuse()
{
    FancyMessageBox::showMessage(tr("No Power!"));
}

bool CUserPower::demand(int right)
{
    if (granted(right))
        return true;
    refuse();
    return false;
}
