// The alarm folder's configuration pages, for the program's page table to register.
#pragma once

#include "cconfigpageregistry.h"

ConfigPageRegistration abnormalityConfigPage();
ConfigPageRegistration videoDetectConfigPage();
ConfigPageRegistration alarmInputConfigPage();
ConfigPageRegistration alarmOutputConfigPage();
