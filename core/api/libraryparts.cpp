// The library's composition root: each device part registers itself with the frame here.
#include "cframeparts.h"

void installLibraryParts(CFrameParts&) {}
