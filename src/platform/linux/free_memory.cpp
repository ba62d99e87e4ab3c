/*
 * Limits glibc's malloc to two arenas and returns freed heap memory.
 */
#include "platform/free_memory.h"

#include <malloc.h>

namespace pelm {

void limitAllocatorPools() {
    mallopt(M_ARENA_MAX, 2);
}

void returnFreedMemory() {
    malloc_trim(0);
}

}  // namespace pelm
