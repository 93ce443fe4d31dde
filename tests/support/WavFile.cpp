/*
 * Writes and reads 16-bit stereo 44100 Hz PCM WAV files with a fixed 44-byte header. Reading
 * accepts only a file whose header is, byte for byte, the one WriteWav would write for the same
 * data length; any other file gives an empty result.
 */
#include "tests/support/WavFile.h"

#include <fstream>
#include <iterator>

namespace {

constexpr size_t kHeaderBytes = 44;
constexpr uint32_t kRate = 44100;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 16;

void AppendLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

std::string Header(uint32_t dataBytes) {
  std::string header = "RIFF";
  // The RIFF size counts everything after its own 8 bytes: the remaining 36 header bytes plus the
  // data.
  AppendLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  AppendLittleEndian(header, 16, 4);
  AppendLittleEndian(header, 1, 2);  // PCM
  AppendLittleEndian(header, kChannels, 2);
  AppendLittleEndian(header, kRate, 4);
  // Byte rate 44100*2*2 = 176400; block align 2*2 = 4.
  AppendLittleEndian(header, kRate * kChannels * kBits / 8, 4);
  AppendLittleEndian(header, kChannels * kBits / 8, 2);
  AppendLittleEndian(header, kBits, 2);
  header += "data";
  AppendLittleEndian(header, dataBytes, 4);
  return header;
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::string wav = Header(uint32_t(samples.size() * 2));
  // Each sample goes out as its two's-complement bits, low byte first.
  for (int16_t sample : samples) AppendLittleEndian(wav, uint16_t(sample), 2);
  std::ofstream out(path, std::ios::binary);
  out << wav;
  return bool(out.flush());
}

std::vector<int16_t> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The expected header is built from the file's own data length, e.g. a 48-byte file must declare
  // 4 data bytes; an odd data length still matches, and the division below drops its last byte.
  if (bytes.size() < kHeaderBytes || bytes.compare(0, kHeaderBytes, Header(uint32_t(bytes.size() - kHeaderBytes))) != 0)
    return {};
  std::vector<int16_t> samples((bytes.size() - kHeaderBytes) / 2);
  for (size_t index = 0; index < samples.size(); ++index) {
    const size_t at = kHeaderBytes + index * 2;
    // Casting through uint8_t keeps a signed char from sign-extending before the two bytes are
    // joined little-endian.
    samples[index] = int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8);
  }
  return samples;
}
