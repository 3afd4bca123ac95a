// Program entry: the game takes no arguments and reads no configuration.
#include "game/startup.h"

int main(int, char**) { return runGame(); }
