// main.cpp -- tarn_synth: renders the soundtrack and writes it as an MP3 (or a WAV, or a hash)
//
// Usage:
//   tarn_synth OUT.mp3          render and encode with LAME (192 kbit/s CBR, quality 5)
//   tarn_synth --wav OUT.wav [INSTRUMENT]
//                               render and write 16-bit PCM, for listening checks;
//                               with an instrument number only that instrument
//   tarn_synth --hash           render and print a 64-bit FNV-1a hash of the PCM
// The output is written to OUT.tmp and renamed, so a failed run leaves no
// half-written file behind. Exit status 0 on success, 1 with a message on failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/mp3.h"
#include "tools/synth/render.h"

namespace {

bool write_whole(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "tarn_synth: cannot create %s\n", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "tarn_synth: cannot write %s\n", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

void put_u32(std::vector<unsigned char> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((unsigned char)(v >> (8 * i)));
}

void put_u16(std::vector<unsigned char> &out, uint16_t v)
{
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}

std::vector<unsigned char> wav_bytes(const std::vector<int16_t> &pcm)
{
    std::vector<unsigned char> out;
    uint32_t data = (uint32_t)(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put_u32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(out, 16);
    put_u16(out, 1);   // PCM
    put_u16(out, 2);
    put_u32(out, SAMPLE_RATE);
    put_u32(out, SAMPLE_RATE * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32(out, data);
    for (int16_t s : pcm)
        put_u16(out, (uint16_t)s);
    return out;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char **argv)
{
    bool wav = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--wav") == 0;
    int solo = wav && argc == 4 ? std::atoi(argv[3]) : -1;
    bool hash = argc == 2 && std::strcmp(argv[1], "--hash") == 0;
    if (!(wav || hash || (argc == 2 && argv[1][0] != '-'))) {
        std::fprintf(stderr, "usage: tarn_synth OUT.mp3 | --wav OUT.wav | --hash\n");
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    std::vector<int16_t> pcm;
    RenderReport report{};
    render_pcm(pcm, &report, solo);
    double render_s = seconds_since(t0);
    if (hash) {
        uint64_t h = 14695981039346656037ull;
        for (int16_t s : pcm)
            for (int b = 0; b < 2; b++) {
                h ^= (uint8_t)((uint16_t)s >> (8 * b));
                h *= 1099511628211ull;
            }
        std::printf("%016llx\n", (unsigned long long)h);
        return 0;
    }
    std::vector<unsigned char> bytes;
    if (wav)
        bytes = wav_bytes(pcm);
    else if (!mp3_bytes(pcm, SAMPLE_RATE, bytes))
        return 1;
    const char *path = wav ? argv[2] : argv[1];
    if (!write_whole(path, bytes))
        return 1;
    std::printf("tarn_synth: %s, %d notes, %.2f s of audio, peak %.2f dBFS, main part %.1f dBFS RMS, limiter >1 dB on %.2f%% of samples; "
                "render %.1f s, total %.1f s\n",
                path, report.notes, (double)pcm.size() / 2 / SAMPLE_RATE, report.peak_db, report.main_rms_db,
                report.limited_share * 100.0f, render_s, seconds_since(t0));
    return 0;
}
