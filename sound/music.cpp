// music.cpp -- MP3 decoding from memory with libmpg123
#include "sound/music.h"

#include <mpg123.h>
#include <sys/types.h>
#include <cstdio>
#include <cstring>

#include "sound/output.h"

// The decoder reads the bytes through these, as if from a file.
static ssize_t read_bytes(void *handle, void *out, size_t count)
{
    // Copies at most what is left, so at the end it returns 0, which the decoder takes as the end
    // of the file.
    Music *music = static_cast<Music *>(handle);
    // The position stays within 0..size, because this function and seek_bytes keep it there, so
    // the subtraction cannot wrap.
    size_t left = music->size - music->at;
    size_t n = count < left ? count : left;
    memcpy(out, music->bytes + music->at, n);
    music->at += n;
    return static_cast<ssize_t>(n);
}

static off_t seek_bytes(void *handle, off_t offset, int whence)
{
    Music *music = static_cast<Music *>(handle);
    // SEEK_END counts from the size: an offset of -10 on 1000 bytes gives 990. A target out of
    // range returns -1 and leaves the position unchanged.
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(music->at)
                                                             : static_cast<off_t>(music->size);
    off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(music->size))
        return -1;
    music->at = static_cast<size_t>(to);
    return to;
}

static bool fail(Music *music, const char *what)
{
    const char *why = music->decoder != nullptr ? mpg123_strerror(music->decoder) : "";
    // Gives "what: why" when the decoder has its own text, and just "what" otherwise.
    snprintf(music->reason, sizeof music->reason, "%s%s%s", what, why[0] != '\0' ? ": " : "", why);
    return false;
}

bool music_open(Music *music, const uint8_t *bytes, size_t size)
{
    *music = {};
    music->bytes = bytes;
    music->size = size;
    int error = MPG123_OK;
    music->decoder = mpg123_new(nullptr, &error);
    if (music->decoder == nullptr) {
        snprintf(music->reason, sizeof music->reason, "the MP3 decoder cannot start: %s", mpg123_plain_strerror(error));
        return false;
    }
    // Stereo 16-bit at the output's rate, whatever the file holds; quiet: errors come back here.
    mpg123_param(music->decoder, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    // Clears every accepted format, so the mpg123_format call that follows leaves exactly one.
    mpg123_format_none(music->decoder);
    if (mpg123_format(music->decoder, OUTPUT_RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_replace_reader_handle(music->decoder, read_bytes, seek_bytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(music->decoder, music) != MPG123_OK) {
        fail(music, "not an MP3 stream the decoder can open");
        // Only frees the decoder; the reason was already written by fail.
        music_close(music);
        return false;
    }
    // The whole stream once: its real length and a complete index for seeking.
    if (mpg123_scan(music->decoder) != MPG123_OK) {
        fail(music, "the MP3 stream cannot be scanned");
        music_close(music);
        return false;
    }
    off_t length = mpg123_length(music->decoder);
    if (length <= 0) {
        snprintf(music->reason, sizeof music->reason, "no MP3 frame in the file");
        music_close(music);
        return false;
    }
    music->length = length;
    return true;
}

int music_read(Music *music, int16_t *out, int frames)
{
    // Frames to bytes: two channels of two bytes make 4 per frame, so 1024 frames are 4096 bytes.
    size_t wanted = static_cast<size_t>(frames) * 4, got = 0;
    while (got < wanted) {
        size_t done = 0;
        // Each call writes at byte offset got, so a short read is continued rather than
        // overwritten.
        int result = mpg123_read(music->decoder, reinterpret_cast<unsigned char *>(out) + got, wanted - got, &done);
        got += done;
        if (result == MPG123_DONE)
            break;
        if (result == MPG123_NEW_FORMAT)
            continue;   // the format is fixed above: nothing to change
        if (result != MPG123_OK) {
            fail(music, "the MP3 stream cannot be decoded");
            break;
        }
    }
    // Integer division drops any trailing bytes that make up less than a whole frame.
    return static_cast<int>(got / 4);
}

bool music_seek(Music *music, int64_t sample)
{
    // The offset is in samples; the scan in music_open gives the exact index this relies on.
    if (mpg123_seek(music->decoder, static_cast<off_t>(sample), SEEK_SET) < 0)
        return fail(music, "the MP3 stream cannot be moved");
    return true;
}

void music_close(Music *music)
{
    if (music->decoder != nullptr) {
        mpg123_close(music->decoder);
        mpg123_delete(music->decoder);
    }
    // With the decoder null again, a second close does nothing.
    music->decoder = nullptr;
}
