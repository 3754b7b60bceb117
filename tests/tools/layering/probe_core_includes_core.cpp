// Compiled with app/core's include path alone, as the shell probe is: a core header is found.
#include "cappsettings.h"
