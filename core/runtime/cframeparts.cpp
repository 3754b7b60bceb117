/*
 * Builds the parts table once, on first use, through installLibraryParts.
 */
#include "cframeparts.h"

CFrameParts& CFrameParts::instance()
{
    static CFrameParts parts = [] {
        CFrameParts installed;
        installLibraryParts(installed);
        return installed;
    }();
    return parts;
}
