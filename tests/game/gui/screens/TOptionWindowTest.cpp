// The options dialog: its check boxes and sliders set from the display and
// the sound factory, and the sliders' changes turned into volumes.
#include "game/gui/screens/TOptionWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/screens/TSlider.h"
#include "game/gui/sound/TSoundFactory.h"
#include "tests/game/gui/screens/ScreenDialogKit.h"
#include "tests/support/game/FakeGameServices.h"
#include "windows/core/TMessage.h"
#include "windows/kinds/TButton.h"

namespace GUI {
namespace {

// The options window sits under the dialog kit with two check boxes and two sliders under the
// names its messages use. The sound factory starts enabled, with effects at 250 and music at 750,
// which the window shows as 0.25 and 0.75 on the sliders.
class OptionWindowTest : public testing::Test {
 protected:
  OptionWindowTest() {
    // The window keeps the fake sound options it is given. Their factory is filled in only at the
    // end of the constructor, before any test calls PostCreate or moves a slider.
    options = rig.Add(TOptionWindow::Create(soundOptions), "optionsWindow");
    options->SetSize(400, 400);
    fullScreen = AddCheckBox("fullscreen_checkbox");
    mute = AddCheckBox("muteallsound_checkbox");
    effects = AddSlider("sfxlevelslider");
    music = AddSlider("musiclevelslider");
    // Every PostCreate and slider change in the tests comes after this line, so the window sees
    // this factory unless a test sets it back to null.
    soundOptions.factory = &sound;
    sound.SetSoundEnabled(true);
    sound.SetEffectsVolume(250);
    sound.SetMusicVolume(750);
  }

  TButton* AddCheckBox(const char* name) { return rig.Add(std::make_unique<TButton>(TButton::kCheck), name, options); }

  // The slider gets its name through the table given to Configure, not through SetName, and is
  // sized 10 by 200 before it is configured.
  TSlider* AddSlider(const char* name) {
    std::unique_ptr<TWindow> owned = std::make_unique<TSlider>();
    auto* slider = static_cast<TSlider*>(owned.get());
    options->AddChild(owned, false);
    slider->SetSize(10, 200);
    TSliderTable table;
    table.name = name;
    slider->Configure(table);
    return slider;
  }

  FakeSoundOptions soundOptions;
  ScreenDialogKit rig;
  // Not the game's own: a game started later by this process makes that one.
  TSoundFactory sound;
  TWindow* options = nullptr;
  TButton* fullScreen = nullptr;
  TButton* mute = nullptr;
  TSlider* effects = nullptr;
  TSlider* music = nullptr;
};

TEST_F(OptionWindowTest, PostCreateShowsTheDisplayModeTheSoundSwitchAndTheVolumes) {
  struct State {
    bool fullScreen;
    bool soundOn;
  };
  // PostCreate is called again for each state and shows the state at that moment. Mute is checked
  // exactly when sound is off, and each volume is shown in thousandths, so 250 becomes 0.25.
  for (const State& state : {State{true, true}, State{false, false}}) {
    rig.platform.fullScreen = state.fullScreen;
    sound.SetSoundEnabled(state.soundOn);
    options->PostCreate();
    EXPECT_EQ(fullScreen->IsChecked(), state.fullScreen);
    EXPECT_EQ(mute->IsChecked(), !state.soundOn);
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.75f);
  }
  // Putting the volumes on the sliders in PostCreate writes nothing back to the factory.
  EXPECT_EQ(sound.GetEffectsVolume(), 250);
  EXPECT_EQ(sound.GetMusicVolume(), 750);
}

TEST_F(OptionWindowTest, SliderChangesSetTheVolumeInThousandthsTruncated) {
  struct Change {
    bool effectsSlider;
    float value;
    int32_t effectsVolume;
    int32_t musicVolume;
  };
  // Each value is multiplied by 1000 and truncated: 0.9999 gives 999.9, which becomes 999, not
  // 1000. The untouched volume keeps its reset value.
  for (const Change& c : {Change{true, 0.5f, 500, 750},
                          Change{true, 0.9999f, 999, 750},
                          Change{false, 0.0f, 250, 0},
                          Change{false, 1.0f, 250, 1000}}) {
    // Both volumes are reset each round, so only the moved slider's volume can differ from 250 or
    // 750.
    sound.SetEffectsVolume(250);
    sound.SetMusicVolume(750);
    (c.effectsSlider ? effects : music)->SetValue(c.value, false);
    EXPECT_EQ(sound.GetEffectsVolume(), c.effectsVolume);
    EXPECT_EQ(sound.GetMusicVolume(), c.musicVolume);
  }
}

// With no factory, PostCreate leaves the slider at 0. A change message from a known slider is then
// not handled (false), and no volume is set.
TEST_F(OptionWindowTest, WithoutASoundFactoryTheSlidersSetNothing) {
  soundOptions.factory = nullptr;
  options->PostCreate();
  EXPECT_FLOAT_EQ(effects->GetValue(), 0.0f);
  TMessage moved(kSliderChanged, "sfxlevelslider", nullptr);
  EXPECT_FALSE(options->HandleMessage(moved));
}

// Button presses, slider names the window does not know, and drag-ended messages all come back
// false, which leaves them unhandled by this window.
TEST_F(OptionWindowTest, OtherMessagesGoOnToTheScript) {
  TMessage press(kMessageButtonPress, "fullscreen_checkbox", nullptr);
  EXPECT_FALSE(options->HandleMessage(press));
  TMessage unknownSlider(kSliderChanged, "gammaslider", nullptr);
  EXPECT_FALSE(options->HandleMessage(unknownSlider));
  TMessage dragEnded(kSliderDragEnded, "sfxlevelslider", nullptr);
  EXPECT_FALSE(options->HandleMessage(dragEnded));
}

}  // namespace
}  // namespace GUI
