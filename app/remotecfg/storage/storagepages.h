// The storage folder's configuration pages, for the program's page table to register.
#pragma once

#include "cconfigpageregistry.h"

ConfigPageRegistration diskConfigPage();
ConfigPageRegistration recordConfigPage();
ConfigPageRegistration snapConfigPage();
