// mp3.cpp -- the MP3 encoder of the soundtrack (and of the tests' short tracks)
#include "tools/synth/mp3.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstring>

// Appends the encoded stream to out; the LAME tag is then written over the first frame it
// produced.
bool mp3_bytes(const std::vector<int16_t> &pcm, int rate, std::vector<unsigned char> &out)
{
    lame_global_flags *lame = lame_init();
    if (!lame) {
        std::fprintf(stderr, "mp3_bytes: the MP3 encoder cannot start\n");
        return false;
    }
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "mp3_bytes: the MP3 encoder refused its settings\n");
        lame_close(lame);
        return false;
    }
    // Encodes in chunks of 32 frames of 1152 samples. The output buffer is 1.25 × samples + 7200
    // bytes, the worst-case bound LAME gives for one call.
    const int CHUNK = 1152 * 32;
    std::vector<unsigned char> buf(CHUNK * 5 / 4 + 7200);
    // A frame is one left/right pair, so the input pointer advances by 2·at samples.
    int frames = (int)(pcm.size() / 2);
    for (int at = 0; at < frames; at += CHUNK) {
        int n = frames - at < CHUNK ? frames - at : CHUNK;
        int got = lame_encode_buffer_interleaved(lame, const_cast<int16_t *>(pcm.data()) + 2 * at, n, buf.data(), (int)buf.size());
        if (got < 0) {
            std::fprintf(stderr, "mp3_bytes: the MP3 encoder failed (%d)\n", got);
            lame_close(lame);
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // Flushing emits the frames LAME still holds, padded to a full frame.
    int got = lame_encode_flush(lame, buf.data(), (int)buf.size());
    if (got < 0) {
        std::fprintf(stderr, "mp3_bytes: the MP3 encoder failed to flush (%d)\n", got);
        lame_close(lame);
        return false;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + got);
    // bWriteVbrTag reserved the first frame; the tag replaces it, but only when it fits within the
    // output.
    size_t tag = lame_get_lametag_frame(lame, buf.data(), buf.size());
    if (tag > 0 && tag <= out.size())
        std::memcpy(out.data(), buf.data(), tag);
    lame_close(lame);
    return true;
}
