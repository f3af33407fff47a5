// A copy of everything a tick can change, to try a move and take it back: the live slots of the
// task pool and the state the game keeps outside it (game_state.h).
// The heap blocks the records point to (tiles, enemy list, scripts) are not copied: they do not
// change during a stage attempt, so a snapshot is good only within the attempt it was taken in.
// The clock and the keys that are down belong to the platform and are not part of it.
#pragma once

#include <cstddef>
#include <cstdint>

// The most bytes a snapshot takes: every slot live with a full work area. Only whole ticks are
// saved and restored: between two ticks no task is dead.
size_t snapshot_max_bytes();
// Writes the snapshot to out, which holds at least snapshot_max_bytes() bytes; returns its
// size, which grows with the live tasks and the bytes their records use.
size_t snapshot_save(uint8_t* out);
// Puts the game back as it was saved. The slots live now but not then become free.
void snapshot_restore(const uint8_t* in);
