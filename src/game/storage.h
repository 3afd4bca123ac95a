// Where the records are kept between runs. On the desktop and the consoles the records files
// in kubrill/ are kept by the file system and nothing more is needed; in the browser the
// files live in the page's memory, and the browser's own storage keeps them across visits.
#pragma once

// Makes the data folder ready before anything is read from it. In the browser: the records of
// earlier visits are loaded, and the game's packs laid beside them.
void openRecordStorage();

// Called after every write of a records file, so that what was written survives the page.
void flushRecordStorage();
