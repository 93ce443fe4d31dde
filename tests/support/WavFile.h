#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit stereo at 44,100 Hz, as the mixer plays it, in a canonical WAV file
// (a 44-byte header), so that a person can listen to a capture or measure it
// with the usual tools.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);
// The interleaved samples of a file WriteWav wrote; empty (with no error
// besides) when the file is missing or not of that shape.
std::vector<int16_t> ReadWav(const std::string& path);
