// Compiled with app/core's include path alone: a shell header must not be found.
#include "cmessagebox.h"
