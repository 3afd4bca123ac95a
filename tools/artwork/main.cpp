// glissade-artwork: draws the game's nine images and writes them as 8-bit palettised BMP files,
// and the desktop icons as PNG files.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "artwork.h"
#include "icon_art.h"
#include "lettering.h"
#include "palette_bmp.h"
#include "png_writer.h"

#ifndef GLISSADE_FONT_FOLDER
// Must be a string literal, since the usage text joins it to its neighbours at compile time. A
// build may define its own.
#define GLISSADE_FONT_FOLDER "/usr/share/fonts/truetype/ttf-bitstream-vera"
#endif

static void printUsage(FILE* to)
{
    std::fprintf(to,
                 "Usage: glissade-artwork [--fonts FOLDER] OUTPUT-FOLDER\n"
                 "\n"
                 "Draws the nine images of Glissade and writes them into OUTPUT-FOLDER as\n"
                 "uncompressed 8-bit palettised BMP files (board_background.bmp, title.bmp,\n"
                 "pointer.bmp, tiles.bmp, side_panel.bmp, cursor.bmp, messages.bmp, game_menu.bmp,\n"
                 "marks.bmp), and the desktop icons into OUTPUT-FOLDER/icons/ as glissade-16.png,\n"
                 "-32, -48 and -256 (8-bit palette PNG, uncompressed).\n"
                 "The same program and fonts always give the same bytes.\n"
                 "\n"
                 "  --fonts FOLDER  folder of the Bitstream Vera font files\n"
                 "                  (default " GLISSADE_FONT_FOLDER ")\n"
                 "  --help          show this help and exit\n");
}

// Returns 0 when done or after help, 2 for a wrong command line, and 1 when the folder, the font
// engine or writing fails. A font that cannot be opened ends the program inside face(), also with
// 1.
int main(int argc, char** argv)
{
    std::string fontFolder = GLISSADE_FONT_FOLDER;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Arguments are handled in order, so a mistake before --help is reported instead of the
        // help.
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "--fonts") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "glissade-artwork: --fonts needs a folder\n");
                return 2;
            }
            // Takes the next argument whatever it looks like, and steps past it so that it is not
            // read as the output folder.
            fontFolder = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // A folder whose name begins with a dash has to be given as ./-name.
            std::fprintf(stderr, "glissade-artwork: unknown option %s\n", arg.c_str());
            printUsage(stderr);
            return 2;
        } else if (output.empty()) {
            output = arg;
        } else {
            std::fprintf(stderr, "glissade-artwork: only one output folder, please\n");
            return 2;
        }
    }
    if (output.empty()) {
        printUsage(stderr);
        return 2;
    }
    struct stat info;
    // The output folder must already exist; only its icons subfolder is created here.
    if (stat(output.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "glissade-artwork: %s is not a folder\n", output.c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "glissade-artwork: cannot start the font engine: %s\n", TTF_GetError());
        return 1;
    }
    // Has to come before the first drawing, which opens faces through this folder.
    setFontFolder(fontFolder);
    // Draw everything before writing anything, so a missing font leaves no half-new set behind.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const Artwork& artwork : AllArtwork)
        files.emplace_back(output + "/" + artwork.fileStem + ".bmp", encodeBmp(reduceToPalette(artwork.make())));
    for (int size : IconSizes)
        files.emplace_back(output + "/icons/glissade-" + std::to_string(size) + ".png",
                           encodePng(reduceToPalette(makeIcon(size))));
    int status = 0;
    std::string icons = output + "/icons";
    // Made before the first file is written, so a failure here leaves the old images untouched.
    // EEXIST is accepted so that the program can be run again on the same folder.
    if (mkdir(icons.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "glissade-artwork: cannot make %s: %s\n", icons.c_str(), std::strerror(errno));
        status = 1;
    }
    // Skipped when the icons folder failed. The first failed write stops the loop, and files
    // already written stay.
    for (size_t i = 0; status == 0 && i < files.size(); ++i) {
        const auto& [path, bytes] = files[i];
        if (!writeBytes(path, bytes)) {
            std::fprintf(stderr, "glissade-artwork: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            status = 1;
            break;
        }
        std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
    }
    // Reached after failed writes too. Fonts must be closed while the font engine is still
    // running.
    closeFaces();
    TTF_Quit();
    return status;
}
