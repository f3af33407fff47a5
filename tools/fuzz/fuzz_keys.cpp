// libFuzzer target: any text as a key script. A script that reads is played tick by tick as
// far as it goes (at most 100,000 ticks), and written out again it reads back to the same text.
#include "run/key_script.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text((const char*)data, size);
    KeyScript script{};
    std::string error;
    if (!parse_key_script(text, &script, &error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    KeyCursor cursor = key_cursor(&script);
    uint64_t ticks = script.total_ticks < 100000 ? script.total_ticks : 100000;
    for (uint64_t i = 0; i < ticks + 2; ++i)
        if (next_keys(&cursor) & ~0x0F) std::abort();

    const std::string written = format_key_script(script, "fuzz");
    KeyScript again{};
    if (!parse_key_script(written, &again, &error) || again.total_ticks != script.total_ticks ||
        format_key_script(again, "fuzz") != written)
        std::abort();
    return 0;
}
