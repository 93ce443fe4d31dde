/*
 * Implements a texture asset that forwards drawing, locking and palette calls to the TTextureData
 * it owns, together with static factories that cache textures in the asset manager. Named
 * factories build a key from the name and options. GetNamed then either returns the live texture
 * under that key, or creates one, registers it, sets its load flags through a lambda and loads the
 * file. Unnamed factories register under a key built from the object's address. The decode-ahead
 * functions queue PNG files on the image prefetch unless the matching key already holds a texture.
 */
#include "media/texture/TTexture.h"

#include <algorithm>
#include <cstdint>

#include "media/display/TDisplayHandler.h"
#include "media/texture/TImagePrefetch.h"
#include "platform/file/FileIndex.h"
#include "platform/TPlatform.h"
#include "platform/asset/TAssetManager.h"

namespace {

// Null when there is no platform instance; every caller checks the result, so caching is skipped
// rather than failing.
TAssetManager* Assets() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? platform->GetAssetManager() : nullptr;
}

// Null without a platform or display handler, which leaves the texture without data, so the
// factories return null and the draws do nothing.
std::unique_ptr<TTextureData> DataFromDisplay() {
  TPlatform* platform = TPlatform::Instance();
  TDisplayHandler* display = platform ? platform->GetDisplayHandler() : nullptr;
  return display ? display->CreateTextureData() : nullptr;
}

// Turns every backslash into a forward slash, so "ui\\bg" and "ui/bg" share one cache key.
TString NormalisedName(const TString& name) {
  TString normalised = name;
  normalised.Replace("\\", "/", TFindFlags::All);
  return normalised;
}

// Sets the bit when on and clears it when off, leaving the other bits; e.g. flags 0b0110 with flag
// 0b0010 and on false gives 0b0100.
void SetFlag(uint8_t& flags, uint8_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

// The address of a function-local static is unique to this function, so it serves as the identity
// IsKindOf compares; the stored value is never read.
TClassId TTexture::ClassId() {
  static const char id = 0;
  return &id;
}

TTexture::TTexture() : mData(DataFromDisplay()) {}

TTexture::TTexture(std::unique_ptr<TTextureData> data) : mData(std::move(data)) {}

// A blank texture's key is its own; a named one's is left to expire, since
// a newer texture may have taken it.
TTexture::~TTexture() {
  if (mData && mData->mImageName.IsEmpty()) {
    if (TAssetManager* assets = Assets()) assets->Remove(UnnamedKey());
  }
}

bool TTexture::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

void TTexture::Release() {
  if (mData) mData->Release();
}

void TTexture::Restore() {
  if (mData) mData->Restore();
}

bool TTexture::CanDraw() const {
  TPlatform* platform = TPlatform::Instance();
  return mData && platform && platform->IsIn2d();
}

void TTexture::Draw(const TVec2* position, float alpha, float scaleX, float scaleY, float rotation,
                    const TVec2* centre, const TColor* colour, int32_t flip, const TRect* source) {
  if (!CanDraw()) return;
  mData->Draw(position, alpha, scaleX, scaleY, rotation, centre, colour ? colour : &kWhite, flip, nullptr, source);
}

void TTexture::DrawScaled(const TVec2* position, float alpha, float scale, float rotation, const TVec2* centre,
                          int32_t flip) {
  if (!CanDraw()) return;
  mData->Draw(position, alpha, scale, scale, rotation, centre, &kWhite, flip, nullptr, nullptr);
}

void TTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, int32_t flip) {
  if (!CanDraw()) return;
  const TVec2 position(x, y);
  mData->Draw(&position, alpha, scale, scale, rotation, nullptr, &kWhite, flip, nullptr, nullptr);
}

void TTexture::DrawClipped(float x, float y, float alpha, float scale, const TRect* clip) {
  if (CanDraw()) mData->DrawClipped(x, y, alpha, scale, clip);
}

void TTexture::Blit(int32_t x, int32_t y, const TRect* source, const std::shared_ptr<TTexture>& destination) {
  if (!CanDraw()) return;
  if (!source) {
    mData->Blit(x, y, nullptr, destination);
    return;
  }
  // Only the rectangle is cut to the image, not the destination; e.g. a source of left -5, top 10,
  // right 300, bottom 40 on a 256 by 256 image becomes 0, 10, 256, 40, still copied to (x, y).
  TRect clamped = *source;
  clamped.left = std::max(clamped.left, 0);
  clamped.top = std::max(clamped.top, 0);
  clamped.right = std::min(clamped.right, GetWidth());
  clamped.bottom = std::min(clamped.bottom, GetHeight());
  mData->Blit(x, y, &clamped, destination);
}

int32_t TTexture::GetWidth() const { return mData ? mData->mWidth : 0; }

int32_t TTexture::GetHeight() const { return mData ? mData->mHeight : 0; }

void TTexture::ActivatePalette(const TString& name) {
  if (mData) mData->ActivatePalette(name);
}

bool TTexture::Lock(void** pixels, int32_t* width, int32_t* height, int32_t* pitch) {
  return mData && mData->Lock(pixels, width, height, pitch);
}

void TTexture::Unlock() {
  if (mData) mData->Unlock();
}

std::pair<int32_t, int32_t> TTexture::GetSurfaceSize() const {
  return mData ? mData->GetSurfaceSize() : std::pair<int32_t, int32_t>{0, 0};
}

// The object's address in hexadecimal plus a fixed suffix, so each live unnamed texture has a
// distinct key that the destructor can rebuild to remove its entry.
TString TTexture::UnnamedKey() const {
  return TString::Format("%jx:tex:r", static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(this)));
}

// The live texture of the key, else a new one registered under it and
// loaded; either is kept for a few frames from now.
template <class SetFlags>
std::shared_ptr<TTexture> TTexture::GetNamed(const TString& key, const TString& name, const char* mask,
                                             SetFlags setFlags) {
  TAssetManager* assets = Assets();
  if (assets) {
    // On a hit the caller's flag lambda is not run, so the options of the first request stay in
    // force for the key.
    if (std::shared_ptr<TTexture> found = assets->FindAs<TTexture>(key)) {
      assets->KeepForAFewFrames(found);
      return found;
    }
  }
  auto texture = std::make_shared<TTexture>();
  if (assets) assets->Register(key, texture);
  TTextureData* data = texture->GetData();
  if (!data) return nullptr;
  // The caller's lambda runs after the data exists and before the file is loaded, so each factory
  // only has to choose flags.
  setFlags(data->mFlags);
  if (!data->Load(name.CStr(), mask)) return nullptr;
  if (assets) assets->KeepForAFewFrames(texture);
  return texture;
}

template <class SetFlags>
std::shared_ptr<TTexture> TTexture::CreateUnnamed(int32_t width, int32_t height, SetFlags setFlags) {
  auto texture = std::make_shared<TTexture>();
  // Registering under the address-based key lets the destructor remove the entry, since these
  // textures have no image name.
  if (TAssetManager* assets = Assets()) assets->Register(texture->UnnamedKey(), texture);
  TTextureData* data = texture->GetData();
  if (!data) return nullptr;
  setFlags(data->mFlags);
  if (!data->CreateSurface(width, height)) return nullptr;
  return texture;
}

std::shared_ptr<TTexture> TTexture::Get(const TString& name, int32_t bits) {
  TString key = NormalisedName(name);
  // Only the alpha and mipmap bits go into the key; e.g. "ui\\bg" with bits 3 gives
  // "ui/bg:a:m:tex", and with bits 0 gives "ui/bg:tex".
  if (bits & kAlphaBit) key += ":a";
  if (bits & kMipmapBit) key += ":m";
  key += ":tex";
  return GetNamed(key, name, nullptr, [bits](uint8_t& flags) {
    // When both alpha bits are given, the alpha bit wins: bits 6 sets kAlpha. Automatic alpha is
    // chosen only when neither bit is set.
    if (bits & kAlphaBit) {
      flags |= TTextureData::kAlpha;
    } else if (bits & kNoAlphaBit) {
      flags &= ~TTextureData::kAlpha;
    } else {
      flags |= TTextureData::kAutomaticAlpha;
    }
    SetFlag(flags, TTextureData::kMipmap, (bits & kMipmapBit) != 0);
  });
}

std::shared_ptr<TTexture> TTexture::GetMasked(const TString& name, const TString& maskName, bool mipmap) {
  // Unlike in Get, the names are not normalised; e.g. "a" with mask "b" and mipmap gives
  // "a:b:m:tex".
  TString key = name + ":" + maskName;
  if (mipmap) key += ":m";
  key += ":tex";
  return GetNamed(key, name, maskName.CStr(), [mipmap](uint8_t& flags) {
    flags |= TTextureData::kAlpha;
    SetFlag(flags, TTextureData::kMipmap, mipmap);
  });
}

// The files are found as the load finds them: the name as given, else with
// ".png" (an image) or ".jpg" first (a mask); only PNG files are decoded
// ahead.
namespace {

// The test looks for ".png" anywhere in the name, not only at its end, and the file must exist
// before the prefetch is asked.
void QueuePng(const TString& file) {
  if (file.Find(".png") >= 0 && FileExists(file)) TImagePrefetch::Instance().Queue(file);
}

// The name as given wins when it exists; otherwise ".png" is appended unchecked, and QueuePng
// tests that the result exists.
TString ImageFile(const TString& name) { return FileExists(name) ? name : name + ".png"; }

}  // namespace

void TTexture::DecodeMaskedAhead(const TString& name, const TString& maskName) {
  TAssetManager* assets = Assets();
  if (assets && assets->FindAs<TTexture>(name + ":" + maskName + ":tex")) return;
  QueuePng(ImageFile(name));
  // A mask that exists as given or with ".jpg" is passed as given, so QueuePng skips it unless its
  // name holds ".png"; otherwise the ".png" name is tried.
  QueuePng(FileExists(maskName) || FileExists(maskName + ".jpg") ? maskName : maskName + ".png");
}

void TTexture::DecodeAhead(const TString& name) {
  TAssetManager* assets = Assets();
  // The key matches Get with no bits, so a texture cached with alpha or mipmap options does not
  // stop the decode.
  if (assets && assets->FindAs<TTexture>(NormalisedName(name) + ":tex")) return;
  QueuePng(ImageFile(name));
}

void TTexture::ForgetDecodedAhead() { TImagePrefetch::Instance().Forget(); }

std::shared_ptr<TTexture> TTexture::GetSimple(const TString& name) {
  // The ":s" part keeps simple textures apart from Get's entries for the same name.
  return GetNamed(NormalisedName(name) + ":s:tex", name, nullptr,
                  [](uint8_t& flags) { flags |= TTextureData::kSimple | TTextureData::kAutomaticAlpha; });
}

std::shared_ptr<TTexture> TTexture::CreateBlank(int32_t width, int32_t height, bool alpha) {
  return CreateUnnamed(width, height, [alpha](uint8_t& flags) { SetFlag(flags, TTextureData::kAlpha, alpha); });
}

std::shared_ptr<TTexture> TTexture::CreateRenderTarget(int32_t width, int32_t height) {
  return CreateUnnamed(width, height,
                       [](uint8_t& flags) { flags |= TTextureData::kRenderTarget | TTextureData::kSimple; });
}
