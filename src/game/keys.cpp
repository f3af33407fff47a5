/*
 * Derives a key's edge state from its current reading and the caller's previous state, the only
 * memory kept.
 */
#include "game/keys.h"

#include "platform/platform.h"

// A second poll with the key still down turns PRESSED into HELD.
void poll_key(int virtual_key, KeyState* state) {
    if (platform_key_down(virtual_key))
        *state = *state != KEY_STATE_UP ? KEY_STATE_HELD : KEY_STATE_PRESSED;
    else
        *state = (*state == KEY_STATE_PRESSED || *state == KEY_STATE_HELD) ? KEY_STATE_RELEASED
                                                                           : KEY_STATE_UP;
}
