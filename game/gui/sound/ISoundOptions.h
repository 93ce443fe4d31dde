#pragma once

namespace GamePlay {
class ISoundFactoryView;
}  // namespace GamePlay

namespace GUI {

// The sound player whose switch and volumes the options show and change.
class ISoundOptions {
 public:
  virtual ~ISoundOptions() = default;

  // Null until the game has its sound factory.
  virtual GamePlay::ISoundFactoryView* GetSoundFactory() const = 0;
};

}  // namespace GUI
