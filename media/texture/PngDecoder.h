#pragma once

#include <cstdint>
#include <string>

#include "media/texture/TDecodedImage.h"
#include "platform/text/TString.h"

// Decodes a PNG file, read through the file layer, into image. Pixels come as
// blue, green, red, alpha: 16-bit samples are cut to 8 bits, palettes and
// grey expanded, a transparency chunk becomes alpha, a missing alpha is 255,
// and a gAMA chunk is corrected for a screen gamma of 2.2.
//
// With wantIndices set, an 8-bit palette image gives one palette index per
// pixel instead, and any other image fails. An image with a palette brings
// it in image.palette: its colours, alpha from the transparency chunk (else
// 255), and zero colours with alpha 255 past its last entry. When
// paletteName names a RIFF palette file, its colours replace the image's own
// palette colours in order, before anything is decoded.
//
// False, with a log line and image left empty, on any failure.
bool DecodePng(const TString& name, const TString& paletteName, bool wantIndices, TDecodedImage& image);

// The same for a PNG file's bytes in memory, named for the log, without
// indices or a palette file. It touches neither the file layer nor anything
// shared but the log, so any thread may run it.
bool DecodePngBytes(const std::string& bytes, const TString& name, TDecodedImage& image);

// The width times the height a PNG file's header chunk gives, read from the
// file's first bytes without decoding anything: what decoding it costs,
// roughly. 0 when the bytes start with no PNG signature and header chunk.
uint64_t PngPixelCount(const std::string& bytes);
