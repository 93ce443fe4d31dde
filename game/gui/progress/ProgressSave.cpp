/*
 * Saves the preferences at once without a window manager, else after the frame shows; prefs must
 * outlive it.
 */
#include "game/gui/progress/ProgressSave.h"

#include "platform/prefs/TPrefs.h"
#include "windows/core/TWindowManager.h"

namespace GUI {

void SaveProgress(TPrefs& prefs) {
  TWindowManager* manager = PlatformWindowManager();
  if (!manager) {
    prefs.Save();
    return;
  }
  manager->AfterFrameShown(&prefs, [&prefs] { prefs.Save(); });
}

}  // namespace GUI
