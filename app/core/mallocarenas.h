// The program's allocator setting, made at the very start of main before any thread exists.
#pragma once

#include <malloc.h>

// Each thread that allocates gets an arena of its own, and freed memory stays in its arena for
// later. Every reconnection starts new stream, decode and network threads, so arenas kept piling
// up memory that nothing used; two arenas serve the program's threads without that.
inline void limitMallocArenas()
{
    mallopt(M_ARENA_MAX, 2);
}
