// Shared state of the browser backend's pieces (page, screen, sound) and the controls of its
// test mode, which runs the game on the scripted clock of the headless backend.
#pragma once

#include <cstdint>
#include <string>

// The page's clock: milliseconds since it was loaded, with a fraction (performance.now()).
double web_now_ms();

// From the next call on, the clock reads ms (the scripted clock) instead of the page's
// performance.now(), and the ticks' input is the scripted clock and keys.
void web_set_scripted_clock(uint32_t ms);
// The keys (KEY_BIT_*) of the ticks while the clock is scripted; the keyboard is not listened
// to then.
void web_set_scripted_keys(uint8_t keys);

// The stage editor's Play: a clock that reads ms and goes on only when told (a tick at a time, as
// the simulator's), with the keys still the keyboard's.
void web_set_paced_clock(uint32_t ms);

// The stages the page hands the game (a link's stage, a pack opened from files): the file
// name and text of stage `index` of the list; false past its end, for a text over max_bytes,
// or when the page could not decode the stages.
bool web_page_stage(int index, std::string* name, std::string* text, int max_bytes);
// Why the page could not decode its stages ("" when it could).
std::string web_page_stages_problem();
// For the page's tests: the stage as the game loaded it, as JSON (Module.loadedStage).
void web_show_loaded_stage(const char* json);

// A message plate is open. A box on the desktop is modal, so no tick runs until it is closed.
bool web_plate_open();
// The frame loop has ended (Escape): the page shows its "Play again" plate.
void web_show_play_again();

// Until the page may start its audio (the first key press), the mixer is run for the time
// that passed and its output dropped, so voices end when they would have been heard ending.
void web_audio_idle();
// The first key press or touch: a page may start sound only after a gesture of the player.
void web_audio_start();

struct PlatformSurface;
// The picture and the 0x00RRGGBB lookup of the last present, for the test mode's frames; false
// before the first present and once the screen is closed.
bool web_last_present(const PlatformSurface** picture, const uint32_t** lookup);

// The page's frame loop: frame runs once a display refresh until web_stop_frames.
void web_run_frames(void (*frame)());
void web_stop_frames();
// Test mode: hands the last presented frame to the page as that of the tick; false when
// nothing was presented yet.
bool web_test_frame(int tick);
// Test mode: the run ended after `ticks` ticks, with an error or none (null), and the time of
// each tick with its present in milliseconds.
void web_test_done(int ticks, const char* error, const double* tick_ms, int count);
