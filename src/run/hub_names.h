// How a hub names the stages it keeps boards of, for the hub and for the game that sends it
// runs: the game's own stages "shipped:01" to "shipped:15", the whole game "game", and a stage
// uploaded to the hub its id, the first 32 hex digits of the SHA-256 of its text. A run's speed
// is a percentage, full speed 100.
#pragma once

#include <cstddef>
#include <string>

constexpr char HUB_SHIPPED_PREFIX[] = "shipped:";
constexpr char HUB_GAME[] = "game";
constexpr size_t HUB_STAGE_ID_DIGITS = 32;
// A player is a random key of 128 bits the game makes once, sent as 32 hex digits.
constexpr size_t HUB_KEY_DIGITS = 32;
constexpr int HUB_SPEED_FULL = 100;
// The header every file of the site a hub serves (--site) carries: the page finds by it that its
// own server is a hub, without asking a plain server for an address it does not have.
constexpr char HUB_SITE_HEADER[] = "X-Skyframe-Hub";

// The runs waiting for a hub, in the records' folder: one key script a file, named
// TIME-STAGE.keys (1767571234567-shipped:03.keys) for when it was kept and for its stage.
constexpr const char* HUB_QUEUE = "hub-queue";
constexpr const char* HUB_QUEUE_ENDING = ".keys";

// "shipped:03" for stage 3.
std::string hub_shipped_name(int stage);

// Whether the text is exactly `digits` lower-case hex digits.
bool is_hex_id(const std::string& text, size_t digits);
