// The game's frames drawn by one thread and in bands on worker threads are
// the same to the byte: the real game started over the built data folder
// with one seed, once for each, played through the title menu, the level
// map and a level's start.
#include <gtest/gtest.h>

#include <string>

#include "game/gui/play/TArcadeWindow.h"
#include "system/gfx/raster/BandWorkers.h"
#include "system/gfx/raster/BandedRasterizer.h"
#include "tests/game/gui/main/ScenarioChecks.h"
#include "tests/support/game/BuiltGameStart.h"

namespace {

constexpr uint32_t kStartUpDelivery = 3000;
constexpr uint32_t kIntoPlay = 1500;
constexpr int kFrames = 4;

class BandedFramesScenario : public testing::Test {
 protected:
  // The frames the game shows drawn by `workers` workers, one after the other.
  std::string FramesIn(int workers) {
    const std::string framesFile = game.home.File("frames.bin");
    std::remove(framesFile.c_str());
    GameRun run = PlayGame(game.start, [&](GameDriver& driver) {
      sys::gfx::SetWorkerCount(workers);
      // The title menu's frames too, little as they are.
      sys::gfx::SetLeastBandedWork(0);
      std::string frames;
      auto take = [&] {
        const sys::Picture picture = driver.ShownPicture();
        frames.append(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size() * 4);
      };
      WaitForLoadedMenu(driver);
      driver.Pass(2);
      take();
      driver.Click("playButton");
      driver.WaitForWindow("worldName");
      take();
      driver.Click("level1");
      if (!driver.Check(driver.WaitForWindow("playWindow") != nullptr, "level 1-1 is played")) return;
      driver.AdvanceTime(kStartUpDelivery);
      take();
      driver.AdvanceTime(kIntoPlay);
      take();
      WriteWholeFile(framesFile, frames);
    });
    EXPECT_EQ(run.failures, "") << workers << " workers";
    return ReadWholeFile(framesFile);
  }

  BuiltGameStart game;
};

TEST_F(BandedFramesScenario, FramesDrawnInBandsAreThoseOfOneThread) {
  game.start.commandLine = "--multiple options=randomseed=1234";
  const std::string alone = FramesIn(1);
  const std::string banded = FramesIn(4);
  EXPECT_EQ(alone.size(), size_t{kFrames} * 800 * 600 * 4);
  EXPECT_TRUE(alone == banded) << "the frames differ";
}

}  // namespace
