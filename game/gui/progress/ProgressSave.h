#pragma once

class TPrefs;

namespace GUI {

// Saves the preferences that hold the player's progress and choices. A
// level's end runs its flow while the play window draws (the table, the
// map, the next level's opening), and the file replaced and flushed to the
// disk would hold that frame back: the save waits until the frame has been
// shown, and the saves a frame asks for write the file once. Outside a
// frame, and without a window manager, the file is saved at once.
void SaveProgress(TPrefs& prefs);

}  // namespace GUI
