// output_pulse.cpp -- the sound output as a stream of the sound server (PulseAudio, or PipeWire's pulse server)
#include "sound/output.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <cstdio>

static pa_simple *stream_of(Output *output) { return static_cast<pa_simple *>(output->handle); }

bool pulse_open(Output *output)
{
    const uint32_t frame_bytes = 4;   // 16-bit stereo
    const uint32_t queue = OUTPUT_QUEUE_MS * OUTPUT_RATE / 1000;
    pa_sample_spec format = {PA_SAMPLE_S16NE, OUTPUT_RATE, 2};
    // The whole queue (server and sink together, as libpulse's simple API
    // asks with PA_STREAM_ADJUST_LATENCY), asked a block at a time.
    pa_buffer_attr attr = {static_cast<uint32_t>(-1), queue * frame_bytes, static_cast<uint32_t>(-1),
                           OUTPUT_BLOCK * frame_bytes, static_cast<uint32_t>(-1)};
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Demo DOve", PA_STREAM_PLAYBACK, nullptr, "soundtrack", &format,
                                      nullptr, &attr, &error);
    if (stream == nullptr) {
        snprintf(output->reason, sizeof output->reason, "sound server: %s", pa_strerror(error));
        return false;
    }
    output->kind = OUTPUT_PULSE;
    output->handle = stream;
    output->buffer_latency = static_cast<int>(queue);
    return true;
}

bool pulse_write(Output *output, const int16_t *samples, int frames)
{
    int error = 0;
    if (pa_simple_write(stream_of(output), samples, static_cast<size_t>(frames) * 4, &error) < 0) {
        snprintf(output->reason, sizeof output->reason, "sound server: %s", pa_strerror(error));
        return false;
    }
    return true;
}

int pulse_latency(Output *output)
{
    int error = 0;
    pa_usec_t usec = pa_simple_get_latency(stream_of(output), &error);
    if (usec == static_cast<pa_usec_t>(-1))
        return -1;   // no timing from the server yet
    return static_cast<int>(usec * OUTPUT_RATE / 1000000);
}

void pulse_close(Output *output) { pa_simple_free(stream_of(output)); }
