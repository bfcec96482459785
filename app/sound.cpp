// sound.cpp -- the soundtrack on SDL2_mixer
#include "app/sound.h"

#include <SDL.h>
#include <cstdio>

Mix_Chunk *sound_sample = nullptr;
int sound_channel = 0;

static Mix_Chunk seek_chunk;    // header onto the tail of sound_sample's buffer
static bool sound_paused = false;

long sound_init()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "Demo DOve: the sound system cannot start: %s\n", SDL_GetError());
        return SOUND_ERROR_SUBSYSTEM;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        fprintf(stderr, "Demo DOve: the sound output cannot be opened: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return SOUND_ERROR_OUTPUT;
    }
    Mix_AllocateChannels(4);
    return 0;
}

void sound_load(const char *path)
{
    sound_sample = Mix_LoadWAV(path);
    if (sound_sample == nullptr)
        fprintf(stderr, "Demo DOve: %s cannot be played (%s); the show runs silently\n", path, Mix_GetError());
}

void sound_play()
{
    if (sound_sample != nullptr)
        sound_channel = Mix_PlayChannel(-1, sound_sample, 0);
    if (sound_channel >= 0)
        Mix_Volume(sound_channel, MIX_MAX_VOLUME);   // full volume (256 on the old 0..256 scale)
}

void shutdown_sound()
{
    if (sound_channel >= 0)
        Mix_HaltChannel(sound_channel);
    if (sound_sample != nullptr)
        Mix_FreeChunk(sound_sample);
    sound_sample = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sound_seek(double seconds)
{
    if (sound_sample == nullptr || sound_channel < 0)
        return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return;
    Uint32 frame_bytes = static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    double frames = seconds > 0.0 ? seconds * frequency : 0.0;
    double offset = frames * frame_bytes;
    Uint32 skip = sound_sample->alen;
    if (offset < static_cast<double>(sound_sample->alen))
        skip = static_cast<Uint32>(frames) * frame_bytes;
    Mix_HaltChannel(sound_channel);
    if (skip >= sound_sample->alen)
        return;   // past the end of the music: silence
    seek_chunk.allocated = 0;
    seek_chunk.abuf = sound_sample->abuf + skip;
    seek_chunk.alen = sound_sample->alen - skip;
    seek_chunk.volume = sound_sample->volume;
    Mix_PlayChannel(sound_channel, &seek_chunk, 0);
    Mix_Volume(sound_channel, MIX_MAX_VOLUME);
    if (sound_paused)
        Mix_Pause(sound_channel);
}

void sound_pause(bool paused)
{
    sound_paused = paused;
    if (sound_sample == nullptr || sound_channel < 0)
        return;
    if (paused)
        Mix_Pause(sound_channel);
    else
        Mix_Resume(sound_channel);
}
