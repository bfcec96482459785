// music.h -- the soundtrack's MP3, decoded with libmpg123 from bytes held in memory
//
// Call order: music_open() on the file's bytes (read whole at start-up; the
// bytes must outlive the music), then music_read() a block at a time and
// music_seek() in any order, music_close() last. music_open() scans the
// whole stream once, so the length is what the file really holds (an MP3
// cut short still announces its full length in its header) and every seek
// lands on its sample; it allocates everything the decoder needs, so reading
// and seeking allocate nothing and read no file.
//
// Output: 16-bit stereo at OUTPUT_RATE (sound/output.h), whatever the file's own rate and
// channels (libmpg123 converts). Failures return false (or 0 frames) and say
// why in `reason`.
//
// Units: positions and lengths in samples (frames of the output).
#pragma once

#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

enum { MUSIC_REASON_SIZE = 160 };

// One open soundtrack (the show's is in sound_state).
struct Music {
    mpg123_handle_struct *decoder;   // null when closed
    const uint8_t *bytes;            // the file's bytes, not owned
    size_t size;
    size_t at;                       // the decoder's read position in the bytes
    int64_t length;                  // samples in the stream
    char reason[MUSIC_REASON_SIZE];  // why the last call failed
};

bool music_open(Music *music, const uint8_t *bytes, size_t size);
// Decodes up to `frames` stereo samples into `out` (2 * frames values);
// returns how many, fewer only at the end of the stream (0 past it or on a
// decoding error, with the reason).
int music_read(Music *music, int16_t *out, int frames);
bool music_seek(Music *music, int64_t sample);
void music_close(Music *music);
