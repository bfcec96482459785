// sound.cpp -- the soundtrack on SDL2_mixer
#include "app/sound.h"

#include <SDL.h>
#include <cstdio>

Mix_Chunk *sound_sample = nullptr;
int sound_channel = 0;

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
