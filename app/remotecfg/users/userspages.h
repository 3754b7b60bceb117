// The device accounts' tool tab, for the program's page table to register.
#pragma once

#include "cconfigpageregistry.h"

ConfigToolTabRegistration userManagerToolTab();
