#pragma once

// The tower view of one level of our data, over the game's own view factory
// and the pictures of the data folder the build made, drawn on our display
// and read back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/scoring/TScoring.h"
#include "game/rules/tower/TTower.h"
#include "media/display/TDx3dDisplayHandler.h"
#include "system/window/Picture.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DevicePlatform.h"
#include "tests/support/DisplayOpening.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/rules/LevelRig.h"

namespace GUI {

class TowerFrameRig : public testing::Test {
 protected:
  TowerFrameRig() {
    platform.recording = false;
    if (registry.Preload() == 0) return;
    while (!registry.FetchNext()) {
    }
    registry.FetchAll();
    factory = std::make_unique<TViewFactory>(&registry, nullptr, true, 1.0f);
  }

  // Builds the level's tower, its rules and its view; IsReady tells whether
  // it could.
  void Build(const GamePlay::TLevelKey& key, const char* levelFile) {
    if (!factory) return;
    auto settings = GamePlay::TLevelSettings::Load(key, levelFile, false);
    if (!settings) return;
    towerView = factory->CreateTowerView(nullptr, *settings);
    rig = std::make_unique<LevelRig>(BuiltDataFolder::ProgramFolder(), key, TuningFromStrings(),
                                     LevelViews{factory.get(), factory.get(), towerView.get()});
    if (!rig->IsReady()) return;
    towerView->SetModel(rig->tower.get());
    towerView->SetUp(rig->scoring.get(), nullptr);
  }

  bool IsReady() const { return rig && rig->IsReady(); }

  // One frame of the tower view on a ground of one colour, read back.
  sys::Picture DrawFrame(const TColor& ground = TColor{0.0f, 0.0f, 0.0f, 1.0f}) {
    display->DrawRect(0, 0, -1, -1, ground, nullptr);
    EXPECT_TRUE(display->BeginDraw(false));
    EXPECT_TRUE(platform.Begin2d());
    towerView->DrawFirstPass();
    towerView->DrawSecondPass();
    platform.End2d();
    display->EndDraw(false);
    sys::gfx::Surface& screen = *display->GetData().mBackBuffer;
    sys::Picture picture;
    picture.width = 800;
    picture.height = 600;
    for (int32_t y = 0; y < picture.height; ++y) {
      for (int32_t x = 0; x < picture.width; ++x) picture.pixels.push_back(DevicePlatform::ColourAt(screen, x, y));
    }
    return picture;
  }

  BuiltDataFolder data;
  FakePlatform platform;
  FakeDesktopDisplay desktop{platform};
  TDx3dDisplayHandler* display = &desktop.Display();
  TGraphicRegistry registry;
  std::unique_ptr<TViewFactory> factory;
  std::unique_ptr<TTowerViewImpl> towerView;
  std::unique_ptr<LevelRig> rig;
};

}  // namespace GUI
