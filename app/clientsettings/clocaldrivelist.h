// The machine's record disk candidates: every writable mounted volume of a real file system,
// then the user's home folder.
#pragma once

#include "idrivelist.h"

class CLocalDriveList : public IDriveList
{
public:
    QStringList drives() const override;
};
