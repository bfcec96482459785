// output_pulse.cpp -- the sound output as a stream of the sound server (PulseAudio, or PipeWire's pulse server)
//
// libpulse's asynchronous API on its own thread (a threaded main loop): the
// sound's thread writes a block when the stream has room and waits on the
// loop otherwise. The latency comes from the server's own timing reports:
// after every write the stream asks for a fresh one (its answer comes back
// within a millisecond or so and serves the next reading), so each reading
// rests on a report at most a block old, and the clock's median filters
// independent reports. A report says how far the server had read the stream
// and how much its sink still held, at the moment it says so; while the
// stream plays, that is moved on by the time since. libpulse's interpolated
// reading (pa_stream_get_latency with PA_STREAM_INTERPOLATE_TIMING) drifts
// up to 100 ms off over the first seconds of a stream on PipeWire 0.3's
// pulse server; without interpolation it does not move between reports.
#include "sound/output.h"

#include <pulse/pulseaudio.h>
#include <cstdio>

// The one stream and its connection (this back end's state record).
struct PulseOutput {
    pa_threaded_mainloop *loop;
    pa_context *context;
    pa_stream *stream;
    int64_t written;   // samples written to the stream
};
static PulseOutput pulse;
static const uint32_t FRAME_BYTES = 4;   // a sample frame on the stream: 16-bit stereo

static void signal_loop(void *) { pa_threaded_mainloop_signal(pulse.loop, 0); }
static void context_changed(pa_context *, void *) { signal_loop(nullptr); }
static void stream_changed(pa_stream *, void *) { signal_loop(nullptr); }
static void stream_writable(pa_stream *, size_t, void *) { signal_loop(nullptr); }

static bool fail(Output *output, const char *what)
{
    int error = pulse.context != nullptr ? pa_context_errno(pulse.context) : PA_ERR_UNKNOWN;
    snprintf(output->reason, sizeof output->reason, "sound server: %s: %s", what, pa_strerror(error));
    return false;
}

// Waits, with the loop locked, until the context and the stream are ready;
// false when either failed.
static bool wait_ready()
{
    for (;;) {
        pa_context_state_t context = pa_context_get_state(pulse.context);
        pa_stream_state_t stream = pulse.stream != nullptr ? pa_stream_get_state(pulse.stream) : PA_STREAM_READY;
        if (!PA_CONTEXT_IS_GOOD(context) || !PA_STREAM_IS_GOOD(stream))
            return false;
        if (context == PA_CONTEXT_READY && stream == PA_STREAM_READY)
            return true;
        pa_threaded_mainloop_wait(pulse.loop);
    }
}

bool pulse_open(Output *output)
{
    pulse = {};
    pulse.loop = pa_threaded_mainloop_new();
    if (pulse.loop == nullptr) {
        snprintf(output->reason, sizeof output->reason, "sound server: libpulse cannot start");
        return false;
    }
    pulse.context = pa_context_new(pa_threaded_mainloop_get_api(pulse.loop), "Demo DOve");
    pa_context_set_state_callback(pulse.context, context_changed, nullptr);
    pa_threaded_mainloop_lock(pulse.loop);
    bool ok = pa_threaded_mainloop_start(pulse.loop) == 0;
    // No server of our own making: without one, ALSA is next.
    ok = ok && pa_context_connect(pulse.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 && wait_ready();
    if (!ok) {
        fail(output, "no connection");
    } else {
        const uint32_t queue = OUTPUT_QUEUE_MS * OUTPUT_RATE / 1000;
        pa_sample_spec format = {PA_SAMPLE_S16NE, OUTPUT_RATE, 2};
        // The whole queue, server and sink together (PA_STREAM_ADJUST_LATENCY), asked a block at a time.
        pa_buffer_attr attr = {static_cast<uint32_t>(-1), queue * FRAME_BYTES, static_cast<uint32_t>(-1),
                               OUTPUT_BLOCK * FRAME_BYTES, static_cast<uint32_t>(-1)};
        pulse.stream = pa_stream_new(pulse.context, "soundtrack", &format, nullptr);
        ok = pulse.stream != nullptr;
        if (ok) {
            pa_stream_set_state_callback(pulse.stream, stream_changed, nullptr);
            pa_stream_set_write_callback(pulse.stream, stream_writable, nullptr);
            auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
            ok = pa_stream_connect_playback(pulse.stream, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
                 wait_ready();
        }
        if (!ok)
            fail(output, "the stream cannot be opened");
        else
            output->buffer_latency = static_cast<int>(queue);
    }
    pa_threaded_mainloop_unlock(pulse.loop);
    if (!ok) {
        pulse_close(output);
        return false;
    }
    output->kind = OUTPUT_PULSE;
    output->handle = &pulse;
    return true;
}

bool pulse_write(Output *output, const int16_t *samples, int frames)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(samples);
    size_t left = static_cast<size_t>(frames) * FRAME_BYTES;
    pa_threaded_mainloop_lock(pulse.loop);
    while (left > 0) {
        size_t room = pa_stream_writable_size(pulse.stream);
        if (room == static_cast<size_t>(-1) || !wait_ready()) {
            pa_threaded_mainloop_unlock(pulse.loop);
            return fail(output, "the stream was lost");
        }
        if (room == 0) {
            pa_threaded_mainloop_wait(pulse.loop);   // the write callback wakes it
            continue;
        }
        size_t n = room < left ? room : left;
        if (pa_stream_write(pulse.stream, bytes, n, nullptr, 0, PA_SEEK_RELATIVE) != 0) {
            pa_threaded_mainloop_unlock(pulse.loop);
            return fail(output, "the stream refused a write");
        }
        bytes += n;
        left -= n;
    }
    pulse.written += frames;
    // A fresh timing report for the next reading; automatic ones come only every 1.5 s.
    pa_operation *update = pa_stream_update_timing_info(pulse.stream, nullptr, nullptr);
    if (update != nullptr)
        pa_operation_unref(update);
    pa_threaded_mainloop_unlock(pulse.loop);
    return true;
}

int pulse_latency(Output *)
{
    pa_threaded_mainloop_lock(pulse.loop);
    const pa_timing_info *timing = pa_stream_get_timing_info(pulse.stream);
    int latency = -1;   // no report from the server yet, or its read index is stale (it says so)
    if (timing != nullptr && !timing->read_index_corrupt) {
        // Heard when the server reported: what it had read less what its
        // sink still held; moved on by the time since while the stream plays
        // (a stream that ran dry, or has not started, stands where it was).
        double read_us = static_cast<double>(timing->read_index) / FRAME_BYTES * 1e6 / OUTPUT_RATE;
        double heard_us = read_us - static_cast<double>(timing->sink_usec);
        if (timing->playing)
            heard_us += static_cast<double>(pa_timeval_age(&timing->timestamp));
        latency = static_cast<int>(static_cast<double>(pulse.written) - heard_us * 1e-6 * OUTPUT_RATE);
    }
    pa_threaded_mainloop_unlock(pulse.loop);
    return latency;
}

void pulse_close(Output *)
{
    if (pulse.loop == nullptr)
        return;
    pa_threaded_mainloop_lock(pulse.loop);
    if (pulse.stream != nullptr) {
        pa_stream_disconnect(pulse.stream);
        pa_stream_unref(pulse.stream);
    }
    if (pulse.context != nullptr) {
        pa_context_disconnect(pulse.context);
        pa_context_unref(pulse.context);
    }
    pa_threaded_mainloop_unlock(pulse.loop);
    pa_threaded_mainloop_stop(pulse.loop);
    pa_threaded_mainloop_free(pulse.loop);
    pulse = {};
}
