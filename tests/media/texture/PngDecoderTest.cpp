/*
 * Exercises DecodePng and PngPixelCount through the ImageRig fixture. Each test builds PNG bytes
 * from a PngPicture description with PngBytes and stores them under a name. It then decodes by
 * that name and compares the pixels (read as blue, green, red, alpha), the alpha flag, the palette
 * table and the log text. DecodePng is called with the name, a palette file name ("" for none),
 * whether palette indices are wanted, and the image to fill, and it returns false on failure.
 * Cases that share a file name overwrite the stored bytes, so each decode sees only the latest
 * picture.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "media/texture/PngDecoder.h"
#include "tests/media/texture/ImageFiles.h"
#include "tests/media/texture/ImageRig.h"
#include "tests/support/PackWriter.h"

namespace {

using PngDecoderTest = ImageRig;

// Collects row 0 of a decoded image, left to right, one Bgra for each of image.width pixels, so a
// whole row can be compared with a table in one expectation.
std::vector<Bgra> FirstRow(const TDecodedImage& image) {
  std::vector<Bgra> row;
  for (int32_t x = 0; x < image.width; x++) row.push_back(PixelAt(image, x, 0));
  return row;
}

// png_color is red, green, blue, so in the decoded blue-first order entry 0 reads {3, 2, 1}, entry
// 1 {6, 5, 4} and entry 2 {9, 8, 7}.
const std::vector<png_color> kPalette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

// Samples are given in the file's own layout and must come out blue first with alpha, e.g. rgb
// {10, 20, 30} becomes {30, 20, 10, 255}, with 255 wherever the file has no alpha.
TEST_F(PngDecoderTest, EveryKindOfPixelBecomesBlueGreenRedAlpha) {
  // png_color_16 holds index, red, green, blue, gray: this key makes red 10, green 20, blue 30
  // transparent, so the first rgb pixel gets alpha 0.
  const png_color_16 rgbKey{0, 10, 20, 30, 0};
  // Only the grey field is set: samples of grey 7 become transparent, and 200 stays opaque.
  const png_color_16 greyKey{0, 0, 0, 0, 7};
  struct Case {
    const char* what;
    PngPicture picture;
    std::vector<Bgra> expected;
    bool hasAlpha;
  };
  // Traces: 16-bit red 0x1234 keeps 0x12, and alpha 0x00ff keeps 0. 2-bit 0x1b splits into 0, 1,
  // 2, 3, scaled by 85 to 0, 85, 170, 255. 4-bit 0x20 gives indices 2 then 0. paletteAlphas {0}
  // makes entry 0 transparent and leaves the later entries opaque.
  const Case cases[] = {
      {"rgba",
       {.width = 2, .rows = {10, 20, 30, 40, 50, 60, 70, 80}},
       {{30, 20, 10, 40}, {70, 60, 50, 80}},
       true},
      {"rgb",
       {.width = 2, .colourType = PNG_COLOR_TYPE_RGB, .rows = {10, 20, 30, 40, 50, 60}},
       {{30, 20, 10, 255}, {60, 50, 40, 255}},
       false},
      {"grey",
       {.width = 2, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {7, 200}},
       {{7, 7, 7, 255}, {200, 200, 200, 255}},
       false},
      {"grey with alpha",
       {.width = 2, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {7, 100, 200, 0}},
       {{7, 7, 7, 100}, {200, 200, 200, 0}},
       true},
      {"16-bit rgba keeps the high bytes",
       {.width = 2,
        .bitDepth = 16,
        .rows = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0xff, 0xff, 0, 0, 0x80, 0, 0, 0xff}},
       {{0x9a, 0x56, 0x12, 0xde}, {0x80, 0, 0xff, 0}},
       true},
      {"2-bit grey",
       {.width = 4, .colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2, .rows = {0x1b}},
       {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}},
       false},
      {"palette",
       {.width = 2, .colourType = PNG_COLOR_TYPE_PALETTE, .rows = {1, 0}, .palette = kPalette},
       {{6, 5, 4, 255}, {3, 2, 1, 255}},
       false},
      {"4-bit palette",
       {.width = 2, .colourType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4, .rows = {0x20}, .palette = kPalette},
       {{9, 8, 7, 255}, {3, 2, 1, 255}},
       false},
      {"palette with a transparent entry",
       {.width = 2,
        .colourType = PNG_COLOR_TYPE_PALETTE,
        .rows = {0, 1},
        .palette = kPalette,
        .paletteAlphas = {0}},
       {{3, 2, 1, 0}, {6, 5, 4, 255}},
       true},
      {"rgb with a transparent colour",
       {.width = 2,
        .colourType = PNG_COLOR_TYPE_RGB,
        .rows = {10, 20, 30, 40, 50, 60},
        .transparentColour = &rgbKey},
       {{30, 20, 10, 0}, {60, 50, 40, 255}},
       true},
      {"grey with a transparent grey",
       {.width = 2, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {7, 200}, .transparentColour = &greyKey},
       {{7, 7, 7, 0}, {200, 200, 200, 255}},
       true},
      {"interlaced",
       {.width = 8, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {0, 1, 2, 3, 4, 5, 6, 7}, .interlaced = true},
       {{0, 0, 0, 255},
        {1, 1, 1, 255},
        {2, 2, 2, 255},
        {3, 3, 3, 255},
        {4, 4, 4, 255},
        {5, 5, 5, 255},
        {6, 6, 6, 255},
        {7, 7, 7, 255}},
       false},
  };
  for (const Case& c : cases) {
    Store("kind.png", PngBytes(c.picture));
    TDecodedImage image;
    // An empty palette file name and false ask for colour pixels, not indices.
    ASSERT_TRUE(DecodePng("kind.png", "", false, image)) << c.what << "\n" << LogText();
    EXPECT_EQ(FirstRow(image), c.expected) << c.what;
    EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.what;
    // Even in colour mode a palette image hands back its table, and no other kind of image does.
    EXPECT_EQ(image.palette != nullptr, c.picture.colourType == PNG_COLOR_TYPE_PALETTE) << c.what;
  }
}

// A grey sample of 128 under different file gammas. A gamma of 1.0 lifts it to 255 * (128 /
// 255)^(1 / 2.2), about 186. A gamma of 0 or of 1/2.2 leaves it at 128.
TEST_F(PngDecoderTest, AFileGammaIsCorrectedForTheScreen) {
  struct Case {
    double gamma;
    uint8_t expected;
  };
  for (const Case& c : {Case{0, 128}, Case{1 / 2.2, 128}, Case{1.0, 186}}) {
    PngPicture picture{.colourType = PNG_COLOR_TYPE_GRAY, .rows = {128}, .gamma = c.gamma};
    Store("gamma.png", PngBytes(picture));
    TDecodedImage image;
    ASSERT_TRUE(DecodePng("gamma.png", "", false, image));
    // Channel 0 is blue, and the tolerance of 1 absorbs rounding in the gamma curve.
    EXPECT_NEAR(PixelAt(image, 0, 0)[0], c.expected, 1) << "file gamma " << c.gamma;
  }
}

// A 3 x 2 palette picture with rows 0, 1, 2 and 2, 1, 0 and a transparent entry 0, shared by the
// index tests.
PngPicture PalettePicture() {
  return {.width = 3,
          .height = 2,
          .colourType = PNG_COLOR_TYPE_PALETTE,
          .rows = {0, 1, 2, 2, 1, 0},
          .palette = kPalette,
          .paletteAlphas = {0}};
}

// With indices wanted, the pixels are one byte per index in a square of side 4, the power of two
// covering 3 x 2. Rows sit at a stride of 4 and the padding is zero.
TEST_F(PngDecoderTest, IndicesComeWithTheFullPaletteTable) {
  Store("indexed.png", PngBytes(PalettePicture()));
  TDecodedImage image;
  ASSERT_TRUE(DecodePng("indexed.png", "", true, image));
  EXPECT_EQ(image.side, 4);
  // 16 bytes is side * side, the whole index buffer.
  const std::vector<uint8_t> indices(image.pixels.get(), image.pixels.get() + 16);
  EXPECT_EQ(indices, (std::vector<uint8_t>{0, 1, 2, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(image.hasAlpha);
  ASSERT_TRUE(image.palette);
  const TPaletteEntry& transparent = image.palette[0];
  EXPECT_EQ(std::vector<int>({transparent.blue, transparent.green, transparent.red, transparent.alpha}),
            std::vector<int>({3, 2, 1, 0}));
  EXPECT_EQ(image.palette[2].blue, 9);
  EXPECT_EQ(image.palette[2].alpha, 255);
  // The table is filled out to kPaletteEntries, and every entry past the image's three is opaque
  // black.
  for (int i = 3; i < kPaletteEntries; i++) {
    const TPaletteEntry& past = image.palette[i];
    ASSERT_EQ(past.blue | past.green | past.red, 0) << i;
    ASSERT_EQ(past.alpha, 255) << i;
  }
}

// All entries given alpha 255 leave hasAlpha false, so the flag follows the alpha values, not the
// mere presence of palette alphas.
TEST_F(PngDecoderTest, IndicesOfAnOpaquePaletteHaveNoAlpha) {
  PngPicture picture = PalettePicture();
  picture.paletteAlphas = {255, 255};
  Store("opaque.png", PngBytes(picture));
  TDecodedImage image;
  ASSERT_TRUE(DecodePng("opaque.png", "", true, image));
  EXPECT_FALSE(image.hasAlpha);
}

// Only 8-bit palette images give indices, and both a 4-bit palette and an RGB image are refused
// with the image left empty.
TEST_F(PngDecoderTest, IndicesOfAnyOtherImageAreRefused) {
  PngPicture fourBits = PalettePicture();
  fourBits.bitDepth = 4;
  // Three 4-bit indices take two bytes per row: 0x01, 0x20 is 0, 1, 2 plus padding, and 0x21, 0x00
  // is 2, 1, 0.
  fourBits.rows = {0x01, 0x20, 0x21, 0x00};
  const PngPicture rgb{.colourType = PNG_COLOR_TYPE_RGB, .rows = {1, 2, 3}};
  for (const PngPicture& picture : {fourBits, rgb}) {
    Store("refused.png", PngBytes(picture));
    TDecodedImage image;
    EXPECT_FALSE(DecodePng("refused.png", "", true, image));
    EXPECT_TRUE(IsEmpty(image));
  }
  // Checked once after both refusals, so at least one of them must log it.
  EXPECT_NE(LogText().find("no palette image of 8 bits"), std::string::npos);
}

// A RIFF palette file's colours replace table entries from 0 in order, as blue first ({100, 101,
// 102} reads {102, 101, 100}). Each entry keeps the image's alpha, and no entry past the image's
// three is replaced. A chunk size under 8, a non-RIFF file or no file leaves the table as decoded.
TEST_F(PngDecoderTest, ARiffPaletteReplacesThePaletteColoursInOrder) {
  struct Case {
    const char* what;
    std::string paletteFile;     // "" stores none
    std::vector<Bgra> expected;  // the first four table entries
  };
  const Case cases[] = {
      {"fewer colours",
       RiffPaletteBytes({{100, 101, 102}, {110, 111, 112}}),
       {{102, 101, 100, 0}, {112, 111, 110, 255}, {9, 8, 7, 255}, {0, 0, 0, 255}}},
      {"more colours than the image has",
       RiffPaletteBytes({{100, 101, 102}, {110, 111, 112}, {120, 121, 122}, {130, 131, 132}}),
       {{102, 101, 100, 0}, {112, 111, 110, 255}, {122, 121, 120, 255}, {0, 0, 0, 255}}},
      {"chunk size below 8",
       RiffPaletteBytes({{100, 101, 102}}, 4),
       {{3, 2, 1, 0}, {6, 5, 4, 255}, {9, 8, 7, 255}, {0, 0, 0, 255}}},
      {"no RIFF file", "PAL", {{3, 2, 1, 0}, {6, 5, 4, 255}, {9, 8, 7, 255}, {0, 0, 0, 255}}},
      {"no file at all", "", {{3, 2, 1, 0}, {6, 5, 4, 255}, {9, 8, 7, 255}, {0, 0, 0, 255}}},
  };
  Store("indexed.png", PngBytes(PalettePicture()));
  for (const Case& c : cases) {
    // Removed first so a file stored for the previous case cannot serve this one.
    Remove("pal/night.pal");
    if (!c.paletteFile.empty()) Store("pal/night.pal", c.paletteFile);
    // Both modes must end with the same table.
    for (bool wantIndices : {true, false}) {
      TDecodedImage image;
      ASSERT_TRUE(DecodePng("indexed.png", "pal/night.pal", wantIndices, image)) << c.what;
      std::vector<Bgra> table;
      for (int i = 0; i < 4; i++) {
        table.push_back(
            {image.palette[i].blue, image.palette[i].green, image.palette[i].red, image.palette[i].alpha});
      }
      EXPECT_EQ(table, c.expected) << c.what;
      if (!wantIndices) {
        // In colour mode the first row holds indices 0, 1, 2, so it shows the first three table
        // entries.
        EXPECT_EQ(FirstRow(image), std::vector<Bgra>(c.expected.begin(), c.expected.begin() + 3)) << c.what;
      }
    }
  }
}

// The bytes of a 1 x 1 PNG whose header claims another size, with its
// checksum made right again.
std::string PngClaiming(uint32_t width, uint32_t height) {
  // Bytes 12 to 15 hold the header chunk's type, 16 to 19 its width and 20 to 23 its height.
  std::string bytes = PngBytes({.rows = {1, 2, 3, 4}});
  const size_t typeAt = 12;  // after the signature and the header's length
  for (int i = 0; i < 4; i++) {
    // Big-endian: i = 0 shifts by 24 to write the most significant byte first.
    bytes[typeAt + 4 + i] = static_cast<char>(width >> (24 - 8 * i));
    bytes[typeAt + 8 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The checksum covers the 4-byte type plus the 13 header data bytes, and it is stored right
  // after them at byte 29.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + typeAt), 17);
  for (int i = 0; i < 4; i++) bytes[typeAt + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return bytes;
}

// Each broken case is stored as broken.png, and decoding must fail with exactly the given log
// line; std::nullopt stores no file.
TEST_F(PngDecoderTest, BrokenFilesFailWithALogLineAndNothingAllocated) {
  const std::string good = PngBytes({.width = 64, .height = 64, .rows = PictureSamples(64, 64, 4)});
  std::string badChecksum = good;
  // Byte 20 is the first byte of the height, inside the header, so the header checksum no longer
  // matches.
  badChecksum[20] ^= 1;
  // The last 12 bytes are the end chunk, which has a length, a type and a checksum but no data.
  const size_t endChunk = good.size() - 12;
  ExpectRefused(
      "broken.png",
      {
          {"missing", std::nullopt, "Unable to open image broken.png"},
          {"not a PNG", "GIF89a and more", "Unable to decode PNG broken.png: no PNG signature"},
          {"cut in its image data", good.substr(0, good.size() / 2),
           "Unable to decode PNG broken.png: Read Error"},
          {"cut before its end chunk", good.substr(0, endChunk),
           "Unable to decode PNG broken.png: Read Error"},
          {"a bad header checksum", badChecksum, "Unable to decode PNG broken.png: IHDR: CRC error"},
          {"claiming 100000 x 100000", PngClaiming(100000, 100000),
           "Image broken.png is too large (100000 x 100000, at most 8192 on a side)"},
      },
      [](const TString& name, TDecodedImage& image) { return DecodePng(name, "", false, image); });
}

// Read from the header alone: a file cut after it still has its size, and
// the sides multiply beyond 32 bits.
TEST_F(PngDecoderTest, ThePixelCountComesFromTheHeaderWithoutDecoding) {
  // A valid PNG is 8 signature bytes, a 4-byte length, a 4-byte type, then width and height. So 24
  // bytes is just enough, and 23 cuts the height short.
  const std::string good = PngBytes({.width = 64, .height = 32, .rows = PictureSamples(64, 32, 4)});
  std::string notHeader = good;
  // Byte 12 starts the first chunk's type, so the first chunk is no longer the header, and the
  // count is 0.
  notHeader[12] = 'X';
  const struct {
    const char* what;
    std::string bytes;
    uint64_t pixels;
  } cases[] = {
      {"a whole file", good, 64 * 32},
      {"cut after its header's sides", good.substr(0, 24), 64 * 32},
      {"claiming 100000 x 100000", PngClaiming(100000, 100000), uint64_t{100000} * 100000},
      {"cut inside its header's sides", good.substr(0, 23), 0},
      {"another chunk first", notHeader, 0},
      {"not a PNG", "GIF89a and more than twenty-four bytes", 0},
      {"nothing", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PngPixelCount(c.bytes), c.pixels) << c.what;
}

// The PNG is put only inside the pack file images.vqp, and DecodePng must find it by its path
// within the pack.
TEST_F(PngDecoderTest, PackedFilesDecodeLikeLooseOnes) {
  const std::string bytes = PngBytes({.width = 2, .rows = {10, 20, 30, 40, 50, 60, 70, 80}});
  Store("images.vqp", PackWriter().Add("images/packed.png", bytes).Bytes());
  TDecodedImage image;
  ASSERT_TRUE(DecodePng("images/packed.png", "", false, image)) << LogText();
  EXPECT_EQ(FirstRow(image), (std::vector<Bgra>{{30, 20, 10, 40}, {70, 60, 50, 80}}));
}

}  // namespace
