// heap.h -- the process's heap kept at its high-water mark while the show plays
//
// The show allocates nothing after start-up, but the GL driver does: Mesa
// takes a few megabytes each frame for the vertices of client-side arrays and
// the binned work of its software renderer, and frees them again. glibc gives
// freed memory at the heap's top back to the system once more than 128 KiB
// of it collect there, so each frame faulted those pages in anew (up to a
// thousand pages a frame, 1-2 ms of the main thread, depending on nothing but
// where the allocations happened to lie). keep_heap() has glibc keep what the
// heap has grown to and serve blocks up to HEAP_MMAP_THRESHOLD from the heap,
// so the second frame reuses the first one's pages. Called first thing by the
// show and the capture tool; it changes how much is mapped, not what is drawn.
#pragma once

enum { HEAP_TRIM_THRESHOLD = 512 << 20 };   // bytes free at the heap's top before any goes back
enum { HEAP_MMAP_THRESHOLD = 64 << 20 };    // blocks this large and larger get their own mapping

// Returns false (and changes nothing more) when the C library refuses a setting.
bool keep_heap();
