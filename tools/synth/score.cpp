// score.cpp -- the arrangement: sections on the bar grid, grooves, bass, pads, arpeggios, themes and hits
#include "tools/synth/score.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/fire.h"
#include "render/intro.h"
#include "timeline/timeline.h"

namespace {

// ---------------------------------------------------------------- harmony

struct Chord {
    // Pitch class 0..11 of the chord's root.
    int root;       // pitch class, 0 = C
    int tones[4];   // semitones above the root
    int count;
};

// Reads an uppercase letter A..G and an optional 'b' or '#', and advances s past them. For "Bb":
// letters[1] is 11, minus 1 gives 10. For "Cb", −1 wraps to 11.
int pitch_class(const char *&s)
{
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    int pc = letters[*s - 'A'];
    s++;
    if (*s == 'b') { pc--; s++; }
    else if (*s == '#') { pc++; s++; }
    return (pc + 12) % 12;
}

// "Dm", "Bb", "Bbmaj7", "Asus", "C7": root, then quality.
Chord parse_chord(const std::string &name)
{
    const char *s = name.c_str();
    // Starts from a major triad {0, 4, 7}; the quality, if any, changes it. Text after a
    // recognised quality is ignored.
    Chord c{pitch_class(s), {0, 4, 7, 0}, 3};
    // "maj7" and "m7" are tested before a bare 'm', so "Bbmaj7" is not read as a minor chord.
    // Examples: "Gm" gives root 7 with {0, 3, 7}, and "Asus" gives root 9 with {0, 5, 7}.
    if (std::strncmp(s, "maj7", 4) == 0) { c.tones[3] = 11; c.count = 4; }
    else if (std::strncmp(s, "m7", 2) == 0) { c.tones[1] = 3; c.tones[3] = 10; c.count = 4; }
    else if (*s == 'm') c.tones[1] = 3;
    else if (std::strncmp(s, "sus", 3) == 0) c.tones[1] = 5;
    else if (*s == '7') { c.tones[3] = 10; c.count = 4; }
    return c;
}

Chord transposed(Chord c, int semitones)
{
    // Adding 120 keeps the sum non-negative before the modulo, for shifts as low as −120.
    c.root = (c.root + semitones + 120) % 12;
    return c;
}

// Space-separated chord names, one per bar.
std::vector<Chord> parse_progression(const char *text)
{
    std::vector<Chord> out;
    std::string word;
    // Splits on spaces up to the terminating NUL. The empty-word check means repeated spaces add
    // no chords.
    for (const char *p = text;; p++) {
        if (*p == ' ' || *p == 0) {
            if (!word.empty())
                out.push_back(parse_chord(word));
            word.clear();
            if (*p == 0)
                break;
        } else {
            word += *p;
        }
    }
    return out;
}

// The chord's tones at or above low, ascending, `count` of them.
std::vector<int> chord_tones_from(const Chord &c, int low, int count)
{
    std::vector<int> out;
    // Scans MIDI numbers upward from low and keeps those whose pitch class is a chord tone. For Dm
    // (root 2, {0, 3, 7}) from 50, the result is 50, 53, 57, 62.
    for (int m = low; (int)out.size() < count; m++) {
        int rel = ((m - c.root) % 12 + 12) % 12;
        for (int k = 0; k < c.count; k++)
            if (c.tones[k] % 12 == rel) {
                out.push_back(m);
                break;
            }
    }
    return out;
}

// Folds every root into E1..D#2: E gives 28, A gives 33, D gives 38, and D# gives 39.
int bass_root(const Chord &c) { return 28 + ((c.root - 4 + 12) % 12); }   // E1 .. D#2

// A melody: notes "D5:3" (name, octave, length in eighths), rests "r:2", bars split by '|'.
struct ThemeNote {
    // bar counts from the theme's first bar; eighth is the offset inside that bar.
    int bar, eighth, length, pitch;
};

std::vector<ThemeNote> parse_theme(const char *text)
{
    std::vector<ThemeNote> out;
    int bar = 0, eighth = 0;
    const char *s = text;
    while (*s) {
        if (*s == ' ') { s++; continue; }
        // A bar line resets the eighth counter, so each bar's timing starts afresh.
        if (*s == '|') { bar++; eighth = 0; s++; continue; }
        bool rest = *s == 'r';
        int pitch = 0;
        if (rest)
            s++;
        else {
            int pc = pitch_class(s);
            int octave = (int)std::strtol(s, (char **)&s, 10);
            // MIDI numbering with C4 = 60: "A4" gives 9 + 60 = 69 and "D5" gives 2 + 72 = 74.
            pitch = pc + (octave + 1) * 12;
        }
        int length = 1;
        // Without a ":length" the note or rest lasts one eighth. A rest still advances the eighth
        // counter but adds no note.
        if (*s == ':')
            length = (int)std::strtol(s + 1, (char **)&s, 10);
        if (!rest)
            out.push_back({bar, eighth, length, pitch});
        eighth += length;
    }
    return out;
}

const char *const PROG_A = "Dm Bb F C Dm Bb Gm A";
const char *const PROG_B = "Gm Bb Dm A Gm Eb Dm A";
const char *const PROG_C = "Bb C Dm Dm Bb C A A";
const char *const PROG_FIRE = "Dm Eb Dm Eb";
const char *const PROG_BRIDGE = "Bbmaj7 Am Gm Asus";

// Eight bars each; in every bar the lengths add up to 8 eighths, one 4/4 bar.
const char *const THEME_A =
    "D5:3 A4:1 C5:2 D5:2 | F5:3 E5:1 D5:2 C5:2 | C5:3 A4:1 F4:2 A4:2 | C5:3 Bb4:1 A4:2 G4:2 |"
    "A4:3 D5:1 F5:2 E5:2 | D5:3 F5:1 D5:2 C5:2 | Bb4:3 A4:1 G4:2 Bb4:2 | A4:4 E5:2 C#5:2";
const char *const THEME_B =
    "G5:2 F5:1 D5:2 Bb4:1 D5:2 | F5:3 D5:3 C5:2 | D5:2 A4:2 F5:2 E5:2 | E5:4 C#5:2 A4:2 |"
    "G5:2 A5:1 Bb5:2 A5:1 G5:2 | G5:3 Eb5:3 Bb4:2 | A4:2 D5:2 F5:2 A5:2 | C#5:4 E5:4";
const char *const THEME_C =
    "D5:4 F5:4 | E5:6 G5:2 | F5:8 | A5:4 G5:2 F5:2 | D5:4 F5:4 | G5:4 E5:2 C5:2 | C#5:8 | E5:6 C#5:2";

// ---------------------------------------------------------------- sections

enum Groove { GROOVE_NONE, GROOVE_FOUR, GROOVE_BREAK, GROOVE_HALF, GROOVE_PULSE };
enum BassStyle { BASS_NONE, BASS_PUMP, BASS_ROLL, BASS_LONG };
enum Theme { THEME_NONE, THEME_A_ID, THEME_B_ID, THEME_C_ID };

// A span of bars sharing one harmony, groove, bass style and optional theme.
struct Section {
    int first, end;           // bars [first, end)
    const char *chords;       // one chord a bar, repeating
    int transpose;            // semitones
    Groove groove;
    BassStyle bass;
    Theme theme;
    // The theme may start before first: bars before first are skipped, and the theme repeats every
    // 8 bars from here.
    int theme_from;           // bar (absolute) where the theme's first bar falls
    int lead_shift;           // semitones added to the theme
    float energy;             // 0 .. 1: velocities and brightness
    bool arp;
};

// The main part and the outro, bar by bar. Scene groups of the show start new
// sections: knot and rings, chevrons, the fast montage, lattices, fire runs.
const Section SECTIONS[] = {
    // first end  chords       tr  groove        bass       theme        from lead energy arp
    {   0,   8, PROG_A,        0, GROOVE_FOUR,  BASS_PUMP, THEME_NONE,    0,  0, 0.60f, true  },  // knot, rings
    {   8,  16, PROG_A,        0, GROOVE_FOUR,  BASS_PUMP, THEME_A_ID,    8,  0, 0.75f, true  },
    {  16,  24, PROG_A,        0, GROOVE_BREAK, BASS_ROLL, THEME_A_ID,   16, 12, 0.85f, false },  // chevrons, shakes
    {  24,  26, "Gm A",        0, GROOVE_FOUR,  BASS_PUMP, THEME_NONE,    0,  0, 0.85f, true  },
    {  26,  27, "A",           0, GROOVE_NONE,  BASS_NONE, THEME_NONE,    0,  0, 0.90f, false },  // the 2/4 bar
    {  27,  34, PROG_B,        0, GROOVE_BREAK, BASS_ROLL, THEME_B_ID,   27,  0, 0.95f, false },  // heads, figures, cars
    {  34,  44, PROG_C,        0, GROOVE_FOUR,  BASS_PUMP, THEME_C_ID,   36,  0, 0.70f, true  },  // lattice
    {  44,  54, PROG_B,        0, GROOVE_BREAK, BASS_ROLL, THEME_B_ID,   44,  0, 0.90f, false },
    {  54,  60, PROG_C,        0, GROOVE_FOUR,  BASS_PUMP, THEME_C_ID,   54,  0, 0.80f, true  },  // lattice
    {  60,  66, PROG_A,        0, GROOVE_FOUR,  BASS_PUMP, THEME_A_ID,   60,  0, 0.95f, true  },  // figures, chevrons
    {  66,  70, PROG_BRIDGE,   0, GROOVE_NONE,  BASS_LONG, THEME_NONE,    0,  0, 0.35f, true  },  // lattice, calm
    {  70,  78, PROG_A,        0, GROOVE_FOUR,  BASS_PUMP, THEME_A_ID,   70, 12, 1.00f, true  },
    {  78,  84, PROG_B,        0, GROOVE_BREAK, BASS_ROLL, THEME_B_ID,   78,  0, 1.00f, false },
    {  84,  90, PROG_C,        0, GROOVE_HALF,  BASS_LONG, THEME_C_ID,   84, -12, 0.65f, true },  // heads, cars: heavy
    {  90,  94, "Gm Bb C A",   0, GROOVE_FOUR,  BASS_PUMP, THEME_NONE,    0,  0, 0.85f, true  },  // build
    {  94,  98, PROG_C,        0, GROOVE_FOUR,  BASS_PUMP, THEME_C_ID,   94,  0, 1.00f, true  },  // lattice
    {  98, 102, PROG_FIRE,     0, GROOVE_BREAK, BASS_ROLL, THEME_NONE,    0,  0, 1.00f, false },  // fire climax
    { 102, 110, PROG_A,        2, GROOVE_FOUR,  BASS_PUMP, THEME_A_ID,  102,  0, 0.95f, true  },  // finale, a tone up
    { 110, 111, "B",           2, GROOVE_NONE,  BASS_NONE, THEME_NONE,    0,  0, 1.00f, false },  // the 3/4 bar
    { 111, 119, PROG_B,        2, GROOVE_BREAK, BASS_ROLL, THEME_B_ID,  111,  0, 1.00f, false },
    { 119, 128, PROG_A,        2, GROOVE_FOUR,  BASS_PUMP, THEME_A_ID,  119, 12, 1.00f, true  },
};

// Thirteen chords, one for each of the outro's thirteen bars.
const char *const PROG_OUTRO = "Dm Bb F C Gm Bb F A Dm Bb Gm A D";

// ---------------------------------------------------------------- helpers

struct Score {
    // Notes accumulate in call order, not in time order.
    std::vector<Note> notes;
    std::vector<Bar> bars;
    std::vector<Chord> bar_chords;

    void add(double time, float length, Instrument inst, float pitch, float velocity, float pan = 0.0f, float param = 0.5f)
    {
        notes.push_back({time, length, inst, pitch, velocity, pan, param});
    }
    // A sixteenth is a quarter of the bar's beat. With beat_s 0.5, step 6 falls 0.75 s after the
    // bar's start.
    double step_time(int bar, int sixteenth) const
    {
        return bars[bar].start + bars[bar].beat_s * 0.25 * sixteenth;
    }
    double bar_end(int bar) const { return bars[bar].start + bars[bar].beat_s * bars[bar].beats; }
    // 16 steps in a 4/4 bar, 8 in bar 26 (two beats) and 12 in bar 110 (three beats).
    int steps(int bar) const { return bars[bar].beats * 4; }
    // The bar containing t, or -1 before the grid.
    int bar_at(double t) const
    {
        // Returns the last bar starting at or before t; the 1e-6 tolerance absorbs rounding at bar
        // lines. The scan relies on the bars being in ascending order, and it returns the final
        // bar for any time past the grid.
        int found = -1;
        for (int i = 0; i < (int)bars.size(); i++)
            if (bars[i].start <= t + 1e-6)
                found = i;
        return found;
    }
};

// Long shake windows carry their own snare roll; the groove steps aside.
bool inside_long_shake(double t)
{
    // Only shake windows longer than 1.5 s count. The 0.01 s margin keeps a step lying exactly on
    // the window's end outside it.
    for (const EffectWindow &w : effect_windows)
        if (w.kind == WINDOW_SHAKE && w.end - w.start > 1.5f && t >= w.start && t < w.end - 0.01)
            return true;
    return false;
}

// ---------------------------------------------------------------- the intro

struct TimedChord {
    float start;
    const char *name;
};

void intro(Score &sc)
{
    // Free time, dark: a drone, chords that move at the flashes, a bell motif.
    sc.add(0.0, 40.0f, INST_DRONE, 38, 0.45f, 0.0f, 0.05f);
    sc.add(13.9, 26.1f, INST_DRONE, 45, 0.3f, 0.2f, 0.1f);
    static const TimedChord dark[] = {
        {5.0f, "Dm"}, {13.9f, "Bb"}, {20.0f, "Gm"}, {28.0f, "Eb"}, {36.0f, "A"},
    };
    // Each dark chord lasts until the next chord's start, and the last one lasts until 40 s. Their
    // velocity and brightness rise by index.
    for (int i = 0; i < 5; i++) {
        float end = i + 1 < 5 ? dark[i + 1].start : 40.0f;
        Chord c = parse_chord(dark[i].name);
        for (int m : chord_tones_from(c, 50, 4))
            sc.add(dark[i].start, end - dark[i].start, INST_PAD, (float)m, 0.3f + 0.04f * i, 0.0f, 0.04f + 0.03f * i);
    }
    // Reads the first 11 flash times; each gets a boom and a quiet crash.
    for (int i = 0; i < 11; i++) {
        float t = flash_times_a[i];
        sc.add(t, 0.1f, INST_BOOM, 0, 0.5f, 0.0f, 0.2f);
        sc.add(t, 0.1f, INST_CRASH, 0, 0.2f, -0.3f, 0.0f);
    }
    static const float clank_pitch[10] = {74, 69, 77, 74, 70, 74, 67, 75, 70, 81};
    for (int i = 0; i < 11; i++) {   // the answer to each boom: a metal clank on a sharp crack
        if (flash_times_b[i] >= INTRO_END_S)
            continue;   // a flash time past the intro is never shown
        double t = flash_times_b[i];
        // Pans alternate between left and right with each flash.
        sc.add(t, 0.1f, INST_CLANK, clank_pitch[i], 1.0f, i % 2 ? 0.45f : -0.45f, 0.5f);
        sc.add(t, 0.1f, INST_SNARE, 47, 0.9f, 0.0f, 1.0f);
        sc.add(t, 0.1f, INST_KICK, 40, 0.9f);
    }
    static const float bells[][2] = {
        {6.6f, 69}, {7.3f, 65}, {8.0f, 64}, {11.4f, 74}, {12.1f, 72}, {12.8f, 69},
        {17.5f, 77}, {18.2f, 74}, {18.9f, 70}, {25.5f, 67}, {26.2f, 70}, {26.9f, 74}, {27.4f, 72},
        {33.3f, 75}, {34.0f, 74}, {34.7f, 67}, {37.0f, 76}, {37.6f, 73}, {38.2f, 69},
    };
    // Each pair is {time, pitch}. The pan follows the pitch: 70 is centred, and every 12 semitones
    // moves the pan by 1.
    for (const auto &b : bells)
        sc.add(b[0], 0.1f, INST_BELL, b[1], 0.4f, (b[1] - 70.0f) / 12.0f, 0.6f);

    // The build: each title word moves the harmony and lands an accent, under
    // a pulse on the main part's beat grid that grows brighter towards 59.16 s.
    static const char *const build_chords[8] = {"Dm", "Bb", "F", "C", "Gm", "Bb", "C", "A"};
    for (int j = 0; j < 8; j++) {
        double t = title_times[j];
        // Each title chord holds until the next word, and the last one until INTRO_END_S.
        double end = j + 1 < 8 ? title_times[j + 1] : INTRO_END_S;
        Chord c = parse_chord(build_chords[j]);
        float rise = j / 7.0f;
        sc.add(t, 0.1f, INST_BOOM, 0, 0.55f + 0.05f * j, 0.0f, 0.3f);
        for (int m : chord_tones_from(c, 57, 4)) {
            sc.add(t, 0.3f, INST_STAB, (float)m, 0.8f, 0.0f, 0.3f + 0.1f * j);
            sc.add(t, (float)(end - t), INST_PAD, (float)m, 0.6f + 0.3f * rise, 0.0f, 0.12f + 0.3f * rise);
        }
        if (j >= 4)
            sc.add(t, 0.1f, INST_CRASH, 0, 0.25f + 0.05f * j, 0.3f, 0.3f);
        // Pulse: eighth notes of the bass on the grid, hats from the fifth word.
        for (double k = std::ceil((t - MAIN_START_S) / (BEAT_S * 0.5) - 1e-9);; k++) {
            double s = MAIN_START_S + k * BEAT_S * 0.5;
            // Stops 20 ms before the chord's end or the intro's end, so no pulse note lands on the
            // next downbeat.
            if (s >= end - 0.02 || s >= INTRO_END_S - 0.02)
                break;
            // x rises from 0 at 40 s to 1 at INTRO_END_S and brightens and strengthens the pulse.
            float x = (float)((s - 40.0) / (INTRO_END_S - 40.0));
            int root = bass_root(c);
            // Odd eighths play the root an octave up. For negative k, (int)k % 2 is −1, which is
            // still nonzero, so the alternation holds.
            sc.add(s, (float)BEAT_S * 0.4f, INST_BASS, (float)(root + ((int)k % 2 ? 12 : 0)), 0.45f + 0.4f * x, 0.0f, 0.05f + 0.6f * x);
            if (j >= 4)
                sc.add(s + BEAT_S * 0.25, 0.05f, INST_HAT, 0, 0.3f + 0.5f * x, 0.2f, 0.0f);
            // Even eighths fall on the beats, so this adds a kick on every beat once the seventh
            // word has come.
            if (j >= 6 && (int)k % 2 == 0)
                sc.add(s, 0.1f, INST_KICK, 36, 0.5f + 0.3f * x);
        }
    }
    // Riser and an accelerating snare roll into the impact at the end of the intro.
    sc.add(54.5, (float)(INTRO_END_S - 54.5), INST_RISER, 0, 0.9f);
    for (double k = std::ceil((54.5 - MAIN_START_S) / (BEAT_S * 0.25));; k++) {
        double s = MAIN_START_S + k * BEAT_S * 0.25;
        if (s >= INTRO_END_S - 0.03)
            break;
        float x = (float)((s - 54.5) / (INTRO_END_S - 54.5));
        // The roll thickens as x grows: quarters only up to x = 0.2, eighths up to 0.5, then every
        // sixteenth.
        bool play = x > 0.5f || ((int)k % 2 == 0 && x > 0.2f) || (int)k % 4 == 0;
        if (play)
            sc.add(s, 0.05f, INST_SNARE, 50, 0.25f + 0.6f * x, 0.0f, x);
    }
    // The impact at the end of the intro: boom, crash, kick and a Dm stab together.
    sc.add(INTRO_END_S, 0.1f, INST_BOOM, 0, 1.0f, 0.0f, 0.8f);
    sc.add(INTRO_END_S, 0.1f, INST_CRASH, 0, 0.8f, 0.0f, 0.8f);
    sc.add(INTRO_END_S, 0.1f, INST_KICK, 36, 1.0f);
    Chord dm = parse_chord("Dm");
    for (int m : chord_tones_from(dm, 57, 4))
        sc.add(INTRO_END_S, 1.2f, INST_STAB, (float)m, 0.9f, 0.0f, 0.8f);
    // Pickup into the first bar: toms down the last beats.
    static const float pickup_toms[5] = {52, 50, 47, 45, 43};
    // Toms at 2.5, 2.0, 1.5, 1.0 and 0.5 beats before the first bar, falling in pitch and rising
    // in velocity.
    for (int i = 0; i < 5; i++)
        sc.add(MAIN_START_S - BEAT_S * (2.5 - 0.5 * i), 0.1f, INST_TOM, pickup_toms[i], 0.55f + 0.08f * i);
}

// ---------------------------------------------------------------- the main part

void drums(Score &sc, int bar, const Section &s, bool fill)
{
    float e = s.energy;
    int n = sc.steps(bar);
    for (int st = 0; st < n; st++) {
        double t = sc.step_time(bar, st);
        // The fill takes the bar's last four sixteenths, its final beat.
        bool in_fill = fill && st >= n - 4;
        bool long_shake = inside_long_shake(t);
        bool kick = false, snare = false, clap = false, hat = false, open = false;
        // Patterns by sixteenth index. FOUR: a kick every beat, claps on steps 4 and 12, and open
        // hats on the off-beat eighths. BREAK: kicks on 0, 6 and 10, plus 3 on odd bars, with
        // snares on 4 and 12. HALF: a single snare on step 8.
        switch (s.groove) {
        case GROOVE_FOUR:
            kick = st % 4 == 0;
            clap = st % 8 == 4;
            hat = true;
            open = st % 4 == 2;
            break;
        case GROOVE_BREAK:
            kick = st == 0 || st == 6 || st == 10 || (bar % 2 == 1 && st == 3);
            snare = st % 8 == 4;
            hat = true;
            open = st == 14;
            break;
        case GROOVE_HALF:
            kick = st == 0 || st == 10 || st == 11;
            snare = st == 8;
            hat = st % 2 == 0;
            break;
        default:
            break;
        }
        // Inside a long shake, plain quarter kicks under the window's own roll.
        if (long_shake) {
            snare = clap = hat = open = false;
            kick = st % 4 == 0;
        }
        // The fill puts a snare on each of the four steps, with velocity rising from 0.45 to 0.81.
        if (in_fill && !long_shake) {
            snare = true;
            clap = open = false;
            hat = st == n - 4;
        }
        if (kick)
            sc.add(t, 0.1f, INST_KICK, 36, 0.85f + 0.15f * e);
        if (snare)
            sc.add(t, 0.1f, INST_SNARE, 50, in_fill ? 0.45f + 0.12f * (st - (n - 4)) : 0.8f + 0.2f * e, 0.05f, in_fill ? 0.3f : 0.6f);
        if (clap) {
            sc.add(t, 0.1f, INST_CLAP, 0, 0.75f + 0.2f * e, -0.05f);
            sc.add(t, 0.1f, INST_SNARE, 52, 0.35f, 0.05f, 0.2f);
        }
        if (hat) {
            // Off-beat eighths get 1.0, odd sixteenths 0.55 and beats 0.75. Four-on-the-floor
            // sections below energy 0.7 drop the odd sixteenths.
            float accent = st % 4 == 2 ? 1.0f : st % 2 ? 0.55f : 0.75f;
            if (s.groove == GROOVE_FOUR && e < 0.7f && st % 2)
                accent = 0.0f;
            if (accent > 0)
                sc.add(t, 0.05f, INST_HAT, 0, accent * (0.45f + 0.45f * e), 0.25f, open ? 0.55f : 0.0f);
        }
    }
    // A crash opens every section that has a groove, unless a snare roll runs into it.
    if (bar == s.first && s.groove != GROOVE_NONE && !inside_long_shake(sc.bars[bar].start - 0.1))
        sc.add(sc.bars[bar].start, 0.1f, INST_CRASH, 0, 0.55f + 0.3f * e, -0.3f, 0.5f);
}

void bassline(Score &sc, int bar, const Section &s, const Chord &c)
{
    int root = bass_root(c);
    int fifth = root + 7;
    int n = sc.steps(bar);
    float bright = 0.2f + 0.6f * s.energy;
    // The len values below are in sixteenths, converted to seconds with this.
    double sixteenth = sc.bars[bar].beat_s * 0.25;
    for (int st = 0; st < n; st++) {
        double t = sc.step_time(bar, st);
        int pitch = -1;
        float len = 1.0f;
        switch (s.bass) {
        case BASS_PUMP:
            if (st % 2 == 0) {
                // Eighth notes; at energy above 0.8, the off-beat eighths jump an octave.
                pitch = (st % 4 == 2 && s.energy > 0.8f) ? root + 12 : root;
                len = 1.6f;
            }
            break;
        case BASS_ROLL: {
            static const bool on[16] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0};
            // Step 14 plays the fifth and step 11 the octave; every other hit plays the root.
            if (on[st % 16])
                pitch = st == 14 ? fifth : st == 11 ? root + 12 : root;
            len = 1.7f;
            break;
        }
        case BASS_LONG:
            if (st == 0 || st == 8) {
                // Two long notes a bar, each 7.6 sixteenths; on odd bars the second one is the
                // fifth.
                pitch = st == 8 && bar % 2 ? fifth : root;
                len = 7.6f;
            }
            break;
        default:
            break;
        }
        if (pitch >= 0)
            sc.add(t, (float)(sixteenth * len), INST_BASS, (float)pitch, 0.9f, 0.0f, bright);
    }
}

// Pad voicing: the chord's four-note voicing nearest to the previous one.
std::vector<int> voice_lead(const Chord &c, const std::vector<int> &previous)
{
    std::vector<int> best;
    int best_cost = 1 << 30;
    // Tries lowest notes 52..64 and skips any that is not a chord tone. Any 12 consecutive
    // semitones hold every pitch class, so best always ends up with four notes.
    for (int low = 52; low <= 64; low++) {
        std::vector<int> v = chord_tones_from(c, low, 4);
        if (v[0] != low)
            continue;
        int cost = 0;
        for (int k = 0; k < 4; k++)
            cost += previous.empty() ? std::abs(v[k] - 62 + 6 - 3 * k) : std::abs(v[k] - previous[k]);
        if (cost < best_cost) {
            best_cost = cost;
            best = v;
        }
    }
    return best;
}

void arpeggio(Score &sc, int bar, float energy, const Chord &c, float velocity)
{
    // Indexes into six chord tones: up and down, with a leap to the sixth tone on step 12.
    static const int order[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 5, 4, 3, 2};
    // Six tones from D4 upward, so every index in order is valid.
    std::vector<int> tones = chord_tones_from(c, 62, 6);
    double sixteenth = sc.bars[bar].beat_s * 0.25;
    for (int st = 0; st < sc.steps(bar); st++) {
        double t = sc.step_time(bar, st);
        if (inside_long_shake(t))
            continue;
        float pan = (st % 2 ? 0.5f : -0.5f);
        sc.add(t, (float)sixteenth * 0.8f, INST_ARP, (float)tones[order[st % 16]], velocity, pan, 0.3f + 0.5f * energy);
    }
}

void melody(Score &sc, const Section &s, const std::vector<ThemeNote> &theme, float velocity)
{
    for (const ThemeNote &n : theme) {
        // A theme note is placed at theme_from plus its bar, then every 8 bars until the section
        // ends. Bars before first are skipped: in the lattice section 34–44 with theme_from 36,
        // bars 34 and 35 have no melody.
        int bar = s.theme_from + n.bar;
        while (bar < s.end) {
            if (bar >= s.first && bar < (int)sc.bars.size()) {
                double t = sc.bars[bar].start + sc.bars[bar].beat_s * 0.5 * n.eighth;
                // Lengths are in eighths, and 0.92 leaves a short gap before the next note.
                float len = (float)(sc.bars[bar].beat_s * 0.5 * n.length * 0.92);
                if (!inside_long_shake(t)) {
                    float pitch = (float)(n.pitch + s.transpose + s.lead_shift);
                    sc.add(t, len, INST_LEAD, pitch, velocity, 0.1f, 0.3f + 0.5f * s.energy);
                    // Only octave-up sections get the doubling.
                    if (s.lead_shift > 0)   // octave doubling below for weight
                        sc.add(t, len, INST_LEAD, pitch - 12, velocity * 0.55f, -0.2f, 0.3f);
                }
            }
            bar += 8;
        }
    }
}

void main_part(Score &sc)
{
    // Indexed by the Theme values; THEME_NONE maps to an empty theme.
    const std::vector<ThemeNote> themes[4] = {
        {}, parse_theme(THEME_A), parse_theme(THEME_B), parse_theme(THEME_C)};
    // Kept across sections, so the pads move smoothly even at section changes.
    std::vector<int> voicing;
    for (const Section &s : SECTIONS) {
        std::vector<Chord> prog = parse_progression(s.chords);
        for (int bar = s.first; bar < s.end; bar++) {
            Chord c = transposed(prog[(bar - s.first) % prog.size()], s.transpose);
            // Recorded for fires(), which runs later and builds its riff on these chords.
            sc.bar_chords[bar] = c;
            bool last = bar == s.end - 1;
            // The fill goes in the last bar of every section that has a groove.
            drums(sc, bar, s, last && s.groove != GROOVE_NONE);
            bassline(sc, bar, s, c);
            voicing = voice_lead(c, voicing);
            float bar_len = (float)(sc.bar_end(bar) - sc.bars[bar].start);
            for (int k = 0; k < 4; k++)
                sc.add(sc.bars[bar].start, bar_len, INST_PAD, (float)voicing[k], 0.9f, k % 2 ? 0.3f : -0.3f, 0.12f + 0.35f * s.energy);
            if (s.arp)
                arpeggio(sc, bar, s.energy, c, 0.45f + 0.4f * s.energy);
            if (s.groove == GROOVE_NONE) {   // the odd bars and the bridge: hits instead of a groove
                // With no bass, these are the 2/4 and 3/4 bars: a boom, a stab chord and four toms
                // on the last four sixteenths.
                if (s.bass == BASS_NONE) {
                    sc.add(sc.bars[bar].start, 0.1f, INST_BOOM, 0, 0.8f, 0.0f, 0.5f);
                    for (int m : chord_tones_from(c, 57, 4))
                        sc.add(sc.bars[bar].start, 0.4f, INST_STAB, (float)m, 0.9f, 0.0f, 0.9f);
                    static const float toms[4] = {55, 52, 48, 45};
                    int n = sc.steps(bar);
                    for (int k = 0; k < 4; k++)
                        sc.add(sc.step_time(bar, n - 4 + k), 0.1f, INST_TOM, toms[k], 0.6f + 0.1f * k, -0.4f + 0.25f * k);
                } else if (bar % 2 == 0) {
                    // Otherwise this is the bridge: a bell on every even bar, on the first chord
                    // tone at or above A4.
                    sc.add(sc.bars[bar].start, 0.1f, INST_BELL, (float)(chord_tones_from(c, 69, 1)[0]), 0.5f, 0.3f, 0.8f);
                }
            }
        }
        if (s.theme != THEME_NONE)
            melody(sc, s, themes[s.theme], 0.8f + 0.2f * s.energy);
    }
}

// ---------------------------------------------------------------- shakes and fire

void shakes(Score &sc)
{
    for (const EffectWindow &w : effect_windows) {
        if (w.kind != WINDOW_SHAKE)
            continue;
        double len = w.end - w.start;
        // Long windows get a brighter boom.
        sc.add(w.start, 0.1f, INST_BOOM, 0, 0.75f, 0.0f, len > 1.5 ? 0.7f : 0.3f);
        sc.add(w.start, 0.1f, INST_CRASH, 0, 0.6f, 0.35f, 0.4f);
        int bar = sc.bar_at(w.start);
        // A window before the grid gets only the boom and crash.
        if (bar < 0)
            continue;
        // The grid steps inside the window get toms (short windows) or a
        // rising snare roll (long windows) that ends with a crash at the cut.
        std::vector<double> steps;
        // Collects the sixteenth grid times inside the window, at least 50 ms after its start and
        // 30 ms before its end.
        for (int b = bar; b < (int)sc.bars.size() && sc.bars[b].start < w.end; b++)
            for (int st = 0; st < sc.steps(b); st++) {
                double t = sc.step_time(b, st);
                if (t > w.start + 0.05 && t < w.end - 0.03)
                    steps.push_back(t);
            }
        if (len <= 1.5) {
            static const float toms[6] = {57, 55, 52, 50, 47, 45};
            // Short windows get up to six toms, falling in pitch and sweeping from left to right.
            for (size_t i = 0; i < steps.size() && i < 6; i++)
                sc.add(steps[i], 0.1f, INST_TOM, toms[i], 0.75f, -0.5f + 0.2f * (float)i);
            continue;
        }
        sc.add(w.start, (float)len, INST_RISER, 0, 0.8f);
        for (size_t i = 0; i < steps.size(); i++) {
            // x runs from 0 towards (n−1)/n and shapes pitch, velocity and density.
            float x = (float)i / (float)steps.size();
            double t = steps[i];
            sc.add(t, 0.05f, INST_SNARE, 50 + 6 * x, 0.35f + 0.6f * x, 0.0f, x);
            if (x > 0.75f)   // thirty-seconds in the last quarter
                sc.add(t + sc.bars[bar].beat_s * 0.125, 0.05f, INST_SNARE, 50 + 6 * x, 0.3f + 0.6f * x, 0.0f, x);
            if (i % 4 == 3)
                sc.add(t, 0.1f, INST_TOM, 43 + 12 * x, 0.6f + 0.3f * x, 0.4f - 0.8f * x);
        }
        sc.add(w.end, 0.1f, INST_CRASH, 0, 0.85f, -0.3f, 0.7f);
        sc.add(w.end, 0.1f, INST_BOOM, 0, 0.8f, 0.0f, 0.5f);
    }
}

void fires(Score &sc)
{
    for (const TimeSpan &f : fire_runs()) {
        double len = f.end - f.start;
        sc.add(f.start, (float)len, INST_CRACKLE, 0, 1.0f, 0.0f, len > 3 ? 0.8f : 0.5f);
        // The riser starts 0.6 s before the fire run.
        sc.add(f.start - 0.6, 0.6f, INST_RISER, 0, 0.5f);
        // A fiery FM riff on the sixteenths: the current chord in 3+3+2 accents.
        static const int order[8] = {0, 2, 3, 2, 4, 3, 2, 1};
        int bar = sc.bar_at(f.start);
        // A run before the grid starts from bar 0; the bar loop ends at the first bar starting
        // after the run.
        for (int b = bar < 0 ? 0 : bar; b < (int)sc.bars.size() && sc.bars[b].start < f.end; b++) {
            std::vector<int> tones = chord_tones_from(sc.bar_chords[b], 62, 5);
            for (int st = 0; st < sc.steps(b); st++) {
                double t = sc.step_time(b, st);
                if (t < f.start - 0.02 || t > f.end - 0.05)
                    continue;
                // Accents on positions 0, 3 and 6 of each group of eight give the 3+3+2 feel.
                int pos = st % 8;
                float accent = (pos == 0 || pos == 3 || pos == 6) ? 1.0f : 0.6f;
                sc.add(t, (float)(sc.bars[b].beat_s * 0.2), INST_FIRE, (float)tones[order[pos]], accent, st % 2 ? 0.4f : -0.4f, accent > 0.9f ? 0.8f : 0.3f);
            }
        }
    }
}

// ---------------------------------------------------------------- the outro

void outro(Score &sc, int first_bar)
{
    std::vector<Chord> prog = parse_progression(PROG_OUTRO);
    std::vector<ThemeNote> theme = parse_theme(THEME_A);
    std::vector<int> voicing;
    double start = sc.bars[first_bar].start;
    sc.add(start, 0.1f, INST_BOOM, 0, 0.7f, 0.0f, 0.9f);
    sc.add(start, 0.1f, INST_CRASH, 0, 0.6f, 0.0f, 1.0f);
    // The drone lasts until SHOW_END_S, covering the stretched final bar.
    sc.add(start, (float)(SHOW_END_S - start), INST_DRONE, 38, 0.3f, 0.0f, 0.12f);
    // With the 141 bars of score_bars() and first_bar 128, this gives 13 bars.
    int count = (int)sc.bars.size() - first_bar;
    for (int i = 0; i < count; i++) {
        int bar = first_bar + i;
        // Bars beyond the progression would repeat its last chord.
        const Chord &c = prog[i < (int)prog.size() ? i : prog.size() - 1];
        sc.bar_chords[bar] = c;
        bool final = i == count - 1;
        // The fade falls from 1 to 1 − 0.5·12/13 ≈ 0.54 in the last bar.
        float fade = 1.0f - 0.5f * (float)i / (float)count;
        // The final bar lasts until SHOW_END_S instead of ending on the grid.
        double end = final ? SHOW_END_S : sc.bar_end(bar);
        voicing = voice_lead(c, voicing);
        for (int k = 0; k < 4; k++)
            sc.add(sc.bars[bar].start, (float)(end - sc.bars[bar].start), INST_PAD, (float)voicing[k], 1.0f * fade, k % 2 ? 0.4f : -0.4f, 0.25f);
        sc.add(sc.bars[bar].start, (float)(end - sc.bars[bar].start) * 0.95f, INST_BASS, (float)bass_root(c), 0.4f * fade, 0.0f, 0.05f);
        if (final) {
            sc.add(sc.bars[bar].start, 0.1f, INST_BELL, 74, 0.6f, 0.0f, 1.0f);
            sc.add(sc.bars[bar].start, 0.1f, INST_BELL, 66, 0.45f, 0.3f, 1.0f);
            continue;
        }
        // The arpeggio runs for the first 8 bars; the kicks come in the first 4 only, fading by
        // 0.08 a bar.
        if (i < 8)
            arpeggio(sc, bar, 0.15f, c, 0.2f * fade);
        if (i < 4)
            sc.add(sc.bars[bar].start, 0.1f, INST_KICK, 34, 0.45f - 0.08f * i);
    }
    // The main theme once more, on the bell, two bars in.
    for (const ThemeNote &n : theme) {
        int bar = first_bar + 2 + n.bar;
        // Skips notes falling in the final bar or past the grid. Theme A's eight bars land on bars
        // 130..137.
        if (bar >= (int)sc.bars.size() - 1)
            continue;
        double t = sc.bars[bar].start + sc.bars[bar].beat_s * 0.5 * n.eighth;
        sc.add(t, 0.1f, INST_BELL, (float)n.pitch, 0.5f, 0.15f, 0.4f + 0.1f * n.length);
    }
}

} // namespace

std::vector<TimeSpan> fire_runs()
{
    std::vector<TimeSpan> runs;
    for (int i = 1; i < SYNC_ENTRY_COUNT; i++) {
        // Consecutive fire entries merge into one run. A run starts at the preceding entry's
        // end_time and ends at the last fire entry's end_time. Entry 0 is only ever read as a
        // predecessor.
        if (sync_table[i].scene != scene_fire)
            continue;
        if (sync_table[i - 1].scene == scene_fire)
            runs.back().end = sync_table[i].end_time;
        else
            runs.push_back({sync_table[i - 1].end_time, sync_table[i].end_time});
    }
    return runs;
}

std::vector<Bar> score_bars()
{
    std::vector<Bar> bars;
    double t = MAIN_START_S;
    // Main part: bar 26 has two beats and bar 110 three, so the cuts after
    // them fall on bar lines; bar 127 is stretched a little so that the outro
    // starts exactly on the credits.
    for (int i = 0; i < 128; i++) {
        // Bar 26 has two beats and bar 110 three; every other bar has four.
        int beats = i == 26 ? 2 : i == 110 ? 3 : 4;
        double beat = BEAT_S;
        if (i == 127)
            beat = (OUTRO_START_S - t) / 4.0;
        bars.push_back({t, beat, beats});
        t += beat * beats;
    }
    // Thirteen outro bars of four beats, for 141 bars in all.
    for (int i = 0; i < 13; i++) {   // the outro, its last bar the final chord
        bars.push_back({t, BEAT_S, 4});
        t += BEAT_S * 4;
    }
    return bars;
}

std::vector<Note> build_score()
{
    Score sc;
    sc.bars = score_bars();
    // Bars that no section or outro bar assigns keep Dm.
    sc.bar_chords.assign(sc.bars.size(), parse_chord("Dm"));
    intro(sc);
    // main_part() and outro() fill bar_chords before fires() reads it. Shakes and fires then
    // append their notes after the rest, so the result is not sorted by time.
    main_part(sc);
    outro(sc, 128);
    shakes(sc);
    fires(sc);
    return sc.notes;
}
