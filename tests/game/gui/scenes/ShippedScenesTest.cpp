// The scenes we ship, over the built data folder: each loads with layers,
// finds every picture, and draws through a few seconds of its timelines on
// the headless display without a word in the log; the scenes drawn in front
// of the tower in play keep off the score box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/gui/scenes/SceneLoader.h"
#include "game/gui/scenes/TLayer.h"
#include "media/display/TDx3dDisplayHandler.h"
#include "platform/text/Log.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DisplayOpening.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/TempFolder.h"

namespace GUI {
namespace {

const char* const kShippedScenes[] = {
    "backgrounds/back1-1.lua",       "backgrounds/back1-2.lua",       "backgrounds/fore1-1.lua",
    "backgrounds/fore1-2.lua",       "backgrounds/back_zen01.lua",    "backgrounds/back_zen02.lua",
    "backgrounds/fore_zen.lua",      "backgrounds/back_tutorial.lua", "backgrounds/back_helpmenu.lua",
    "backgrounds/fore_helpmenu.lua", "backgrounds/back_gameend.lua",  "backgrounds/fore_gameend.lua",
};

class ShippedScenes : public testing::Test {
 protected:
  ShippedScenes() { SetLogFolder(mLogs.Path().c_str()); }
  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }

  LayerLogCapture layerLog;
  FakePlatform platform;
  BuiltDataFolder folder;
  FakeClock clock;

 private:
  TempFolder mLogs;
};

TEST_F(ShippedScenes, EachLoadsWithLayersAndDrawsEveryPicture) {
  FakeDesktopDisplay desktop(platform);
  ASSERT_TRUE(desktop.IsOpen());
  TDx3dDisplayHandler& display = desktop.Display();
  for (const char* name : kShippedScenes) {
    std::vector<std::shared_ptr<IGraphic>> graphics;
    const auto scene = LoadSceneAnimationFile(name, graphics);
    ASSERT_FALSE(scene->GetLayers().empty()) << name;
    for (const auto& layer : scene->GetLayers()) {
      EXPECT_GT(layer->GetGraphic()->GetWidth(), 0) << name << ": " << layer->GetFileName().CStr();
      EXPECT_FALSE(layer->GetTimeline().GetLists().All().empty() && layer->GetAlpha() < 0.01f)
          << name << ": a layer that never shows";
    }
    for (int frame = 0; frame < 40; ++frame) {
      ASSERT_TRUE(display.BeginDraw(false));
      ASSERT_TRUE(platform.Begin2d());
      DrawScene(scene, 1.0f);
      platform.End2d();
      display.EndDraw(false);
      clock.Advance(250);
    }
  }
  const std::string log = LogText();
  for (const char* complaint : {"no file", "no mask file", "Scene ", "Lua Error", "Lua error", "Failed"}) {
    EXPECT_EQ(log.find(complaint), std::string::npos) << log;
  }
}

// The front scenes of play levels (Journey and Zen) are drawn over the
// score box in the top left corner, whose plate covers this rectangle.
const char* const kFrontScenesOfPlay[] = {"backgrounds/fore1-1.lua", "backgrounds/fore1-2.lua",
                                          "backgrounds/fore_zen.lua"};
constexpr float kScorePlateLeft = 10, kScorePlateTop = 3, kScorePlateRight = 206, kScorePlateBottom = 83;

// Whether a layer's picture, turned any way round its middle, reaches into
// the plate.
bool ReachesTheScorePlate(const ScriptAnim::TLayer& layer) {
  IGraphic& graphic = *layer.GetGraphic();
  const float reach = 0.5f * layer.GetScale() *
                      std::hypot(static_cast<float>(graphic.GetWidth()), static_cast<float>(graphic.GetHeight()));
  const TVec2& at = layer.GetPos();
  const float dx = at.x - std::clamp(at.x, kScorePlateLeft, kScorePlateRight);
  const float dy = at.y - std::clamp(at.y, kScorePlateTop, kScorePlateBottom);
  return std::hypot(dx, dy) < reach;
}

// Draws the scene through a minute and more, past the longest loop of our
// scenes; "" when no layer shows over the plate, else the first that does.
std::string FirstLayerOverTheScorePlate(TDx3dDisplayHandler& display, FakePlatform& platform, FakeClock& clock,
                                        ScriptAnim::TAnimations& scene) {
  for (uint32_t at = 0; at <= 70000; at += 100) {
    if (!display.BeginDraw(false) || !platform.Begin2d()) return "no frame drawn";
    scene.Draw(1.0f);
    platform.End2d();
    display.EndDraw(false);
    for (const auto& layer : scene.GetLayers()) {
      const bool shown = layer->GetAlpha() > 0.01f && layer->GetScale() > 0.01f;
      if (shown && ReachesTheScorePlate(*layer)) {
        return std::string(layer->GetFileName().CStr()) + " at " + std::to_string(at) + " ms, at " +
               std::to_string(layer->GetPos().x) + ", " + std::to_string(layer->GetPos().y);
      }
    }
    clock.Advance(100);
  }
  return "";
}

TEST_F(ShippedScenes, TheFrontScenesOfPlayKeepOffTheScoreBox) {
  FakeDesktopDisplay desktop(platform);
  ASSERT_TRUE(desktop.IsOpen());
  for (const char* name : kFrontScenesOfPlay) {
    std::vector<std::shared_ptr<IGraphic>> graphics;
    const auto scene = LoadSceneAnimationFile(name, graphics);
    ASSERT_FALSE(scene->GetLayers().empty()) << name;
    EXPECT_EQ(FirstLayerOverTheScorePlate(desktop.Display(), platform, clock, *scene), "") << name;
  }
}

}  // namespace
}  // namespace GUI
