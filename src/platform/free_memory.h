#pragma once

// What the program's allocations cost the system. The allocator keeps freed memory for later use, in a
// pool of its own for each thread that allocated at the same time as another; after the pictures are
// loaded and pre-rendered on threads of their own, that is megabytes kept and never used again.

namespace pelm {

// Few threads here allocate at the same time, and rarely: two pools serve them all. Call first in main.
void limitAllocatorPools();
// Gives what the pools hold freed back to the system, after a burst of work on other threads.
void returnFreedMemory();

}  // namespace pelm
