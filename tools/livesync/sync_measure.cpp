// sync_measure.cpp -- prints how far the sound lies from the picture at each flash of a live recording
//
//   sync_measure --luma FILE --audio FILE (--audio-start S | --audio-packets FILE) [--music FILE]
//                [--chain-ms X] [--from S] [--to S] [--calibration FILE | --end | --cuts]
//
// --luma: the brightness of each recorded frame as ffmpeg's metadata filter
// prints it after settb=1/1000000,signalstats ("pts:" in microseconds, then
// a "...YAVG=" line).
// --audio: the recorded sound, raw mono 16-bit 44100 Hz, its first sample at
// --audio-start seconds of the recording's timeline, or placed by the
// packets' times (--audio-packets: "pts_time,size" lines as ffprobe prints
// them, so packets the recorder lost do not shift what follows).
// --music: the soundtrack decoded the same way; the moment of each flash in
// the music is found in the recording by matching the music's loudness
// around it. --chain-ms: the recording chain's own offset, measured with
// --calibration on a recording of flash_click, subtracted from every figure;
// FILE is what flash_click printed: how long after each flash its click is
// heard ("flash N X" lines, ms), taken off each click's offset.
// --from, --to: only the flashes at or after, or before, that show time (s)
// are measured: the sound was moved to another output in between.
//
// --end, for a recording of a whole run: where the music was when the show
// ended and cut it off, against the show's end time. The sound device plays
// out what it still holds when the show closes it, so this reads up to its
// queue past the end.
// --cuts, with the flashes, for a recording of a whole run: at every change of
// scene, the cut in the picture (the largest step in brightness where the
// flashes put that show time) against where the recording played the music
// at that time; the first cuts against the last minute's tell the drift.
//
// Offsets are sound minus picture in ms: positive when the sound is late.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "analysis.h"
#include "render/intro.h"
#include "timeline/timeline.h"

static const int RATE = 44100;
static const double LAST_FLASH_S = 38.0;   // the intro's flashes; titles follow at 40 s

static bool read_luma(const char *path, std::vector<Frame> *frames)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    double time = -1;
    while (std::getline(in, line)) {
        size_t at = line.find(" pts:");
        if (at != std::string::npos)
            time = static_cast<double>(atoll(line.c_str() + at + 5)) * 1e-6;
        at = line.find("YAVG=");
        if (at != std::string::npos && time >= 0)
            frames->push_back({time, atof(line.c_str() + at + 5)});
    }
    return true;
}

static bool read_raw(const char *path, double start, Sound *sound)
{
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return false;
    sound->start = start;
    sound->rate = RATE;
    int16_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 2, 4096, f)) > 0)
        sound->samples.insert(sound->samples.end(), buffer, buffer + n);
    fclose(f);
    return true;
}

static bool read_packets(const char *path, Sound *sound)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    long sample = 0;
    while (std::getline(in, line)) {
        size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        sound->anchors.push_back({sample, atof(line.c_str())});
        sample += atol(line.c_str() + comma + 1) / 2;   // bytes of mono 16-bit
    }
    if (!sound->anchors.empty())
        sound->start = sound->anchors[0].time;
    return true;
}

// How long after each flash flash_click's click is heard, in ms, from its
// "flash N X" lines (a flash without a click: -1e9).
static bool read_intended(const char *path, std::vector<double> *intended)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("flash ", 0) != 0)
            continue;
        size_t space = line.find(' ', 6);
        if (space == std::string::npos)
            continue;
        const char *value = line.c_str() + space + 1;
        intended->push_back(strncmp(value, "no click", 8) == 0 ? -1e9 : atof(value));
    }
    return true;
}

// The show's time 0 on the recording's timeline: the median of the paired
// flashes' recorded times less their show times; -1e9 when none paired.
static double picture_origin(const std::vector<double> &expected, const std::vector<double> &seen)
{
    std::vector<double> origins;
    for (size_t i = 0; i < expected.size(); i++)
        if (seen[i] >= 0)
            origins.push_back(seen[i] - expected[i]);
    if (origins.empty())
        return -1e9;
    std::sort(origins.begin(), origins.end());
    return origins[origins.size() / 2];
}

// Sound lost, as the recording heard it: every run of silence of 5 ms or more
// inside the recorded sound, less as many as the music itself holds (a
// soundtrack may have silent moments of its own). Each is placed in show
// time when the flashes told where the show began (origin > -1e8).
static void report_silences(const Sound &recorded, const Sound &music, double origin)
{
    const double min_seconds = 0.005;
    std::vector<Silence> heard = silences(recorded, min_seconds);
    size_t own = music.samples.empty() ? 0 : silences(music, min_seconds).size();
    double total = 0;
    for (const Silence &g : heard)
        total += g.seconds;
    printf("silences in the recording: %zu (%.0f ms in all), the music holds %zu of its own\n", heard.size(),
           total * 1000.0, own);
    for (const Silence &g : heard) {
        if (origin > -1e8)
            printf("silence at %7.2f s of the show for %5.1f ms\n", g.time - origin, g.seconds * 1000.0);
        else
            printf("silence at %7.2f s of the recording for %5.1f ms\n", g.time, g.seconds * 1000.0);
    }
}

static void measure_cuts(const std::vector<Frame> &frames, const Sound &recorded, const Sound &track,
                         const std::vector<double> &expected, const std::vector<double> &seen, double chain_ms)
{
    const double LAST_MINUTE_S = SHOW_SECONDS - 60.0;
    double origin = picture_origin(expected, seen);
    if (origin < -1e8) {
        printf("cuts: no flash paired, so no show time on the recording\n");
        return;
    }
    std::vector<double> early, late;
    for (int e = 0; e + 1 < SYNC_ENTRY_COUNT; e++) {
        if (sync_table[e].scene == sync_table[e + 1].scene)
            continue;
        double at = sync_table[e].end_time;
        // The next scene is drawn from the first frame past the end time.
        double cut = brightness_step(frames, origin + at - 0.1, origin + at + 0.2, 4.0);
        double hit = cut < 0 ? -1 : locate_in_recording(recorded, track, at, cut + chain_ms / 1000.0, 0.3);
        if (cut < 0 || hit < 0) {
            printf("cut   at %6.2f s  %s\n", at, cut < 0 ? "no step in the picture" : "music not found");
            continue;
        }
        double ms = (hit - cut) * 1000.0 - chain_ms;
        printf("cut   at %6.2f s  %+7.1f ms\n", at, ms);
        (at >= LAST_MINUTE_S ? late : early).push_back(ms);
    }
    Summary a = summarise(early), b = summarise(late);
    printf("cuts before the last minute: median %+.1f ms, spread %.1f ms, %d measured\n", a.median, a.spread, a.count);
    printf("cuts in the last minute:     median %+.1f ms, spread %.1f ms, %d measured\n", b.median, b.spread, b.count);
}

int main(int argc, char **argv)
{
    const char *luma = nullptr, *audio = nullptr, *music = nullptr, *packets = nullptr;
    double audio_start = 0, chain_ms = 0, from_s = -1e9, to_s = 1e9;
    const char *calibration = nullptr;
    bool end = false, cuts = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--luma" && more) luma = argv[++i];
        else if (a == "--audio" && more) audio = argv[++i];
        else if (a == "--audio-start" && more) audio_start = atof(argv[++i]);
        else if (a == "--audio-packets" && more) packets = argv[++i];
        else if (a == "--music" && more) music = argv[++i];
        else if (a == "--chain-ms" && more) chain_ms = atof(argv[++i]);
        else if (a == "--from" && more) from_s = atof(argv[++i]);
        else if (a == "--to" && more) to_s = atof(argv[++i]);
        else if (a == "--calibration" && more) calibration = argv[++i];
        else if (a == "--end") end = true;
        else if (a == "--cuts") cuts = true;
        else {
            fprintf(stderr, "sync_measure: unknown or incomplete argument %s\n", argv[i]);
            return 2;
        }
    }
    std::vector<Frame> frames;
    Sound recorded, track;
    if (luma == nullptr || !read_luma(luma, &frames) || audio == nullptr || !read_raw(audio, audio_start, &recorded)) {
        fprintf(stderr, "sync_measure: needs a readable --luma and --audio\n");
        return 2;
    }
    if (packets != nullptr && !read_packets(packets, &recorded)) {
        fprintf(stderr, "sync_measure: cannot read %s\n", packets);
        return 2;
    }
    if (music != nullptr && !read_raw(music, 0.0, &track)) {
        fprintf(stderr, "sync_measure: cannot read %s\n", music);
        return 2;
    }
    if (end) {
        if (track.samples.empty()) {
            fprintf(stderr, "sync_measure: --end needs --music\n");
            return 2;
        }
        const double show_end = SHOW_SECONDS;
        double at = music_position_at_cut(recorded, track, 8.0);
        if (at < 0) {
            printf("end: no sound recorded\n");
            return 1;
        }
        // Past the end is what the sound server still held when the show
        // closed its output, and played out; short of it, sound that was lost.
        if (at >= show_end)
            printf("end: the show ended at %.2f s with the music at %.2f s: %.0f ms played out of the server's queue\n",
                   show_end, at, (at - show_end) * 1000.0);
        else
            printf("end: the show ended at %.2f s with the music at %.2f s: the sound trails by %.0f ms\n", show_end,
                   at, (show_end - at) * 1000.0);
        return 0;
    }
    std::vector<double> found = flash_onsets(frames);
    printf("frames %zu, flashes seen %zu\n", frames.size(), found.size());

    std::vector<double> offsets;
    if (calibration != nullptr) {
        std::vector<double> intended;
        if (!read_intended(calibration, &intended)) {
            fprintf(stderr, "sync_measure: cannot read %s\n", calibration);
            return 2;
        }
        if (intended.size() != found.size()) {
            printf("calibration: %zu flashes seen, %zu clicks announced: they cannot be paired\n", found.size(),
                   intended.size());
            return 1;
        }
        for (size_t i = 0; i < found.size(); i++) {
            double hit = intended[i] < -1e8 ? -1 : sound_onset(recorded, found[i] - 0.3, found[i] + 0.3);
            double ms = hit < 0 ? -1e9 : (hit - found[i]) * 1000.0 - intended[i];
            offsets.push_back(ms);
            if (hit < 0) printf("click %2zu  no hit\n", i + 1);
            else printf("click %2zu  %+7.1f ms\n", i + 1, ms);
        }
        Summary s = summarise(offsets);
        printf("chain offset: median %+.1f ms, spread %.1f ms (%+.1f .. %+.1f), %d clicks\n", s.median, s.spread,
               s.min, s.max, s.count);
        printf("chain_ms %.1f\n", s.median);
        return s.count > 0 ? 0 : 1;
    }

    std::set<float> times;
    for (int i = 0; i < 11; i++) {
        if (flash_times_a[i] < LAST_FLASH_S) times.insert(flash_times_a[i]);
        if (flash_times_b[i] < LAST_FLASH_S) times.insert(flash_times_b[i]);
    }
    std::vector<double> expected(times.begin(), times.end());
    std::vector<double> seen = expected_to_found(expected, found, 0.2);
    size_t asked = 0;
    for (size_t i = 0; i < expected.size(); i++) {
        if (expected[i] < from_s || expected[i] >= to_s)
            continue;
        asked++;
        // Where the recording played the music's moment of this flash.
        double hit = -1;
        if (seen[i] >= 0 && !track.samples.empty())
            hit = locate_in_recording(recorded, track, expected[i], seen[i] + chain_ms / 1000.0, 0.3);
        double ms = hit < 0 ? -1e9 : (hit - seen[i]) * 1000.0 - chain_ms;
        offsets.push_back(ms);
        if (seen[i] < 0) printf("flash %2zu at %6.2f s  not seen\n", i + 1, expected[i]);
        else if (hit < 0) printf("flash %2zu at %6.2f s  no hit\n", i + 1, expected[i]);
        else printf("flash %2zu at %6.2f s  %+7.1f ms\n", i + 1, expected[i], ms);
    }
    Summary s = summarise(offsets);
    printf("median %+.1f ms, spread %.1f ms (%+.1f .. %+.1f), %d of %zu flashes measured\n", s.median, s.spread, s.min,
           s.max, s.count, asked);
    if (cuts && !track.samples.empty())
        measure_cuts(frames, recorded, track, expected, seen, chain_ms);
    report_silences(recorded, track, picture_origin(expected, seen));
    return s.count == static_cast<int>(asked) ? 0 : 1;
}
