#pragma once

namespace sys {

// How a host program on the X display and the game's window talk: X client
// messages of this type, format 32, whose first three data words are the
// message number and its two parameters, each 32 bits wide. The game posts
// its messages to the host's window; the host sends its own to the game's
// window, the child of its window.
constexpr char kXHostMessageType[] = "QUORVANE_HOST_MESSAGE";

}  // namespace sys
