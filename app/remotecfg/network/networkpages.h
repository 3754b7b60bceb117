// The network folder's configuration page, for the program's page table to register.
#pragma once

#include "cconfigpageregistry.h"

ConfigPageRegistration networkConfigPage();
