/*
 * Carries out the queued graphic loads. Each action's StartAhead hands its image names to the
 * texture decoder, and Fetch builds the graphic from the same names and registers it under the
 * action's name. Both steps pair the names in the same order, colour image first and alpha second.
 */
#include "game/gui/effects/TFetchAction.h"

#include <memory>

#include "game/gui/effects/TAnimGraphic.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/effects/TStaticGraphic.h"
#include "media/texture/TTexture.h"

namespace GUI {

// The static graphic stands in the pending list twice, once from
// CreateStatic and once from Register: preparing a static graphic does
// nothing, so that costs nothing.
void TFetchStatic::Fetch() { Registry().Register(GetName(), Registry().CreateStatic(GetName())); }

void TFetchStatic::StartAhead() { TTexture::DecodeAhead(GetName()); }

void TFetchStaticWithAlpha::StartAhead() { TTexture::DecodeMaskedAhead(GetName(), mAlphaName); }

void TFetchStaticWithAlpha::Fetch() { Registry().Register(GetName(), MakeStaticGraphicWithAlpha(GetName(), mAlphaName)); }

void TFetchAnimationWithAlpha::StartAhead() {
  for (const TString& frame : mFrames) TTexture::DecodeMaskedAhead(frame, mAlphaName);
}

void TFetchAnimationWithAlpha::Fetch() {
  Registry().Register(GetName(), std::make_shared<TAnimGraphic>(mFrames, mAlphaName));
}

void TFetchAnimationWithAlphaList::StartAhead() {
  // Here the colour image is the same for every frame, and only the alpha frames differ.
  for (const TString& alpha : mAlphaFrames) TTexture::DecodeMaskedAhead(mColourName, alpha);
}

void TFetchAnimationWithAlphaList::Fetch() {
  Registry().Register(GetName(), std::make_shared<TAnimGraphic>(mColourName, mAlphaFrames));
}

void TFetchAnimationWithFrameRate::StartAhead() {
  // Unmasked frames; the frame rate plays no part in decoding.
  for (const TString& frame : mFrames) TTexture::DecodeAhead(frame);
}

void TFetchAnimationWithFrameRate::Fetch() {
  Registry().Register(GetName(), std::make_shared<TAnimGraphic>(mFrames, mFramesPerSecond));
}

}  // namespace GUI
