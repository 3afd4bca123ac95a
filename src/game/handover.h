// The hand-over at exit: the game gives the console back to the console's own menu program.
#pragma once

constexpr const char* ConsoleMenuFolder = "/usr/gp2x";
constexpr const char* ConsoleMenuProgram = "/usr/gp2x/gp2xmenu";

// Releases everything and replaces the process with the console's menu program;
// where that program cannot be started the process ends with status 0.
[[noreturn]] void exitToSystemMenu();
