// sound.h -- the soundtrack on SDL2_mixer: one output, one sample, one channel
//
// sound_init() opens a 44100 Hz output with 4 mixing channels. sound_load()
// decodes "music/tarn_ost.mp3" whole into one sample (null when the file is
// missing or unreadable: the show then runs silently, in time with the clock).
// sound_play() starts it on a free channel at full volume; shutdown_sound()
// stops the channel, frees the sample and closes the output.
#pragma once

#include <SDL_mixer.h>

enum { SOUND_ERROR_SUBSYSTEM = 1, SOUND_ERROR_OUTPUT = 2 };

extern Mix_Chunk *sound_sample;   // null when loading failed
extern int sound_channel;         // 0 until the soundtrack is started

// Returns 0 when the output is open, else a SOUND_ERROR_* code (SDL's own
// message is on standard error).
long sound_init();
void sound_load(const char *path);
void sound_play();
void shutdown_sound();

// Author mode. sound_seek() plays the soundtrack from the given show time (0
// at its start) on the same channel, through a second sample header that points
// into the decoded sound (nothing is copied or allocated); a time past the end
// leaves the channel silent. A paused channel stays paused. sound_pause()
// pauses or resumes the channel. Both do nothing without a soundtrack.
void sound_seek(double seconds);
void sound_pause(bool paused);
