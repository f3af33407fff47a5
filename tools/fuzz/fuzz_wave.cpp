// libFuzzer target: any bytes as a sound file, loaded by load_wave into an entry of the sound
// table and then mixed: played once, looped and stopped, as the device's callback would pull it.
#include "fuzz_files.h"

#include "platform/headless/headless.h"
#include "sound/sound.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_devices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_input("input.wav", data, size);
    SoundBuffer** entry = &g_sounds[0];
    const bool loaded = load_wave(entry, path.c_str());
    // A failed load shows its box and leaves the entry empty.
    if (loaded == (*entry == nullptr) || loaded == !headless_message_boxes().empty()) std::abort();
    headless_message_boxes().clear();
    static int16_t out[2 * 4096];
    play_sound(*entry);
    headless_pull_audio(out, 4096);
    play_sound_looping(*entry);
    headless_pull_audio(out, 4096);
    headless_pull_audio(out, 4096);
    stop_sound(*entry);
    headless_pull_audio(out, 64);
    release_sound(entry);
    return 0;
}
