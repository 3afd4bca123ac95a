// Start-up of the game and the hand-over to the console's menu program at exit.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "game/menus.h"
#include "game/session.h"
#include "input/button_layouts.h"

// What the command line asks for.
enum CommandLineRequest { RunTheGame, ShowHelp, WrongCommandLine };

// Reads the arguments after the program's name: --buttons NAME (or --buttons=NAME), --native,
// -h or --help. For RunTheGame, layout is the one named (gp2x when none is) and nativeSize
// whether --native was given; for WrongCommandLine, complaint is the one line to print,
// naming the layouts.
CommandLineRequest readCommandLine(int argc, const char* const* argv, const ButtonLayout*& layout,
                                   bool& nativeSize, std::string& complaint);

// The help text: usage, options, and every layout's tables.
void printHelp(FILE* out);

// The whole program: the command line, start-up, the title menu, then play until the player
// leaves. Returns the process's exit status when it returns at all.
int runGame(int argc, const char* const* argv);

// Brings up the library, the display, the artwork, the font and the pack list. On a
// framebuffer whose mode stays larger than 320x240, the frames are enlarged to fill it
// unless nativeSize (--native) asks for the old small picture in the middle.
// Prints one line on standard error and returns false when the game cannot run.
bool startUp(bool nativeSize = false);

// Runs work with the hang-up signal ignored, then gives SIGHUP back the disposition it had.
// The library's framebuffer driver, set up by a session leader without a terminal (as a
// console's launcher starts its programs), opens a free virtual console, which becomes the
// session's controlling terminal, and lets go of it at once; the kernel then hangs up the
// terminal's foreground process group, which is the game itself.
void ignoringHangUp(const std::function<void()>& work);

// Which level opening the pack starts for a title result.
PackStart packStartForTitleChoice(TitleChoice choice);
