// In the browser the records live in IndexedDB through Emscripten's IDBFS: kubrill/ is an
// IDBFS folder, loaded from the browser's storage at start and written back after each save.
// The packs come in the page's data file under /bundle/kubrill and are copied beside the
// records at every start, so a new version's packs replace an old visit's.
#include "game/storage.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder the game runs in; kubrill/ in it is the stored folder.
constexpr const char* PlayFolder = "/play";

EM_JS(void, startLoadingStorage, (), {
    Module.glissadeStorage = {busy: true};
    FS.mkdir('/play');
    FS.mkdir('/play/kubrill');
    FS.mount(IDBFS, {}, '/play/kubrill');
    FS.syncfs(true, function(error) {
        if (error) Module.glissadeStorageFailed(error);
        Module.glissadeStorage.busy = false;
    });
});

EM_JS(void, startFlushingStorage, (), {
    Module.glissadeStorage.busy = true;
    FS.syncfs(false, function(error) {
        if (error) Module.glissadeStorageFailed(error);
        Module.glissadeStorage.busy = false;
    });
});

EM_JS(int, storageBusy, (), { return Module.glissadeStorage.busy ? 1 : 0; });

// The bundled pack list and packs, laid over whatever an earlier visit stored.
EM_JS(void, layOutBundledPacks, (), {
    FS.readdir('/bundle/kubrill').forEach(function(name) {
        if (name === '.' || name === '..') return;
        FS.writeFile('/play/kubrill/' + name, FS.readFile('/bundle/kubrill/' + name));
    });
});

// Says once, on the page, that records will not outlive it (a private window, storage refused).
EM_JS(void, defineStorageFailure, (), {
    Module.glissadeStorageFailed = function(error) {
        if (Module.glissadeStorageWarned) return;
        Module.glissadeStorageWarned = true;
        var say = Module.showNote || function(text) { console.warn(text); };
        say('This browser does not let the game store its records: they last only while the page is open.');
    };
});

// Gives the page control until the browser's storage has answered.
static void waitForStorage()
{
    while (storageBusy())
        emscripten_sleep(10);
}

void openRecordStorage()
{
    // This C library starts with a mask that takes every permission away, so a saved records
    // file could not be read back at the next start: files get the usual rw-r--r--.
    umask(022);
    defineStorageFailure();
    startLoadingStorage();
    waitForStorage();
    layOutBundledPacks();
    if (chdir(PlayFolder) != 0) {
        // Cannot happen: the folder was made just now. The game would find no packs and say so.
    }
}

void flushRecordStorage()
{
    startFlushingStorage();
    waitForStorage();
}
