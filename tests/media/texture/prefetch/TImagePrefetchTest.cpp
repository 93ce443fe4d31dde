// Pictures decoded ahead on the prefetch's worker come out as the decoder
// gives them from their files, whether the worker finished them, was busy
// with them or never began them when they were taken.
#include "media/texture/TImagePrefetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/texture/PngDecoder.h"
#include "tests/media/texture/ImageFiles.h"
#include "tests/media/texture/ImageRig.h"

namespace {

class ImagePrefetchTest : public ImageRig {
 protected:
  // A picture of its own per seed, of the side given, as a PNG file.
  std::string StorePicture(int seed, uint32_t side) {
    const std::string name = "sprites/ahead" + std::to_string(seed) + ".png";
    PngPicture picture;
    picture.width = side;
    picture.height = side - 3;
    picture.colourType = PNG_COLOR_TYPE_RGB;
    picture.rows = PictureSamples(side, side - 3, 3);
    for (uint8_t& sample : picture.rows) sample = static_cast<uint8_t>(sample + seed * 17);
    Store(name, PngBytes(picture));
    return name;
  }

  static void ExpectSame(const TDecodedImage& ahead, const std::string& name) {
    TDecodedImage direct;
    ASSERT_TRUE(DecodePng(name.c_str(), "", false, direct));
    ASSERT_EQ(ahead.side, direct.side);
    EXPECT_EQ(ahead.width, direct.width);
    EXPECT_EQ(ahead.height, direct.height);
    EXPECT_EQ(ahead.hasAlpha, direct.hasAlpha);
    const size_t bytes = static_cast<size_t>(direct.side) * static_cast<size_t>(direct.side) * 4;
    EXPECT_EQ(std::memcmp(ahead.pixels.get(), direct.pixels.get(), bytes), 0);
  }

  TImagePrefetch prefetch;
};

// Taken in the order queued, and in the reverse order, so that some are
// taken while the worker decodes them and some before it began them.
TEST_F(ImagePrefetchTest, EveryPictureQueuedIsTakenAsTheDecoderGivesIt) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "taken last first" : "taken first first");
    std::vector<std::string> names;
    for (int seed = 0; seed < 12; ++seed) names.push_back(StorePicture(seed, seed % 3 == 0 ? 256 : 64));
    for (const std::string& name : names) prefetch.Queue(name.c_str());
    if (reversed) std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
      TDecodedImage image;
      ASSERT_TRUE(prefetch.Take(name.c_str(), image)) << name;
      ExpectSame(image, name);
      EXPECT_FALSE(prefetch.Take(name.c_str(), image)) << "taken once only: " << name;
    }
  }
}

// An alpha image that masks several frames is queued once per frame: the
// worker decodes it once, and each load takes it as the decoder gives it,
// whether it came before the worker began it, while it decoded it or after.
TEST_F(ImagePrefetchTest, APictureQueuedSeveralTimesIsTakenOncePerQueuing) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const std::string large = StorePicture(20 + round, 256);
    const std::string shared = StorePicture(40 + round, 64);
    prefetch.Queue(large.c_str());
    for (int use = 0; use < 3; ++use) prefetch.Queue(shared.c_str());
    for (int use = 0; use < 3; ++use) {
      TDecodedImage image;
      ASSERT_TRUE(prefetch.Take(shared.c_str(), image)) << "take " << use;
      ExpectSame(image, shared);
    }
    TDecodedImage image;
    EXPECT_FALSE(prefetch.Take(shared.c_str(), image)) << "a fourth take";
    ASSERT_TRUE(prefetch.Take(large.c_str(), image));
    ExpectSame(image, large);
  }
}

// What the loads never came for goes, the job the worker is busy with
// included; a picture queued after that is decoded afresh.
TEST_F(ImagePrefetchTest, ForgetLetsGoOfEveryPictureNotTaken) {
  const std::string large = StorePicture(60, 256);
  const std::string small = StorePicture(61, 32);
  prefetch.Queue(large.c_str());
  prefetch.Queue(small.c_str());
  prefetch.Queue(small.c_str());
  TDecodedImage image;
  ASSERT_TRUE(prefetch.Take(small.c_str(), image));
  prefetch.Forget();
  EXPECT_FALSE(prefetch.Take(small.c_str(), image)) << "its second use was forgotten";
  EXPECT_FALSE(prefetch.Take(large.c_str(), image));
  prefetch.Queue(large.c_str());
  ASSERT_TRUE(prefetch.Take(large.c_str(), image));
  ExpectSame(image, large);
}

TEST_F(ImagePrefetchTest, WhatWasNeverQueuedIsNotThere) {
  const std::string name = StorePicture(1, 32);
  TDecodedImage image;
  EXPECT_FALSE(prefetch.Take(name.c_str(), image));
  prefetch.Queue("sprites/missing.png");
  EXPECT_FALSE(prefetch.Take("sprites/missing.png", image));
  EXPECT_TRUE(IsEmpty(image));
}

TEST_F(ImagePrefetchTest, APictureThatCannotBeDecodedIsRefusedWithTheDecodersLine) {
  std::string bytes = PngBytes(PngPicture{.width = 64, .height = 64, .colourType = PNG_COLOR_TYPE_GRAY,
                                          .rows = PictureSamples(64, 64, 1)});
  bytes.resize(bytes.size() / 2);
  Store("sprites/cut.png", bytes);
  Store("sprites/text.png", "no picture at all");
  for (const char* name : {"sprites/cut.png", "sprites/text.png"}) {
    SCOPED_TRACE(name);
    prefetch.Queue(name);
    TDecodedImage image;
    EXPECT_FALSE(prefetch.Take(name, image));
    EXPECT_TRUE(IsEmpty(image));
    EXPECT_NE(LogText().find(std::string("Unable to decode PNG ") + name), std::string::npos) << LogText();
  }
}

}  // namespace
