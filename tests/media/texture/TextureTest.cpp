// Textures: the factories' cache keys and flags, blank textures' own keys,
// draws only in 2D drawing state, and copies cut to the image.
#include <gtest/gtest.h>

#include "media/texture/TTexture.h"
#include "platform/asset/TAssetManager.h"
#include "tests/media/texture/TextureRig.h"

namespace {

class TextureTest : public TextureRig {
 protected:
  void SetUp() override {
    TextureRig::SetUp();
    // The panel's 8 x 4 size is what the copy and lock tests below measure against.
    Store("ui/panel.png", PngOf(8, 4, [](int32_t, int32_t) { return 0xFF204060u; }, false));
    Store("ui/mask.png", PngOf(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; }, false));
  }
  // This gives an empty pointer when nothing is kept under the key, which is how the tests check
  // that an entry has gone.
  std::shared_ptr<TAsset> Cached(const char* key) { return platform.assetManager->Find(key); }
};

// The key is the name with '/' separators, then ":a" for alpha, then ":m" for mipmap, then ":tex".
// Flags 3 gives ":a:m", flags 2 gives ":a" alone, and flags 0 gives neither.
TEST_F(TextureTest, NamedTexturesAreCachedByNameAndOptions) {
  std::shared_ptr<TTexture> panel = TTexture::Get("ui\\panel", 3);
  ASSERT_TRUE(panel);
  EXPECT_EQ(Cached("ui/panel:a:m:tex"), panel);
  // A backslash in the name becomes '/' in the key, so both spellings reach the one entry.
  EXPECT_EQ(TTexture::Get("ui/panel", 3), panel) << "either separator, one key";
  const uint8_t flags = panel->GetData()->mFlags;
  EXPECT_TRUE(flags & TTextureData::kAlpha);
  EXPECT_TRUE(flags & TTextureData::kMipmap);

  std::shared_ptr<TTexture> automatic = TTexture::Get("ui/panel", 0);
  EXPECT_NE(automatic, panel);
  EXPECT_EQ(Cached("ui/panel:tex"), automatic);
  EXPECT_TRUE(automatic->GetData()->mFlags & TTextureData::kAutomaticAlpha);
  // Flags 4 makes the same key as flags 0, so the texture already cached is returned, and its
  // automatic-alpha flag is left as it was.
  EXPECT_EQ(TTexture::Get("ui/panel", 4), automatic) << "bit 2 is not in the key: the first texture, unchanged";
  EXPECT_TRUE(automatic->GetData()->mFlags & TTextureData::kAutomaticAlpha);
  std::shared_ptr<TTexture> alpha = TTexture::Get("ui/panel", 2);
  EXPECT_NE(alpha, automatic);
  EXPECT_EQ(Cached("ui/panel:a:tex"), alpha);
  // Flags 5 sets bits 0 and 2 but not bit 1, so the texture it yields has no kAlpha.
  EXPECT_FALSE(TTexture::Get("ui/panel", 4 | 1)->GetData()->mFlags & TTextureData::kAlpha);

  // GetSimple normalises separators the same way and marks its key with ":s".
  std::shared_ptr<TTexture> simple = TTexture::GetSimple("ui\\panel");
  EXPECT_EQ(Cached("ui/panel:s:tex"), simple);
  EXPECT_TRUE(simple->GetData()->mFlags & TTextureData::kSimple);
}

// A masked key joins the colour name and the mask name unchanged, extension and backslashes
// included, then ":m" when the bool is true. Unlike Get, it does not rewrite separators.
TEST_F(TextureTest, MaskedTexturesKeepTheirNamesAsGiven) {
  std::shared_ptr<TTexture> forward = TTexture::GetMasked("ui/panel.png", "ui/mask.png", true);
  ASSERT_TRUE(forward);
  EXPECT_EQ(Cached("ui/panel.png:ui/mask.png:m:tex"), forward);
  EXPECT_TRUE(forward->GetData()->mFlags & TTextureData::kAlpha);
  std::shared_ptr<TTexture> backward = TTexture::GetMasked("ui\\panel.png", "ui\\mask.png", false);
  ASSERT_TRUE(backward);
  EXPECT_NE(backward, forward) << "two spellings, two entries";
  EXPECT_EQ(Cached("ui\\panel.png:ui\\mask.png:tex"), backward);
}

// A screen that closes lets go of its pictures before the screens after it
// (a fade, a dialog) ask for those they show too: a texture nobody holds
// lasts a few frames from the last time it was asked for, then goes, and a
// changed file is then loaded afresh.
TEST_F(TextureTest, ATextureLetGoOfLastsAFewFramesFromItsLastRequest) {
  // A weak_ptr keeps the test from holding the texture, so only the asset manager's kept list
  // keeps it alive. One call short of kKeptFrames leaves it alive, a new request restarts the
  // count, and the kKeptFrames-th call after that request drops it and its cache entry.
  std::weak_ptr<TTexture> panel = TTexture::Get("ui/panel", 0);
  ASSERT_FALSE(panel.expired());
  for (int frame = 1; frame < TAssetManager::kKeptFrames; ++frame) platform.assetManager->LetGoOfKept();
  EXPECT_EQ(TTexture::Get("ui/panel", 0), panel.lock()) << "found, not loaded again, and kept anew";
  for (int frame = 1; frame < TAssetManager::kKeptFrames; ++frame) platform.assetManager->LetGoOfKept();
  EXPECT_FALSE(panel.expired());
  platform.assetManager->LetGoOfKept();
  EXPECT_TRUE(panel.expired());
  EXPECT_FALSE(Cached("ui/panel:tex"));

  // The old entry is gone, so this request decodes the rewritten 16-wide file instead of returning
  // the 8-wide texture.
  Store("ui/panel.png", PngOf(16, 4, [](int32_t, int32_t) { return 0xFF204060u; }, false));
  std::shared_ptr<TTexture> changed = TTexture::Get("ui/panel", 0);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->GetWidth(), 16) << "the changed file";
}

// A texture the caller still holds stays cached through any number of frames. One known only
// through a weak_ptr expires after kKeptFrames calls. LetGoOfAllKept drops every kept texture at
// once but leaves held ones in place.
TEST_F(TextureTest, ATextureHeldLivesOnAndTheDisplaysEndLetsGoOfEveryTextureKept) {
  std::shared_ptr<TTexture> held = TTexture::Get("ui/panel", 0);
  std::weak_ptr<TTexture> kept = TTexture::Get("ui/panel", 2);
  for (int frame = 0; frame < TAssetManager::kKeptFrames; ++frame) platform.assetManager->LetGoOfKept();
  EXPECT_EQ(Cached("ui/panel:tex"), held);
  EXPECT_TRUE(kept.expired());
  kept = TTexture::Get("ui/panel", 2);
  platform.assetManager->LetGoOfAllKept();
  EXPECT_TRUE(kept.expired());
  EXPECT_EQ(Cached("ui/panel:tex"), held);
}

// A missing file yields a null pointer and leaves no cache entry behind.
TEST_F(TextureTest, AFailedLoadGivesNothingAndItsEntryExpires) {
  EXPECT_FALSE(TTexture::Get("ui/none", 0));
  EXPECT_FALSE(Cached("ui/none:tex")) << "nothing is kept of it";
}

// CreateBlank never shares a texture. Its key is the object's address in hex plus ":tex:r", so
// each blank has its own entry. Dropping the last pointer to one blank removes exactly that entry,
// so the count falls by one and the other blank stays.
TEST_F(TextureTest, BlankTexturesAreEachTheirOwnAndTakeOnlyTheirKeyAlong) {
  std::shared_ptr<TTexture> first = TTexture::CreateBlank(16, 8, true);
  std::shared_ptr<TTexture> second = TTexture::CreateBlank(16, 8, true);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->GetData()->mFlags & TTextureData::kAlpha);
  const TString firstKey = TString::Format("%jx:tex:r", static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(first.get())));
  const TString secondKey =
      TString::Format("%jx:tex:r", static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(second.get())));
  EXPECT_EQ(Cached(firstKey.CStr()), first);
  const int count = platform.assetManager->GetCount();
  first.reset();
  EXPECT_EQ(platform.assetManager->GetCount(), count - 1);
  EXPECT_EQ(Cached(secondKey.CStr()), second);

  std::shared_ptr<TTexture> target = TTexture::CreateRenderTarget(32, 16);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->GetData()->mFlags & TTextureData::kRenderTarget);
  EXPECT_TRUE(target->GetData()->mFlags & TTextureData::kSimple);
  // A width of 0 yields no texture at all.
  EXPECT_FALSE(TTexture::CreateBlank(0, 8, false)) << "a size no surface has";
}

// After End2d the frame is no longer in 2D drawing state, so all five draw calls leave every
// back-buffer pixel at the cleared colour. The scaled draw in a proper frame doubles the panel to
// 16 x 8 about (100, 100), covering x 92 to 107 and y 96 to 103. So (93, 97) is painted and (91,
// 97) is not.
TEST_F(TextureTest, DrawsHappenOnlyBetweenBegin2dAndEnd2d) {
  std::shared_ptr<TTexture> panel = TTexture::Get("ui/panel", 0);
  BeginFrame();
  platform.End2d();
  panel->DrawAt(100, 100, 1, 1, 0, 0);
  const TVec2 position(100, 100);
  panel->Draw(&position, 1, 1, 1, 0, nullptr, nullptr, 0, nullptr);
  panel->DrawScaled(&position, 1, 1, 0, nullptr, 0);
  panel->DrawClipped(100, 100, 1, 1, nullptr);
  panel->Blit(100, 100, nullptr, nullptr);
  display->EndDraw(false);
  EXPECT_EQ(CountNot(Back(), 0xFF000000u), 0);
  BeginFrame();
  panel->DrawScaled(&position, 1, 2, 0, nullptr, 0);
  EndFrame();
  EXPECT_EQ(ColourAt(Back(), 93, 97), 0xFF204060u) << "scaled twice about its middle";
  EXPECT_EQ(ColourAt(Back(), 91, 97), 0xFF000000u);
}

// A texture built directly has no data. With no display handler and 2D state forced on, drawing
// and palette calls do nothing, Lock fails and both sizes read 0. Get also returns null with no
// display handler. IsKindOf matches both the texture's own class id and TAsset's.
TEST_F(TextureTest, ATextureWithoutDataDoesNothing) {
  platform.displayHandler = nullptr;
  auto bare = std::make_shared<TTexture>();
  EXPECT_FALSE(bare->GetData());
  platform.in2d = true;
  bare->DrawAt(1, 1, 1, 1, 0, 0);
  bare->ActivatePalette("x");
  EXPECT_FALSE(bare->Lock(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(bare->GetWidth(), 0);
  EXPECT_EQ(bare->GetSurfaceSize(), (std::pair<int32_t, int32_t>{0, 0}));
  platform.in2d = false;
  EXPECT_FALSE(TTexture::Get("ui/panel", 0));
  EXPECT_TRUE(bare->IsKindOf(TTexture::ClassId()));
  EXPECT_TRUE(bare->IsKindOf(TAsset::ClassId()));
}

// 2D state is switched on by hand because Blit draws only inside it. The oversized source
// rectangle is cut to the 8 x 4 image, so the copy placed at (2, 3) fills x 2 to 9 and y 3 to 6.
// Column 10 and row 7 keep the blank canvas colour.
TEST_F(TextureTest, ACopyOfMoreThanTheImageCopiesTheWholeImage) {
  std::shared_ptr<TTexture> panel = TTexture::Get("ui/panel", 0);
  std::shared_ptr<TTexture> canvas = TTexture::CreateBlank(16, 16, false);
  platform.in2d = true;
  const TRect beyond(-5, -5, 10000, 10000);
  panel->Blit(2, 3, &beyond, canvas);
  platform.in2d = false;
  EXPECT_EQ(ColourAt(SurfaceOf(canvas), 2, 3), 0xFF204060u);
  EXPECT_EQ(ColourAt(SurfaceOf(canvas), 9, 6), 0xFF204060u);
  EXPECT_EQ(ColourAt(SurfaceOf(canvas), 10, 6), 0xFF000000u) << "nothing beyond the image's 8 x 4";
  EXPECT_EQ(ColourAt(SurfaceOf(canvas), 9, 7), 0xFF000000u);
}

// The pitch is in bytes, not pixels: 8 pixels of 4 bytes each gives 32. Unlock must follow a
// successful Lock.
TEST_F(TextureTest, LockGivesThePitchInBytes) {
  std::shared_ptr<TTexture> panel = TTexture::Get("ui/panel", 0);
  int32_t width = 0, height = 0, pitch = 0;
  void* pixels = nullptr;
  ASSERT_TRUE(panel->Lock(&pixels, &width, &height, &pitch));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(pitch, 32);
  EXPECT_EQ(static_cast<uint32_t*>(pixels)[0], 0xFF204060u);
  panel->Unlock();
}

}  // namespace
