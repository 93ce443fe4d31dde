/*
 * Decodes PNG data, from an open file or from bytes in memory, into the square buffer of
 * TDecodedImage, as blue, green, red, alpha pixels or as palette indices. The entry functions
 * check the 8-byte signature themselves and then hand the data to a PngReader, which wires libpng
 * to a PngSource that its read, error and warning callbacks share. Read goes in a fixed order:
 * header, palette replacement, transforms, a layout check, then the rows. Each libpng call that
 * may fail runs inside a small function that sets the recovery point; OnError stores the message
 * and jumps back there, and the reader logs it.
 */
#include "media/texture/PngDecoder.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/texture/OpenFile.h"
#include "media/texture/RiffPalette.h"
#include "platform/text/Log.h"

namespace {

// The signature is checked before libpng sees the data, so ReadInfo tells libpng to take these
// bytes as already read.
constexpr int kSignatureBytes = 8;
// Used only when the file carries a gAMA chunk.
constexpr double kScreenGamma = 2.2;
constexpr int kRgbaBytes = 4;
constexpr int kIndexBytes = 1;

// What libpng's callbacks share with the decoder: an open file, or bytes in
// memory. Plain data only: the error handler leaves every frame up to the
// recovery point by a long jump.
struct PngSource {
  TFile* file;
  const char* name;
  // Filled by OnError; longer messages are cut to 255 characters.
  char error[256];
  // bytes, size and position are used only by ReadFromMemory; file is null then.
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t position = 0;
};

// png_longjmp returns to the recovery point set last, which is always the small function whose
// libpng call failed.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  PngSource* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(source->error, sizeof source->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  const PngSource* source = static_cast<const PngSource*>(png_get_error_ptr(png));
  LogPrintf("PNG warning in %s: %s", source->name, message);
}

void ReadFromFile(png_structp png, png_bytep bytes, size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // A short read is an error: png_error leaves by the long jump and never returns. A count above
  // INT32_MAX cannot be passed to FileRead's 32-bit count.
  if (count > INT32_MAX ||
      FileRead(source->file, bytes, static_cast<int32_t>(count)) != static_cast<int32_t>(count)) {
    png_error(png, "Read Error");
  }
}

void ReadFromMemory(png_structp png, png_bytep bytes, size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap, and a read past the end fails
  // before anything is copied.
  if (count > source->size - source->position) png_error(png, "Read Error");
  std::memcpy(bytes, source->bytes + source->position, count);
  source->position += count;
}

// Recovery points. libpng leaves a failing call by a long jump back to the
// function that set the point, so each call that may fail is made from one
// of these small functions, which hold nothing that needs destroying.

bool ReadInfo(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_sig_bytes(png, kSignatureBytes);
  png_read_info(png, info);
  return true;
}

bool SetPalette(png_structp png, png_infop info, const png_color* colours, int count) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_PLTE(png, info, colours, count);
  return true;
}

// Asks for blue, green, red, alpha pixels of 8 bits (or the palette's own
// indices) and updates the info to what reading will give.
bool SetTransforms(png_structp png, png_infop info, bool wantIndices) {
  if (setjmp(png_jmpbuf(png))) return false;
  const png_byte colourType = png_get_color_type(png, info);
  // With wantIndices set, the palette is neither expanded nor its transparency turned to alpha;
  // the alpha reaches the caller through image.palette instead.
  png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE && !wantIndices) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS) && !wantIndices) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_bgr(png);
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
  // Lets png_read_image deliver an interlaced image's passes as finished rows.
  png_set_interlace_handling(png);
  // After this the info describes the transformed output, which CheckLayout and ReadPixels rely
  // on.
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // A failure in the chunks after the image data still fails the decode, though the rows are
  // already written.
  png_read_end(png, info);
  return true;
}

// One decode: owns libpng's structures, reads from an open file or from
// bytes in memory past the signature.
class PngReader {
 public:
  // mName is declared before mSource, so it is built first and the pointer taken from it stays
  // valid while the reader lives.
  PngReader(TFile* file, const TString& name) : mName(name), mSource{file, mName.CStr(), ""} {
    mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &mSource, OnError, OnWarning);
    if (mPng) mInfo = png_create_info_struct(mPng);
    // If either structure cannot be made, mInfo stays null and Read fails before touching libpng.
    if (mInfo) png_set_read_fn(mPng, &mSource, ReadFromFile);
  }
  PngReader(const std::string& bytes, const TString& name) : mName(name), mSource{nullptr, mName.CStr(), ""} {
    mSource.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
    mSource.size = bytes.size();
    // The caller has checked the signature, so reading starts past it, as png_set_sig_bytes
    // expects.
    mSource.position = kSignatureBytes;
    mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &mSource, OnError, OnWarning);
    if (mPng) mInfo = png_create_info_struct(mPng);
    if (mInfo) png_set_read_fn(mPng, &mSource, ReadFromMemory);
  }
  ~PngReader() {
    if (mPng) png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Read(const TString& paletteName, bool wantIndices, TDecodedImage& image) {
    if (!mInfo) return Fail("the library could not be set up");
    if (!ReadInfo(mPng, mInfo)) return FailInLibrary();
    image.width = static_cast<int32_t>(png_get_image_width(mPng, mInfo));
    image.height = static_cast<int32_t>(png_get_image_height(mPng, mInfo));
    // ImageSide logs its own reason, so a zero side returns without Fail.
    image.side = ImageSide(mName, png_get_image_width(mPng, mInfo), png_get_image_height(mPng, mInfo));
    if (image.side == 0) return false;
    if (png_get_valid(mPng, mInfo, PNG_INFO_PLTE)) {
      if (!ReplacePaletteColours(paletteName)) return FailInLibrary();
      // Taken after the replacement, so the table carries the palette file's colours.
      image.palette = PaletteTable();
    }
    if (!SetTransforms(mPng, mInfo, wantIndices)) return FailInLibrary();
    if (!CheckLayout(wantIndices)) return false;
    // Indices keep the palette colour type, which has no alpha bit, so the palette's alpha entries
    // decide.
    image.hasAlpha = (png_get_color_type(mPng, mInfo) & PNG_COLOR_MASK_ALPHA) ||
                     (wantIndices && Translucent(image.palette.get()));
    return ReadPixels(wantIndices ? kIndexBytes : kRgbaBytes, image);
  }

 private:
  bool Fail(const char* what) {
    LogPrintf("Unable to decode PNG %s: %s", mName.CStr(), what);
    return false;
  }
  bool FailInLibrary() { return Fail(mSource.error); }

  // Colours of a RIFF palette file replace the image's palette colours in
  // order; a missing file or one that is no RIFF palette changes nothing.
  bool ReplacePaletteColours(const TString& paletteName) {
    if (paletteName.IsEmpty()) return true;
    OpenFile file(FileOpen(paletteName, kFileReadBinary));
    std::vector<TRiffPaletteEntry> entries;
    if (!file || !ReadRiffPalette(file.get(), entries)) {
      LogPrintf("Palette %s for %s is missing or no RIFF palette", paletteName.CStr(), mName.CStr());
      // A palette that cannot be read is logged, and the image decodes with its own colours.
      return true;
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(mPng, mInfo, &colours, &count);
    png_color replaced[PNG_MAX_PALETTE_LENGTH];
    // Colours past the file's last entry keep their own: a 16-colour file over a 256-colour
    // palette replaces entries 0 to 15 only.
    for (int i = 0; i < count; i++) replaced[i] = colours[i];
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); i++) {
      replaced[i] = {entries[i].red, entries[i].green, entries[i].blue};
    }
    return SetPalette(mPng, mInfo, replaced, count);
  }

  std::unique_ptr<TPaletteEntry[]> PaletteTable() {
    auto table = std::make_unique<TPaletteEntry[]>(kPaletteEntries);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(mPng, mInfo, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(mPng, mInfo, PNG_INFO_tRNS)) png_get_tRNS(mPng, mInfo, &alphas, &alphaCount, nullptr);
    for (int i = 0; i < kPaletteEntries; i++) {
      // Entries past count stay zero colours; each entry gets the transparency chunk's alpha while
      // one is given, else 255.
      if (i < count) table[i] = {colours[i].blue, colours[i].green, colours[i].red, 0};
      table[i].alpha = i < alphaCount ? alphas[i] : 0xff;
    }
    return table;
  }

  static bool Translucent(const TPaletteEntry* palette) {
    for (int i = 0; palette && i < kPaletteEntries; i++) {
      if (palette[i].alpha < 0xff) return true;
    }
    return false;
  }

  // What reading will give must be what the buffer is made for.
  bool CheckLayout(bool wantIndices) {
    const png_byte colourType = png_get_color_type(mPng, mInfo);
    const png_byte depth = png_get_bit_depth(mPng, mInfo);
    if (wantIndices) {
      // A palette image of 1, 2 or 4 bits fails here, since the transforms ask for no unpacking of
      // indices.
      if (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8) return true;
      return Fail("palette indices asked for, but it is no palette image of 8 bits");
    }
    // An RGB image reaches four channels through the filler byte.
    if (depth == 8 && png_get_channels(mPng, mInfo) == kRgbaBytes) return true;
    return Fail("the library gives no 4-byte pixels for it");
  }

  bool ReadPixels(int32_t pixelBytes, TDecodedImage& image) {
    // The buffer's stride, not libpng's: width 300 gives side 512, so a row is 2048 bytes for 1200
    // bytes of pixels.
    const size_t rowBytes = static_cast<size_t>(image.side) * static_cast<size_t>(pixelBytes);
    if (png_get_rowbytes(mPng, mInfo) > rowBytes) return Fail("its rows are longer than the image");
    image.pixels = AllocateImageBytes(mName, image.side, pixelBytes, image.height);
    if (!image.pixels) return false;
    // Pointers only for the image's rows; the rows below it stay zero.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (size_t row = 0; row < rows.size(); row++) rows[row] = image.pixels.get() + row * rowBytes;
    return ReadRows(mPng, mInfo, rows.data()) || FailInLibrary();
  }

  const TString mName;
  PngSource mSource;
  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
};

}  // namespace

bool DecodePng(const TString& name, const TString& paletteName, bool wantIndices, TDecodedImage& image) {
  // Cleared first, so every failure leaves the caller's image empty.
  image = TDecodedImage();
  OpenFile file(FileOpen(name, kFileReadBinary));
  if (!file) {
    LogPrintf("Unable to open image %s", name.CStr());
    return false;
  }
  // Reading the signature moves the file past it, where ReadFromFile goes on.
  png_byte signature[kSignatureBytes];
  if (FileRead(file.get(), signature, kSignatureBytes) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    LogPrintf("Unable to decode PNG %s: no PNG signature", name.CStr());
    return false;
  }
  // Decoded into a local and moved out only on success, so a partly read image never reaches the
  // caller.
  TDecodedImage decoded;
  if (!PngReader(file.get(), name).Read(paletteName, wantIndices, decoded)) return false;
  image = std::move(decoded);
  return true;
}

bool DecodePngBytes(const std::string& bytes, const TString& name, TDecodedImage& image) {
  image = TDecodedImage();
  if (bytes.size() < kSignatureBytes ||
      png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignatureBytes) != 0) {
    LogPrintf("Unable to decode PNG %s: no PNG signature", name.CStr());
    return false;
  }
  TDecodedImage decoded;
  if (!PngReader(bytes, name).Read("", false, decoded)) return false;
  image = std::move(decoded);
  return true;
}

// Reads IHDR's fields in place: after the 8-byte signature come the 4-byte length, the type at 12,
// the width at 16 and the height at 20.
uint64_t PngPixelCount(const std::string& bytes) {
  constexpr size_t kHeaderEnd = kSignatureBytes + 16;  // length, type, width, height
  if (bytes.size() < kHeaderEnd ||
      png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignatureBytes) != 0 ||
      bytes.compare(kSignatureBytes + 4, 4, "IHDR") != 0) {
    return 0;
  }
  auto bigEndian = [&bytes](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  // The product is taken in 64 bits: a width of 640 and a height of 480 give 307200, and two
  // values near 2^32 cannot overflow.
  return uint64_t{bigEndian(kSignatureBytes + 8)} * bigEndian(kSignatureBytes + 12);
}
