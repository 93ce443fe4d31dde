#pragma once

#include "game/gui/effects/TGraphicRegistry.h"
#include "windows/core/TWindow.h"

// The title menu a start shows once the loading screen has loaded the
// game's pictures. The menu a start opens before them makes way for the
// loading screen at once; only the one after it counts.
inline bool MainMenuAfterPreloadBuilt(TWindow& root) {
  return root.FindChild("welcome") != nullptr && GUI::TGraphicRegistry::Instance().IsComplete();
}
