// output_alsa.cpp -- the sound output on an ALSA device, for a system without a sound server
#include "sound/output.h"

#include <alsa/asoundlib.h>
#include <cstdio>

static snd_pcm_t *device_of(Output *output) { return static_cast<snd_pcm_t *>(output->handle); }

// ALSA's library prints its own complaints to standard error; the reason
// comes back through the calls instead.
static void quiet(const char *, int, const char *, int, const char *, ...) {}

bool alsa_open(Output *output, const char *name)
{
    snd_lib_error_set_handler(quiet);
    snd_pcm_t *device = nullptr;
    int error = snd_pcm_open(&device, name, SND_PCM_STREAM_PLAYBACK, 0);
    if (error == 0)
        error = snd_pcm_set_params(device, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2, OUTPUT_RATE, 1,
                                   OUTPUT_QUEUE_MS * 1000);
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (error == 0)
        error = snd_pcm_get_params(device, &buffer, &period);
    if (error < 0) {
        snprintf(output->reason, sizeof output->reason, "ALSA device %s: %s", name, snd_strerror(error));
        if (device != nullptr)
            snd_pcm_close(device);
        return false;
    }
    output->kind = OUTPUT_ALSA;
    output->handle = device;
    output->buffer_latency = static_cast<int>(buffer);
    return true;
}

bool alsa_write(Output *output, const int16_t *samples, int frames)
{
    snd_pcm_t *device = device_of(output);
    while (frames > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(device, samples, static_cast<snd_pcm_uframes_t>(frames));
        if (written < 0) {
            // An underrun (the device ran dry) or a suspend: start it again and go on.
            int error = snd_pcm_recover(device, static_cast<int>(written), 1);
            if (error < 0) {
                snprintf(output->reason, sizeof output->reason, "ALSA: %s", snd_strerror(error));
                return false;
            }
            continue;
        }
        samples += written * 2;
        frames -= static_cast<int>(written);
    }
    return true;
}

int alsa_latency(Output *output)
{
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(device_of(output), &delay) < 0)
        return -1;
    return static_cast<int>(delay);
}

void alsa_close(Output *output) { snd_pcm_close(device_of(output)); }
