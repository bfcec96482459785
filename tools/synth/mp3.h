// mp3.h -- encodes 16-bit stereo PCM as an MP3 with LAME: 192 kbit/s CBR, quality 5, with a LAME tag
//
// The LAME tag over the first frame carries the encoder's delay and padding,
// so decoders drop them and the decoded length is exactly the PCM's.
// Returns false with a message on standard error when the encoder fails.
#pragma once

#include <cstdint>
#include <vector>

bool mp3_bytes(const std::vector<int16_t> &pcm, int rate, std::vector<unsigned char> &out);
