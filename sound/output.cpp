// output.cpp -- the choice of the sound output, and the dummy output
#include "sound/output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>

#include "core/clock.h"

// Plays nothing and only paces the writes the way a device would.
static bool dummy_open(Output *output)
{
    output->kind = OUTPUT_DUMMY;
    output->buffer_latency = OUTPUT_BLOCK;   // the block just written is heard after the one playing
    output->next_ns = -1;
    return true;
}

bool output_open(Output *output)
{
    *output = {};
    // An unset or empty variable tries pulse first, then ALSA's default device.
    const char *choice = getenv("DEMO_DOVE_SOUND");
    if (choice == nullptr || choice[0] == '\0') {
        char pulse_reason[OUTPUT_REASON_SIZE];
        if (pulse_open(output))
            return true;
        // Pulse's reason is copied before alsa_open overwrites output->reason, so both can be
        // reported together.
        snprintf(pulse_reason, sizeof pulse_reason, "%s", output->reason);
        if (alsa_open(output, "default"))
            return true;
        char alsa_reason[OUTPUT_REASON_SIZE];
        snprintf(alsa_reason, sizeof alsa_reason, "%s", output->reason);
        // Each part is cut at 150 characters.
        snprintf(output->reason, sizeof output->reason, "%.150s; %.150s", pulse_reason, alsa_reason);
        return false;
    }
    if (strcmp(choice, "pulse") == 0)
        return pulse_open(output);
    if (strcmp(choice, "alsa") == 0)
        return alsa_open(output, "default");
    // For "alsa:hw:0", the device passed on is "hw:0".
    if (strncmp(choice, "alsa:", 5) == 0)
        return alsa_open(output, choice + 5);
    if (strcmp(choice, "dummy") == 0)
        return dummy_open(output);
    output->kind = OUTPUT_UNKNOWN;
    snprintf(output->reason, sizeof output->reason,
             "DEMO_DOVE_SOUND=%s names no output (pulse, alsa, alsa:DEVICE or dummy)", choice);
    return false;
}

bool output_write(Output *output, const int16_t *samples, int frames)
{
    switch (output->kind) {
    case OUTPUT_PULSE: return pulse_write(output, samples, frames);
    case OUTPUT_ALSA: return alsa_write(output, samples, frames);
    case OUTPUT_DUMMY: {
        // Takes the block once the one before has been played; a block
        // that comes later than that finds the device dry, and starts it again.
        int64_t now = monotonic_ns();
        // When next_ns lies behind now (the first block, with -1, or a block that came late),
        // pacing restarts from now instead of sleeping.
        if (output->next_ns < now)
            output->next_ns = now;
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(output->next_ns - now));
        // Frames are widened to 64 bits before multiplying by 1e9, so the product cannot overflow
        // an int. Each block moves the deadline on by frames / OUTPUT_RATE seconds.
        output->next_ns += static_cast<int64_t>(frames) * 1000000000 / OUTPUT_RATE;
        return true;
    }
    default:
        snprintf(output->reason, sizeof output->reason, "no output is open");
        return false;
    }
}

int output_latency(Output *output)
{
    switch (output->kind) {
    case OUTPUT_PULSE: return pulse_latency(output);
    case OUTPUT_ALSA: return alsa_latency(output);
    // -1 for the dummy and for any kind that is not open.
    default: return -1;   // the dummy says nothing
    }
}

void output_close(Output *output)
{
    if (output->kind == OUTPUT_PULSE)
        pulse_close(output);
    else if (output->kind == OUTPUT_ALSA)
        alsa_close(output);
    // With the kind cleared, a later output_write fails with "no output is open".
    output->kind = OUTPUT_NONE;
    output->handle = nullptr;
}
