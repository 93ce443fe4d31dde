#pragma once

namespace GUI {
class THiscore;
}

class GameDriver;

// The hiscore screen waited on by its own state. The hiscore service answers
// on threads of its own, as slowly as a busy machine makes it, while game
// time stands still: the game passes, with a short pause between, as long as
// the submission dialog is sending or the screen waits for categories or
// scores. Every request ends by the HTTP layer's own time-outs; a wait that
// outlasts them is noted. Returns the screen, null when there is none.
GUI::THiscore* WaitForHiscoreAnswer(GameDriver& driver);
