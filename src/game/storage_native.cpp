// On the desktop and the consoles kubrill/ lies on the file system: nothing to open or flush.
#include "game/storage.h"

void openRecordStorage() {}

void flushRecordStorage() {}
