// sound.h -- the soundtrack and the audio clock the show follows while it plays
//
// Call order: sound_init() opens the output (sound/output.h: the sound
// server's stream, ALSA, or the dummy that DEMO_DOVE_SOUND=dummy names for
// the tests) and starts the sound's own thread, which feeds it silence until
// the music plays. sound_load() reads "music/tarn_ost.mp3" whole into memory
// (7.7 MB; no file is read while the show plays) and opens it as streamed
// music: the sound's thread decodes it a block at a time, so start-up does
// not wait for 319 s of sound to be decoded and the decoded track (56 MB)
// never sits in memory. A missing or unreadable file leaves no soundtrack
// and the show runs silently on the wall clock; a track shorter than the
// show (also a file cut short of what its own header announces) gets one
// warning line naming the file and its length, and the show plays on. sound_play() starts the music from its start and, when the
// clock is on the wall (tests and the capture tool keep their own), makes the
// audio clock the demo clock's tick source (sound_clock_active).
// shutdown_sound() stops the thread and the music, closes the output, frees
// the track and, when there were any, reports dropouts on standard error;
// when DEMO_DOVE_SOUND_LOG names a file, it writes there the latency the
// output reported after each block ("seconds milliseconds" lines).
//
// The audio clock (audio_ticks, milliseconds of the music the listener
// hears): the music's position at the end of what the output has been handed,
// less the latency the output reports for the show's own stream after each
// block (what the sound server and its sink still hold ahead of the
// listener; an output that reports nothing is taken to hold its buffer),
// moved on smoothly between blocks, never backwards, standing when the sound
// stalls (sound/audio_clock.h). A frame drawn now is seen a little later: the
// clock reads ahead by that lead (sound_set_picture_lead, measured by the
// main loop, at most 0.1 s), so the picture is seen with its sound. Once the
// music has stopped for good (a track shorter than the show, or a lost
// output), the clock goes on with the wall from where the music stopped, so
// the show still plays to its end.
//
// Author mode. sound_seek() plays the soundtrack from the given show time (0
// at its start; a negative time from 0), the music finished or not, and
// re-bases the audio clock there: audio_ticks() reads that time until the
// music from there is heard, then moves with it. A time at or past the end
// stops the music. Paused music stays paused. sound_pause() pauses or
// resumes the music: nothing is counted while paused, and the clock stands
// once the output has played what it held. Both do nothing to the music
// without a soundtrack.
//
// Failure convention: sound_init() returns 0, or SOUND_ERROR_SUBSYSTEM when
// DEMO_DOVE_SOUND names no output and SOUND_ERROR_OUTPUT when none opens,
// with the reason on standard error. Nothing after it fails the show.
#pragma once

#include <cstdint>

enum { SOUND_ERROR_SUBSYSTEM = 1, SOUND_ERROR_OUTPUT = 2 };

extern bool sound_clock_active;   // the demo clock reads the audio clock (sound_play took it)

long sound_init();
void sound_load(const char *path);
void sound_play();
void shutdown_sound();

void sound_seek(double seconds);
void sound_pause(bool paused);
// True while the soundtrack is in play, paused or not: false before
// sound_play, once it has played to its end, after a seek past its end, and
// without a soundtrack. Only then does the audio clock move.
bool sound_music_playing();

// How long, in ns, a frame takes from reading the clock to being on screen.
void sound_set_picture_lead(int64_t ns);
uint32_t audio_ticks();
