// heap.cpp -- glibc's trim and mapping thresholds, set once at start
#include "core/heap.h"

#include <malloc.h>

bool keep_heap()
{
    return mallopt(M_TRIM_THRESHOLD, HEAP_TRIM_THRESHOLD) == 1 && mallopt(M_MMAP_THRESHOLD, HEAP_MMAP_THRESHOLD) == 1;
}
