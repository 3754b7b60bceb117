#include "ctiming.h"

CTiming& CTiming::instance()
{
    static CTiming timing;
    return timing;
}
