// output.h -- the sound output: a sound server's stream, an ALSA device or the dummy, written a block at a time
//
// Call order: output_open() once, then output_write() and output_latency()
// in turn from one thread (the sound's), output_close() last, after that
// thread has stopped.
//
// Which output: DEMO_DOVE_SOUND names it ("pulse", "alsa", "alsa:DEVICE",
// "dummy"); unset or empty, the sound server (PulseAudio, or PipeWire's pulse
// server) is tried first and ALSA's default device second, as a desktop
// player does.
//   pulse  a libpulse stream asking for a queue of OUTPUT_QUEUE_MS, deep enough
//          to ride over a stall of the whole machine; the server moves it
//          when the listener changes outputs, and reports its latency (what
//          it and the sink hold ahead of the listener) after every write.
//   alsa   the device with a buffer of OUTPUT_QUEUE_MS; its delay after
//          every write is the latency.
//   dummy  plays nothing, in real time: it takes one block a block's time
//          after the last, as a device with a one-block queue would, and
//          reports no latency (the tests' output).
// An output that reports no latency is taken to hold its buffer size
// (Output::buffer_latency).
//
// Failure convention: output_open() returns false with the reason in
// output->reason and OUTPUT_UNKNOWN when DEMO_DOVE_SOUND names no output;
// output_write() returns false once the output is lost (a server that went
// away), with the reason.
//
// Units: samples (stereo 16-bit frames at OUTPUT_RATE), ns of the monotonic clock.
#pragma once

#include <cstdint>

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_BLOCK = 2048;      // samples a write: chosen by measuring dropouts under load
// The queue asked of a server or a device. A server keeps less than it is
// asked for (sink and stream together): asked 400 ms, PulseAudio held 233 to
// 385 ms and PipeWire 167 to 283 ms, about what the whole-machine stalls of
// up to 200 ms measured on a virtual machine need; asked 250 ms, PulseAudio
// held 129 to 217 ms and PipeWire 90 to 208 ms, and PipeWire lost sound under
// load.
constexpr int OUTPUT_QUEUE_MS = 400;
enum { OUTPUT_REASON_SIZE = 320 };

enum OutputKind { OUTPUT_NONE, OUTPUT_PULSE, OUTPUT_ALSA, OUTPUT_DUMMY, OUTPUT_UNKNOWN };

struct Output {
    OutputKind kind;         // OUTPUT_NONE when closed
    void *handle;            // the pulse stream or the ALSA device
    int buffer_latency;      // samples the output holds when full: its latency when it reports none
    int64_t next_ns;         // the dummy: when it takes its next block
    char reason[OUTPUT_REASON_SIZE];
};

bool output_open(Output *output);
// Blocks until the output has taken `frames` samples (2 * frames values).
bool output_write(Output *output, const int16_t *samples, int frames);
// Samples until one written now is heard, as the output reports it; -1 when it does not say.
int output_latency(Output *output);
void output_close(Output *output);

// Each back end, in a file of its own (output_pulse.cpp, output_alsa.cpp).
bool pulse_open(Output *output);
bool pulse_write(Output *output, const int16_t *samples, int frames);
int pulse_latency(Output *output);
void pulse_close(Output *output);
bool alsa_open(Output *output, const char *device);
bool alsa_write(Output *output, const int16_t *samples, int frames);
int alsa_latency(Output *output);
void alsa_close(Output *output);
