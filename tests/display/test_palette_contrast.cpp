// The presentation palettes on frames of every stage: each stage's proof played on the shipped
// pictures, a frame of play every few ticks, and on each the hazards (needle tiles and harmful
// enemies, their painted parts without the outlines) against the backdrop, as WCAG measures
// two colours' contrast: (L1 + 0.05) / (L2 + 0.05), L the relative luminance of each side's
// median pixel. Colour vision deficiencies are simulated with the matrices of Machado, Oliveira
// and Fernandes (2009) at full severity, applied to linear RGB. The contrast palette must keep
// 3:1 for normal vision, the safe one under each deficiency too.
#include "tests/support/game_fixture.h"

#include "game/live_tasks.h"
#include "media/presented_palette.h"
#include "run/key_script.h"
#include "run/scripted_tick.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fs = std::filesystem;

namespace {

using Matrix = std::array<double, 9>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision VISIONS[] = {
    {"normal", {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};
constexpr int VISION_COUNT = (int)(sizeof VISIONS / sizeof VISIONS[0]);

double linear(uint32_t channel) {
    const double c = (double)channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of 0x00RRGGBB as the vision sees it.
double luminance(uint32_t colour, const Matrix& m) {
    const double rgb[3] = {linear(colour >> 16 & 0xFF), linear(colour >> 8 & 0xFF),
                           linear(colour & 0xFF)};
    double seen[3];
    for (int row = 0; row < 3; ++row)
        seen[row] = std::clamp(
            m[row * 3] * rgb[0] + m[row * 3 + 1] * rgb[1] + m[row * 3 + 2] * rgb[2], 0.0, 1.0);
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

using Histogram = std::array<uint32_t, 256>;

// The luminance of the histogram's median pixel.
double median_luminance(const Histogram& pixels, const double lum[256]) {
    int order[256];
    uint64_t total = 0;
    for (int i = 0; i < 256; ++i) {
        order[i] = i;
        total += pixels[i];
    }
    std::sort(order, order + 256, [&](int a, int b) { return lum[a] < lum[b]; });
    uint64_t seen = 0;
    for (int i : order)
        if ((seen += pixels[i]) * 2 >= total) return lum[i];
    return 0.0;
}

// One frame of play: its hazards' and backdrop's pixels, and the colours it was shown in.
struct Sample {
    Histogram hazard{}, backdrop{};
    uint32_t live[256];
};

// Fewer painted pixels than this in view is a hazard at the picture's edge.
constexpr uint32_t LEAST_HAZARD = 200;

bool outline(uint8_t index) {
    return index == C_BLACK || index == C_INK || index == C_INK_SOFT;
}

// The frame in the back buffer, once the tick has drawn it; false with too little hazard in
// view. *hazards says whether the stage has any.
bool take_sample(Sample* s, bool* hazards) {
    GameRecord* game = root_game(live_root());
    Task* map_task = live_task(game->map_task, PRIORITY_MAP);
    if (!map_task) return false;
    const MapRecord* map = record_of<MapRecord>(map_task);
    int32_t pitch = 0;
    const uint8_t* pixels = back_buffer_pixels(&pitch);
    std::vector<uint8_t> in_hazard((size_t)SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    auto mark = [&](int x0, int y0, int w, int h) {
        for (int y = std::max(0, y0); y < std::min(SCREEN_HEIGHT, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(SCREEN_WIDTH, x0 + w); ++x)
                in_hazard[(size_t)y * SCREEN_WIDTH + x] = 1;
    };
    for (int r = 0; r < map->height; ++r)
        for (int c = 0; c < map->width; ++c)
            if (map->tiles[(size_t)r * map->width + c] == TILE_NEEDLE && (*hazards = true))
                mark(c * 48 - map->camera_x, r * 48 - map->camera_y, 48, 48);
    for (int i = 0; i < game->enemy_count; ++i) {
        Task* t = live_task(game->enemies[i], PRIORITY_ENEMY);
        const EnemyRecord* e = t ? record_of<EnemyRecord>(t) : nullptr;
        if (e && e->harmful == 1 && !e->defeated && (*hazards = true))
            mark(e->x - map->camera_x, e->y - map->camera_y, e->w, e->h);
    }
    uint32_t hazard = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint8_t index = pixels[(size_t)y * pitch + x];
            if (palette_role(index) == ROLE_BACKDROP)
                ++s->backdrop[index];
            else if (in_hazard[(size_t)y * SCREEN_WIDTH + x] && !outline(index)) {
                ++s->hazard[index];
                ++hazard;
            }
        }
    for (int i = 0; i < 256; ++i) {
        const Rgb c = display_palette_entry(i);
        s->live[i] = (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
    }
    return hazard >= LEAST_HAZARD;
}

// Frames of play of the stage's proof, one every few ticks, up to its goal; *hazards says
// whether the stage has any.
std::vector<Sample> stage_samples(const fs::path& replay, int stage, bool* hazards) {
    std::vector<Sample> samples;
    std::string text, error;
    KeyScript script;
    if (read_key_file(replay.string(), &text, &error) != KEY_FILE_OK ||
        !parse_key_script(text, &script, &error)) {
        ADD_FAILURE() << error;
        return samples;
    }
    reset_run_state();
    EXPECT_TRUE(display_init());
    EXPECT_TRUE(sound_init());
    ScriptedClock clock{SCRIPTED_CLOCK_START, TICK_MS};
    KeyCursor cursor = key_cursor(&script);
    for (uint64_t tick = 0; tick < script.total_ticks; ++tick) {
        const RootChange change = run_scripted_tick(&clock, next_keys(&cursor), stage);
        if (change.after != play_watch || tick % 8) continue;
        Sample s;
        if (take_sample(&s, hazards)) samples.push_back(s);
    }
    game_shutdown();
    sound_shutdown();
    display_shutdown();
    return samples;
}

// The least contrast over a stage's frames, for each palette and vision.
using Contrasts = std::array<std::array<double, VISION_COUNT>, PRESENTED_PALETTES>;

Contrasts least_contrasts(const std::vector<Sample>& samples) {
    Contrasts least;
    for (auto& row : least)
        row.fill(1e9);
    for (const Sample& s : samples)
        for (int p = 0; p < PRESENTED_PALETTES; ++p) {
            uint32_t shown[256];
            presented_colours((PresentedPalette)p, s.live, shown);
            for (int v = 0; v < VISION_COUNT; ++v) {
                double lum[256];
                for (int i = 0; i < 256; ++i)
                    lum[i] = luminance(shown[i], VISIONS[v].m);
                const double hazard = median_luminance(s.hazard, lum);
                const double backdrop = median_luminance(s.backdrop, lum);
                const double ratio =
                    (std::max(hazard, backdrop) + 0.05) / (std::min(hazard, backdrop) + 0.05);
                least[p][v] = std::min(least[p][v], ratio);
            }
        }
    return least;
}

} // namespace

TEST(PaletteContrast, HazardsStandOutOfTheBackdropOnEveryStage) {
    const fs::path data = SKYFRAME_DATA_DIR;
    ScratchData scratch{"palettes"};
    const struct {
        const char* set;
        fs::path stages, replays;
    } sets[] = {{"classic", data / "stage", data / "replays"},
                {"expert", data / "stages-expert", data / "stages-expert" / "replays"}};
    for (const auto& set : sets) {
        scratch.make_data(set.set, set.stages);
        scratch.enter(set.set);
        Contrasts least;
        for (auto& row : least)
            row.fill(1e9);
        int least_stage[PRESENTED_PALETTES][VISION_COUNT] = {};
        for (int stage = 1; stage <= MAX_STAGES; ++stage) {
            bool hazards = false;
            const std::vector<Sample> samples =
                stage_samples(set.replays / (stage_name(stage) + ".keys"), stage, &hazards);
            // A stage without hazards has nothing to measure; one with some shows them.
            ASSERT_EQ(samples.empty(), !hazards) << set.set << " stage " << stage;
            if (!hazards) std::printf("%s stage %d: no hazards\n", set.set, stage);
            const Contrasts c = least_contrasts(samples);
            for (int p = 0; p < PRESENTED_PALETTES; ++p)
                for (int v = 0; v < VISION_COUNT; ++v)
                    if (c[p][v] < least[p][v]) {
                        least[p][v] = c[p][v];
                        least_stage[p][v] = stage;
                    }
        }
        // The figures, the least over the set's stages and the stage that has it.
        for (int p = 0; p < PRESENTED_PALETTES; ++p) {
            std::string line = std::string(set.set) + " " + PALETTE_NAMES[p] + ":";
            for (int v = 0; v < VISION_COUNT; ++v) {
                char figure[64];
                std::snprintf(figure, sizeof figure, " %s %.2f (stage %d)", VISIONS[v].name,
                              least[p][v], least_stage[p][v]);
                line += figure;
            }
            std::printf("%s\n", line.c_str());
        }
        EXPECT_GE(least[PALETTE_CONTRAST][0], 3.0) << set.set;
        for (int v = 0; v < VISION_COUNT; ++v)
            EXPECT_GE(least[PALETTE_SAFE][v], 3.0) << set.set << " " << VISIONS[v].name;
    }
}

// The palette recolours the presented picture alone: the back buffer keeps its indices and the
// display palette its colours, and a live entry is recoloured from its colour of the moment.
TEST(PresentedPalettes, OnlyThePresentedPictureIsRecoloured) {
    reset_run_state();
    ASSERT_TRUE(display_init());
    const struct {
        uint8_t index;
        Rgb design;
    } entries[] = {{STEEL + 7, {226, 230, 238}},    // a needle's lit steel
                   {NIGHT + 1, {20, 18, 48}},       // the backdrop
                   {PALETTE_LIVE_LIGHT, {0, 0, 0}}, // a backdrop light while a stage loads
                   {STONE + 5, {200, 158, 108}}};   // a block, kept
    int32_t pitch = 0;
    uint8_t* pixels = back_buffer_pixels(&pitch);
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Rgb c = entries[i].design;
        set_palette_entry(entries[i].index, c.red, c.green, c.blue);
        pixels[i] = entries[i].index;
    }
    PlatformPreferences preferences;
    for (int p = 0; p < PRESENTED_PALETTES; ++p) {
        preferences.palette = (PresentedPalette)p;
        platform_set_preferences(preferences);
        present_frame();
        const uint32_t* shown = headless_screen_pixels();
        for (size_t i = 0; i < std::size(entries); ++i) {
            const Rgb c = entries[i].design;
            const uint32_t design = (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
            const bool recoloured =
                p != PALETTE_DESIGN && palette_role(entries[i].index) != ROLE_KEPT && design != 0;
            EXPECT_EQ(shown[i] != design, recoloured) << PALETTE_NAMES[p] << " entry " << i;
            EXPECT_EQ(pixels[i], entries[i].index);
            const Rgb kept = display_palette_entry(entries[i].index);
            EXPECT_TRUE(kept.red == c.red && kept.green == c.green && kept.blue == c.blue);
        }
    }
    platform_set_preferences(PlatformPreferences{});
    display_shutdown();
}
