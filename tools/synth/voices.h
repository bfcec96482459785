// voices.h -- the instruments: each renders one note into the mix buses
//
// A Note is one event of the score. render_note() adds the note's samples into
// the dry stereo bus and its reverb and echo sends, from the note's start to
// the end of its release (clipped at the end of the buffers). Notes are
// independent, so the order of rendering only changes float rounding, and the
// score always renders them in the same order.
#pragma once

#include <cstdint>
#include <vector>

enum Instrument : int16_t {
    INST_KICK, INST_SNARE, INST_CLAP, INST_HAT, INST_CRASH, INST_TOM,
    INST_BOOM, INST_CLANK, INST_BASS, INST_PAD, INST_LEAD, INST_FIRE,
    INST_ARP, INST_BELL, INST_DRONE, INST_RISER, INST_CRACKLE, INST_STAB,
    INST_COUNT
};

struct Note {
    double time;         // s, start
    float length;        // s, held length (the release follows)
    Instrument instrument;
    float pitch;         // MIDI note number; drums read it as a tuning
    float velocity;      // 0 .. 1
    float pan;           // -1 left .. 1 right
    float param;         // 0 .. 1, brightness or decay, per instrument
};

// The buses of one render. duck holds the side-chain gain of the kick drum at
// one value per DUCK_STEP samples; ducked instruments multiply by it.
enum { DUCK_STEP = 64 };
struct Mix {
    int frames = 0;
    std::vector<float> left, right;   // dry stereo
    std::vector<float> verb;          // reverb send, mono
    std::vector<float> echo;          // echo send, mono
    std::vector<float> duck;          // 0 .. 1
};

void mix_allocate(Mix &mix, int frames);
void render_note(const Note &note, Mix &mix);
