/*
 * Backs the options dialog. PostCreate starts the fade-in and copies the current display and sound
 * settings into the check boxes and sliders. HandleMessage writes slider changes back as integer
 * volumes, scaled to slider values by kVolumeScale.
 */
#include "game/gui/screens/TOptionWindow.h"

#include "game/gui/effects/TFadeInTask.h"
#include "game/gui/screens/GameWindowTasks.h"
#include "game/gui/screens/TSlider.h"
#include "game/gui/sound/ISoundOptions.h"
#include "game/rules/control/ISoundFactoryView.h"
#include "platform/TPlatform.h"
#include "windows/core/TMessage.h"
#include "windows/kinds/TButton.h"

namespace GUI {

namespace {

constexpr float kOptionsFadeSpeed = 1.0f;
// Volume 750 shows as slider value 0.75, and slider value 0.4 becomes volume 400.
constexpr float kVolumeScale = 1000.0f;

}  // namespace

TClassId TOptionWindow::ClassId() {
  static const char id = 0;
  return &id;
}

std::unique_ptr<TWindow> TOptionWindow::Create(const ISoundOptions& sound) {
  return std::make_unique<TOptionWindow>(sound);
}

bool TOptionWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TOptionWindow::PostCreate() {
  TFadeInTask::AddToTopModal(*this, kOptionsFadeSpeed);
  TPlatform* platform = TPlatform::Instance();
  if (TButton* box = TButton::Cast(FindInDialog(*this, "fullscreen_checkbox")); box && platform) {
    box->SetChecked(platform->IsFullScreen());
  }
  GamePlay::ISoundFactoryView* factory = mSound.GetSoundFactory();
  // Without a sound factory, the sound widgets keep the state the script gave them; the
  // full-screen box is set before this check.
  if (!factory) return;
  GamePlay::ISoundFactoryView& sound = *factory;
  if (TButton* box = TButton::Cast(FindInDialog(*this, "muteallsound_checkbox"))) {
    // The box means mute, so it is checked when sound is disabled.
    box->SetChecked(!sound.IsSoundEnabled());
  }
  if (TSlider* slider = TSlider::Cast(FindInDialog(*this, "sfxlevelslider"))) {
    // Silent: filling the slider sends no kSliderChanged, so opening the dialog does not write the
    // volumes back through HandleMessage.
    slider->SetValue(static_cast<float>(sound.GetEffectsVolume()) / kVolumeScale, true);
  }
  if (TSlider* slider = TSlider::Cast(FindInDialog(*this, "musiclevelslider"))) {
    slider->SetValue(static_cast<float>(sound.GetMusicVolume()) / kVolumeScale, true);
  }
}

bool TOptionWindow::HandleMessage(TMessage& message) {
  if (message.GetType() != kSliderChanged) return false;
  const bool effects = message.GetName() == "sfxlevelslider";
  // Changes from any other slider are left for the script.
  if (!effects && message.GetName() != "musiclevelslider") return false;
  TSlider* slider = TSlider::Cast(FindInDialog(*this, effects ? "sfxlevelslider" : "musiclevelslider"));
  GamePlay::ISoundFactoryView* sound = mSound.GetSoundFactory();
  if (!slider || !sound) return false;
  // Truncated toward zero: slider value 0.4567 becomes volume 456.
  const auto volume = static_cast<int32_t>(slider->GetValue() * kVolumeScale);
  if (effects) {
    sound->SetEffectsVolume(volume);
  } else {
    sound->SetMusicVolume(volume);
  }
  return true;
}

}  // namespace GUI
