// The one list of the game's state holds every writable global of the game: read from the
// game's own objects (objdump), each global of the tasks, display, sound and game layers, and of
// the media below them (whose caches could change what is drawn), is in the list, or is named
// below as what else it is. A global added anywhere else fails here until it joins the list (and
// so the snapshot) or is named as not being state.
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// Object file and symbol, as objdump names them, of what is not the game's state.
const std::map<std::string, const char*> NOT_GAME_STATE = {
    {"display_device.cpp.o (anonymous namespace)::g_device", "the screen device is open"},
    {"display_device.cpp.o g_primary", "the screen's surface"},
    {"display_device.cpp.o (anonymous namespace)::g_shown_lookup",
     "the palette as the player's choice recolours it for the screen"},
    {"display_device.cpp.o (anonymous namespace)::g_overlay",
     "the shell's notice and timer over frames"},
    {"display_device.cpp.o g_back_buffer", "the frame being drawn, cleared every tick"},
    {"display_device.cpp.o g_present_frames", "the host's choice to show frames, fixed for a run"},
    {"drawing.cpp.o g_draw_frames", "the host's choice to draw, fixed for a whole run"},
    {"flow.cpp.o g_stage_count", "the stages of the set the program plays, chosen on the title"},
    {"stage.cpp.o (anonymous namespace)::g_read_watcher",
     "the host's watch on the stage files read, for its records"},
    {"drawing.cpp.o (anonymous namespace)::g_fill_pending",
     "the frame's fill, not yet carried out"},
    {"drawing.cpp.o (anonymous namespace)::g_pending_value",
     "the frame's fill, not yet carried out"},
    {"palette.cpp.o (anonymous namespace)::g_cache_valid", "a cache of the palette lookup"},
    {"palette.cpp.o (anonymous namespace)::g_cache", "a cache of the palette lookup"},
    {"palette.cpp.o (anonymous namespace)::g_lookup", "the palette as the screen takes it"},
    {"palette.cpp.o (anonymous namespace)::g_file_colours", "the palette file's colours"},
    {"palette.cpp.o (anonymous namespace)::g_live",
     "the palette; the game turns only GAME_STATE_PALETTE"},
    {"palette.cpp.o (anonymous namespace)::g_generation", "which palette the bitmap cache holds"},
    {"bitmap_cache.cpp.o (anonymous namespace)::g_entries", "decoded bitmaps kept across loads"},
    {"bitmap_cache.cpp.o (anonymous namespace)::g_calls", "the bitmap cache's age counter"},
    {"sprites.cpp.o g_sprites", "the sprite table: pictures loaded from their files"},
    {"sound.cpp.o g_play_sounds", "the host's choice to be heard, cleared only by a check"},
    {"sound.cpp.o g_sounds", "the sound table: sounds loaded from their files"},
    {"sound.cpp.o (anonymous namespace)::g_device_open", "the sound device is open"},
    {"sound.cpp.o (anonymous namespace)::g_log", "the tick's sound log, for the simulator"},
    {"sound.cpp.o (anonymous namespace)::g_log_count", "the tick's sound log, for the simulator"},
    {"surface.cpp.o (anonymous namespace)::g_live", "every live surface, for a loss to reach"},
    {"surface_caches.cpp.o g_surface_caches",
     "the drawing's fast paths' caches, all in one record: they draw the pixels of the plain "
     "copies, which test_display_surface.cpp checks"},
    {"surface_caches.cpp.o (anonymous namespace)::g_fast_paths",
     "the drawing's fast paths, all on but in tests and benchmarks"},
    {"mixer.cpp.o (anonymous namespace)::g_playing", "the sounds the device is playing"},
    {"mixer.cpp.o (anonymous namespace)::g_playing_count", "the sounds the device is playing"},
    {"mixer.cpp.o (anonymous namespace)::g_volume", "the player's volume"},
    {"plate.cpp.o (anonymous namespace)::g_pause_text",
     "the pause plate's words for the controls in use"},
};

// "member symbol" for every object in a writable data section of the archive.
std::set<std::string> writable_globals(const char* archive) {
    std::set<std::string> found;
    FILE* pipe = popen(("objdump -t -C '" + std::string(archive) + "'").c_str(), "r");
    if (!pipe) return found;
    const std::regex member(R"(^(\S+\.o):\s+file format)");
    const std::regex object(R"(^[0-9a-f]+ .{7} (\S+)\s+[0-9a-f]+ (.*)$)");
    std::string current;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::smatch m;
        if (std::regex_search(text, m, member)) {
            current = m[1];
            continue;
        }
        if (!std::regex_match(text, m, object)) continue;
        const std::string section = m[1], name = m[2];
        const bool writable = section.rfind(".bss", 0) == 0 || section.rfind(".tbss", 0) == 0 ||
                              section.rfind(".tdata", 0) == 0 ||
                              (section.rfind(".data", 0) == 0 && section.rfind(".data.rel.ro", 0));
        // Compiler and sanitizer bookkeeping: hidden references, guards, reserved names.
        if (!writable || name[0] == '.' || name.rfind("__", 0) == 0 ||
            name.rfind("guard variable", 0) == 0)
            continue;
        found.insert(current + " " + name);
    }
    pclose(pipe);
    return found;
}

TEST(GameState, EveryWritableGlobalOfTheGameIsListedOrNamedAsSomethingElse) {
    std::set<std::string> globals;
    for (const char* archive : {SKYFRAME_CORE_LIB, SKYFRAME_MEDIA_LIB}) {
        const std::set<std::string> found = writable_globals(archive);
        ASSERT_FALSE(found.empty()) << "objdump found nothing in " << archive;
        globals.insert(found.begin(), found.end());
    }
    std::set<std::string> listed;
    for (const GameStateField& f : GAME_STATE_FIELDS)
        listed.insert(f.name);
    for (const std::string& global : globals) {
        const std::string name = global.substr(global.find(' ') + 1);
        EXPECT_TRUE(listed.count(name) || NOT_GAME_STATE.count(global))
            << global << " is neither in GAME_STATE_FIELDS nor named as something else";
    }
    // And every field of the list belongs to a global the objects hold.
    for (const std::string& name : listed) {
        bool held = false;
        for (const std::string& global : globals)
            held = held || global.substr(global.find(' ') + 1) == name;
        EXPECT_TRUE(held) << name;
    }
}

} // namespace
