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

bool write_sounds(const std::string& data) {
    bool ok = true;
    for (int n = 0; n < 7; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/sound/sound_%02d.wav", n);
        ok = write_wav(data + name, synthesise_sound(n), SOUND_RATE) && ok;
    }
    return ok;
}

// The window's icon, and the desktop's icon sizes, each a whole multiple of one of the two
// drawings.
bool write_icons(const std::string& data, const Canvas& icon, const Canvas& small_icon) {
    bool ok = write_bmp(data + "/icon/skyframe.bmp", icon);
    const struct {
        int size;
        const Canvas& from;
    } desktop_icons[] = {{16, small_icon}, {32, icon},  {48, small_icon},
                         {64, icon},       {128, icon}, {256, icon}};
    for (const auto& d : desktop_icons) {
        const std::string name = "/icon/skyframe-" + std::to_string(d.size) + ".png";
        ok = write_png(data + name, scaled(d.from, d.size / d.from.width)) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyframe-assetgen DATA_DIR CONTACT_SHEET_PNG\n");
        return 2;
    }
    const std::string data = argv[1];
    std::error_code error;
    for (const char* folder : {"/bmp", "/sound", "/icon"})
        std::filesystem::create_directories(data + folder, error);

    const std::vector<Picture> pictures = draw_pictures();
    bool ok = true;
    for (const Picture& p : pictures)
        ok = write_bmp(data + "/bmp/" + p.name, p.canvas) && ok;
    ok = write_sounds(data) && ok;
    const Canvas icon = draw_icon(32), small_icon = draw_icon(16);
    ok = write_icons(data, icon, small_icon) && ok;

    std::vector<Picture> shown = pictures;
    shown.push_back({"icon", icon});
    shown.push_back({"icon 16", small_icon});
    ok = write_png(argv[2], contact_sheet(shown)) && ok;
    if (!ok) {
        std::fprintf(stderr, "skyframe-assetgen: a file could not be written\n");
        return 1;
    }
    return 0;
}
