// The library's tour store lives as long as the process: a test that tours starts from none.
#pragma once

#include "ovkclient.h"

#include <vector>

inline void removeTourProjects()
{
    std::vector<int> stored;
    OVK_ProjectInfo project;
    for (int r = OVK_Client_GetFirstTourProject(&project); r == 1;
         r = OVK_Client_GetNextTourProject(&project))
        stored.push_back(project.TourIndex);
    for (const int index : stored)
        OVK_Client_RemoveTourProject(index);
}
