#include "cframeparts.h"

CFrameParts& CFrameParts::instance()
{
    static CFrameParts parts;
    return parts;
}
