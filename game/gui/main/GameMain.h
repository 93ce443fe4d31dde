#pragma once

class TAppPlatform;

// The game's main function, run by the framework once the platform is built:
// sets the game up, runs the one event loop of the program until the platform
// reports quit, and shuts the game down. Gives the program's exit code: 0,
// or 1 when the first screen could not be shown (the reason is on standard
// error and in the log).
int GameMain(TAppPlatform* platform, const char* commandLine);
