// The camera folder's configuration pages, for the program's page table to register.
#pragma once

#include "cconfigpageregistry.h"

ConfigPageRegistration cameraParamConfigPage();
ConfigPageRegistration ptzConfigPage();
