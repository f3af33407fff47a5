/*
 * Drives the display code on the headless platform, from opening the screen to saving a picture of
 * it. The first tests make the opening steps fail one at a time and check the message boxes, then
 * check that shutdown empties the sprite slots. The next ones present frames, take the surfaces
 * away and follow how a blit reloads its slot from the file. The last ones write PNG files and
 * read them back through libpng. The headless state and the sprite table are global, so the tests
 * without a fixture reset the headless state themselves.
 */
#include "media/png_writer.h"
#include "platform/error_box.h"
#include "tests/support/display_fixture.h"

#include <png.h>

#include <fstream>
#include <string>

TEST(DisplayInit, EachFailingStepShowsItsMessage) {
    struct Case {
        ScreenResult step;
        const char* message; // null: no message of its own
    };
    const Case cases[] = {
        {SCREEN_NO_DEVICE, nullptr},
        {SCREEN_NO_FULL_SCREEN, "フルスクリーン化できません"},
        {SCREEN_NO_SCALING, "解像度が変更できません"},
        {SCREEN_NO_PICTURE, "プライマリィサーフェースが生成できません"},
    };
    for (const Case& c : cases) {
        headless_reset();
        headless_display_reset();
        // The failure is armed after both resets and directly before the display_init it is meant
        // for.
        headless_fail_screen_at(c.step);
        EXPECT_FALSE(display_init()) << c.step;
        const auto& boxes = headless_message_boxes();
        if (!c.message) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // This must be an ASSERT, because the lines after it read element 0.
            ASSERT_EQ(boxes.size(), 1u) << c.step;
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].caption, "エラー発生");
            EXPECT_TRUE(boxes[0].owned);
        }
        int32_t pitch;
        // Checked before display_shutdown: a failed display_init must not leave a back buffer that
        // can be drawn on.
        EXPECT_EQ(back_buffer_pixels(&pitch), nullptr);
        display_shutdown();
        EXPECT_FALSE(headless_screen_is_open());
    }
    headless_reset();
    headless_display_reset();
    // Here the display itself fails to open, apart from the screen steps in the table, and that
    // too shows no box.
    headless_fail_display_open(true);
    EXPECT_FALSE(display_init());
    EXPECT_TRUE(headless_message_boxes().empty());
    headless_display_reset();
    headless_reset();
}

TEST(DisplayInit, ErrorBoxIsFalseAndShowsTheCaption) {
    headless_reset();
    // The caller passes only the text; error_box supplies the caption. Its false result lets a
    // failing step report and return in one statement.
    EXPECT_FALSE(error_box("DirectSoundの協調に失敗しました"));
    ASSERT_EQ(headless_message_boxes().size(), 1u);
    EXPECT_EQ(headless_message_boxes()[0].caption, "エラー発生");
    headless_reset();
}

TEST(DisplayInit, ShutdownReleasesEverythingAndIsHarmlessWhenClosed) {
    headless_reset();
    headless_display_reset();
    display_shutdown(); // never opened: nothing happens
    ASSERT_TRUE(display_init());
    EXPECT_TRUE(headless_screen_is_open());
    // The surfaces are put straight into two slots far apart, without load_sprite, so shutdown has
    // to release whatever a slot holds.
    g_sprites[0].surface = surface_create(8, 8);
    g_sprites[99].surface = surface_create(8, 8);
    display_shutdown();
    EXPECT_FALSE(headless_screen_is_open());
    EXPECT_EQ(g_sprites[0].surface, nullptr);
    EXPECT_EQ(g_sprites[99].surface, nullptr);
    int32_t pitch;
    EXPECT_EQ(back_buffer_pixels(&pitch), nullptr);
    // Closed: drawing and presenting do nothing.
    clear_back_buffer();
    present_frame();
    EXPECT_EQ(headless_present_count(), 0u);
    // A second shutdown, now after a real session, must do no harm either.
    display_shutdown();
    headless_display_reset();
}

TEST_F(DisplayTest, PresentShowsTheBackBufferThroughThePalette) {
    fill_back(0);
    SpriteSlot slot{};
    make_slot(&slot, 2, 1, [](int x, int) { return (uint8_t)(x ? 255 : 200); });
    // The two pixels land at x 638 and 639 of row 479, the last two of the 640 x 480 screen, so a
    // wrong row length or offset would show up.
    blit_sprite(639 - 1, 479, &slot, 0, 0, 2, 1);
    present_frame();
    EXPECT_EQ(headless_present_count(), 1u);
    const uint32_t* screen = headless_screen_pixels();
    EXPECT_EQ(screen[0], 0u);
    // Index 200 appears as magenta and 255 as white: the screen holds 0xRRGGBB colours taken from
    // the palette, not indices.
    EXPECT_EQ(screen[640 * 480 - 2], 0xFF00FFu);
    EXPECT_EQ(screen[640 * 480 - 1], 0xFFFFFFu);
    release_sprite(&slot);
}

TEST_F(DisplayTest, AfterALossOnlyTheSlotsDrawnAreReloaded) {
    // The test palette holds these two colours at entries 100 and 104, the indices expected on the
    // back buffer further down.
    write("a.bmp", bmp_24bit(8, 8, [](int, int) { return Rgb{100, 50, 155}; }));
    write("b.bmp", bmp_24bit(8, 8, [](int, int) { return Rgb{104, 52, 151}; }));
    SpriteSlot* a = &g_sprites[3];
    SpriteSlot* b = &g_sprites[4];
    ASSERT_TRUE(load_sprite(a, path("a.bmp").c_str()));
    ASSERT_TRUE(load_sprite(b, path("b.bmp").c_str()));
    fill_back(0);
    present_frame();
    ASSERT_EQ(headless_present_count(), 1u);

    headless_lose_surfaces();
    // The frame meets the loss: dropped, not shown.
    present_frame();
    EXPECT_EQ(headless_present_count(), 1u);

    // The first blit from a slot draws nothing and reloads that slot alone.
    clear_back_buffer();
    blit_sprite(0, 0, a, 0, 0, 8, 8);
    ASSERT_NE(a->surface, nullptr);
    EXPECT_FALSE(a->surface->lost);
    EXPECT_TRUE(b->surface->lost);
    // The path must survive the reload, since the next loss needs it again.
    EXPECT_STREQ(a->path, path("a.bmp").c_str());
    fill_back(0);
    EXPECT_EQ(back(0, 0), 0); // the back buffer was restored with the screen
    // From then on the slot draws as before.
    blit_sprite(0, 0, a, 0, 0, 8, 8);
    EXPECT_EQ(back(7, 7), 100);
    // Slot b is still lost, so this blit only reloads it and the pixel stays 0. The second blit is
    // the one that draws.
    blit_sprite(20, 0, b, 0, 0, 8, 8);
    EXPECT_EQ(back(20, 0), 0);
    EXPECT_FALSE(b->surface->lost);
    blit_sprite(20, 0, b, 0, 0, 8, 8);
    EXPECT_EQ(back(20, 0), 104);
    present_frame();
    // Two, not three: the frame dropped at the loss was never counted.
    EXPECT_EQ(headless_present_count(), 2u);
    EXPECT_EQ(headless_screen_pixels()[0], 100u << 16 | 50u << 8 | 155u);
}

TEST_F(DisplayTest, ScaledAndTextBlitsRecoverToo) {
    write("wide.bmp", bmp_24bit(320, 240, [](int, int) { return Rgb{100, 50, 155}; }));
    SpriteSlot* slot = &g_sprites[5];
    ASSERT_TRUE(load_sprite(slot, path("wide.bmp").c_str()));
    headless_lose_surfaces();
    fill_back(0);
    blit_scaled(0, 0, slot, 2.0f, 2.0f, 0, 0, 320, 240);
    // Filled again after the reload, so that the next checks start from known contents. At scale 2
    // the 320 x 240 picture covers the whole screen, and pixel 639, 479 is its far corner.
    fill_back(0);
    EXPECT_FALSE(slot->surface->lost);
    EXPECT_EQ(back(639, 479), 0);
    blit_scaled(0, 0, slot, 2.0f, 2.0f, 0, 0, 320, 240);
    EXPECT_EQ(back(639, 479), 100);

    // The same slot is lost a second time, so a reloaded surface must be recoverable as well. The
    // 0 after the blank is what triggers the reload.
    headless_lose_surfaces();
    draw_text(0, 0, " 0", slot); // the blank cell draws nothing and meets nothing
    EXPECT_FALSE(slot->surface->lost);
}

TEST_F(DisplayTest, AReloadWhoseFileIsGoneLeavesTheSlotEmpty) {
    write("gone.bmp", bmp_24bit(8, 8, [](int, int) { return Rgb{100, 50, 155}; }));
    SpriteSlot* slot = &g_sprites[6];
    ASSERT_TRUE(load_sprite(slot, path("gone.bmp").c_str()));
    std::filesystem::remove(path("gone.bmp"));
    headless_lose_surfaces();
    blit_sprite(0, 0, slot, 0, 0, 8, 8);
    // The failed reload empties the slot. Later blits then find no surface and draw nothing, and
    // no message box appears during play.
    EXPECT_EQ(slot->surface, nullptr);
    fill_back(0);
    blit_sprite(0, 0, slot, 0, 0, 8, 8);
    EXPECT_EQ(back(0, 0), 0);
    EXPECT_TRUE(headless_message_boxes().empty());
}

namespace {
// The PNG file's pixels as red, green, blue bytes; empty when it cannot be read.
std::vector<uint8_t> read_png_rgb(const std::string& file, int* width, int* height) {
    // libpng's simplified reader needs a zeroed structure with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // The format is set after the header is read and before the size is computed. It makes libpng
    // expand palette pictures to three bytes a pixel. On failure width and height are left alone,
    // so callers start them at 0.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    *width = (int)image.width;
    *height = (int)image.height;
    return rgb;
}
} // namespace

TEST_F(DisplayTest, SavesTheBackBufferAsAPngThroughTheLivePalette) {
    fill_back(255);
    SpriteSlot slot{};
    make_slot(&slot, 1, 1, [](int, int) { return (uint8_t)90; });
    blit_sprite(3, 2, &slot, 0, 0, 1, 1);
    release_sprite(&slot);
    // The entry changes after the pixel was drawn. The back buffer still holds index 90, so the
    // file shows the new colour only if the palette is read at save time.
    set_palette_entry(90, 0, 128, 255);
    std::string error;
    ASSERT_TRUE(save_back_buffer_png(path("shot.png").c_str(), &error)) << error;
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = read_png_rgb(path("shot.png"), &width, &height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    // Three bytes a pixel, 640 pixels a row: pixel 3, 2 starts at byte 3849.
    const uint8_t* at = &rgb[(2 * 640 + 3) * 3];
    EXPECT_EQ((int)at[0], 0);
    EXPECT_EQ((int)at[1], 128);
    EXPECT_EQ((int)at[2], 255);
    EXPECT_EQ((int)rgb[0], 255);
    EXPECT_FALSE(save_back_buffer_png(path("no/such/dir/shot.png").c_str(), &error));
    EXPECT_EQ(error, "cannot write " + path("no/such/dir/shot.png") +
                         ": cannot make a new file in " + path("no/such/dir/") +
                         ": No such file or directory");
}

TEST_F(DisplayTest, WritesAnyPalettizedPicture) {
    // 3x2 pixels in rows of 4 bytes, with a three-colour palette.
    const uint8_t pixels[] = {0, 1, 2, 9, 2, 1, 0, 9};
    const Rgb palette[] = {{1, 2, 3}, {40, 50, 60}, {250, 251, 252}};
    std::string png;
    ASSERT_TRUE(encode_png_indexed(pixels, 3, 2, 4, palette, 3, &png));
    // Binary mode keeps the PNG bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(path("small.png"), std::ios::binary) << png;
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = read_png_rgb(path("small.png"), &width, &height);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    // The padding value 9 must not appear: it lies outside the three-colour palette and belongs to
    // no pixel.
    const std::vector<uint8_t> want = {1,   2,   3,   40, 50, 60, 250, 251, 252,
                                       250, 251, 252, 40, 50, 60, 1,   2,   3};
    EXPECT_EQ(rgb, want);
    // Rows of 2 bytes cannot hold 3 pixels, and a palette of 0 colours cannot describe any, so
    // both calls are refused.
    EXPECT_FALSE(encode_png_indexed(pixels, 3, 2, 2, palette, 3, &png));
    EXPECT_FALSE(encode_png_indexed(pixels, 3, 2, 4, palette, 0, &png));
}
