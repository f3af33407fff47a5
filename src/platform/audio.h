// The sound device. It plays what mixer_mix produces (stereo, signed 16-bit, MIXER_RATE) from a
// callback of its own; the game changes voices only while it holds the device's lock.
#pragma once

// Opens the default playback device and starts it; false when there is none to be had.
bool platform_audio_open();
void platform_audio_close();
// Keeps the callback out while voices change; does nothing while no device is open.
void platform_audio_lock();
void platform_audio_unlock();
