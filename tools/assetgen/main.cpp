// skyframe-assetgen DATA_DIR SHEET_PNG: writes every bitmap (DATA_DIR/bmp), sound effect
// (DATA_DIR/sound), the window icon and the desktop's icons (DATA_DIR/icon), and the contact
// sheet. The same bytes on every run.
#include "art.h"
#include "files.h"
#include "sheet.h"
#include "sounds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every bitmap of the game, each under its file name.
std::vector<Picture> draw_pictures() {
    // The order here is also the order in which the bitmaps are written and handed to the contact
    // sheet.
    return {
        {"back_top.bmp", draw_back_top()},
        {"title.bmp", draw_title()},
        {"game_start.bmp", draw_start()},
        {"Ver.bmp", draw_version()},
        {"cursor.bmp", draw_cursor()},
        {"font.bmp", draw_font()},
        {"font_n.bmp", draw_digits()},
        {"stage_label.bmp", draw_stage_label()},
        {"ready.bmp", draw_ready()},
        {"ato.bmp", draw_time_label()},
        {"rest_chance.bmp", draw_lives_label()},
        {"frame.bmp", draw_frame()},
        {"balloon.bmp", draw_balloon()},
        {"ball.bmp", draw_shot()},
        {"back.bmp", draw_back()},
        {"block.bmp", draw_block()},
        {"needle.bmp", draw_needle()},
        {"one_up.bmp", draw_one_up()},
        {"Goal.bmp", draw_goal()},
        {"iblock.bmp", draw_iblock()},
        {"ho_dai.bmp", draw_turret()},
        {"palette.bmp", draw_palette_swatch()},
    };
}

// Tries all seven sounds even after a failure; n = 3 becomes /sound/sound_03.wav under the data
// folder.
bool write_sounds(const std::string& data) {
    bool ok = true;
    for (int n = 0; n < 7; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/sound/sound_%02d.wav", n);
        // The write stands to the left of && so that it still runs when ok is already false.
        ok = write_wav(data + name, synthesise_sound(n), SOUND_RATE) && ok;
    }
    return ok;
}

// The window's icon, and the desktop's and the web app's icon sizes (192 and 512), each a whole
// multiple of one of the two drawings.
bool write_icons(const std::string& data, const Canvas& icon, const Canvas& small_icon) {
    bool ok = write_bmp(data + "/icon/skyframe.bmp", icon);
    // The entries hold references, so both drawings must outlive the table. Each size has to be a
    // whole multiple of its drawing's width: 48 comes from the 16-pixel drawing at factor 3,
    // because 32 does not divide it, while 192 is the 32-pixel drawing at factor 6.
    const struct {
        int size;
        const Canvas& from;
    } desktop_icons[] = {{16, small_icon}, {32, icon},  {48, small_icon}, {64, icon},
                         {128, icon},      {192, icon}, {256, icon},      {512, icon}};
    for (const auto& d : desktop_icons) {
        const std::string name = "/icon/skyframe-" + std::to_string(d.size) + ".png";
        ok = write_png(data + name, scaled(d.from, d.size / d.from.width)) && ok;
    }
    return ok;
}

const char* const USAGE =
    "usage: skyframe-assetgen DATA_DIR CONTACT_SHEET_PNG\n"
    "       skyframe-assetgen --help | --version\n"
    "Draws every bitmap into DATA_DIR/bmp, every sound into DATA_DIR/sound and the icons into\n"
    "DATA_DIR/icon, and all of them side by side into CONTACT_SHEET_PNG.\n";

// The two paths, or the exit value of a run that ends here (--help, --version, a bad option).
int parse(int argc, char** argv, std::vector<std::string>* paths) {
    // Set by the first "--", after which every argument is a path, even one that starts with a
    // dash.
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_end && arg == "--") {
            options_end = true;
        } else if (!options_end && (arg == "--help" || arg == "-h")) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!options_end && arg == "--version") {
            std::printf("skyframe-assetgen %s\n", SKYFRAME_VERSION);
            // The length test lets a lone "-" through as a path.
            return 0;
        } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "skyframe-assetgen: unknown option %s\n%s", arg.c_str(), USAGE);
            return 2;
        } else {
            paths->push_back(arg);
        }
    }
    // -1 tells main to carry on, as 0 and 2 are real exit values.
    if (paths->size() == 2) return -1;
    std::fprintf(stderr, "skyframe-assetgen: give a data folder and a contact sheet\n%s", USAGE);
    return 2;
}

} // namespace

// Draws everything in memory and writes it, gathering failures in ok so that one bad file does not
// keep the others from being tried. The exit value is 0 on success, 1 when a write failed and 2
// for a bad command line.
int main(int argc, char** argv) {
    std::vector<std::string> paths;
    const int done = parse(argc, argv, &paths);
    if (done >= 0) return done;
    const std::string data = paths[0];
    // With an error_code, a folder that cannot be made does not throw. The code is not looked at,
    // so the result of the run rests on the writes below.
    std::error_code error;
    for (const char* folder : {"/bmp", "/sound", "/icon"})
        std::filesystem::create_directories(data + folder, error);

    // Drawn once and used twice, for the bitmap files and for the contact sheet.
    const std::vector<Picture> pictures = draw_pictures();
    bool ok = true;
    for (const Picture& p : pictures)
        ok = write_bmp(data + "/bmp/" + p.name, p.canvas) && ok;
    ok = write_sounds(data) && ok;
    const Canvas icon = draw_icon(32), small_icon = draw_icon(16);
    ok = write_icons(data, icon, small_icon) && ok;

    // A copy, so the two icons join the sheet without being written among the bitmaps.
    std::vector<Picture> shown = pictures;
    shown.push_back({"icon", icon});
    shown.push_back({"icon 16", small_icon});
    ok = write_png(paths[1], contact_sheet(shown)) && ok;
    // Reached only after every output has been tried, so files that did succeed stay in place.
    if (!ok) {
        std::fprintf(stderr, "skyframe-assetgen: a file could not be written\n");
        return 1;
    }
    return 0;
}
