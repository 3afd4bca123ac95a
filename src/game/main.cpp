// Program entry: the command line chooses the button layout; everything else is fixed.
#include "game/startup.h"

int main(int argc, char** argv) { return runGame(argc, argv); }
