// Sound in the page: Web Audio pulls stereo 16-bit frames from the mixer at its rate. The
// toolchain has no audio worklets that could call the mixer, so a ScriptProcessorNode does,
// on the page's one thread: the mixer needs no lock.
#include "media/mixer.h"
#include "platform/audio.h"
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {
bool g_open;
bool g_started;
// The page's milliseconds up to which the mixer has run while nothing could be heard.
double g_idle_until = -1;

constexpr int MIX_FRAMES = 4096;
int16_t g_mix[MIX_FRAMES * MIXER_CHANNELS];

// False where the browser has no Web Audio. The mixer's 48000 frames a second are the
// context's own rate; the browser converts to the device's.
// clang-format off
EM_JS(int, js_audio_start, (int rate, int frames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    // A key the page sent itself (a link's stage leaves the title so) is no gesture of the
    // player's: a context made then would stay suspended, and the game silent.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
    try {
        const ctx = new Context({sampleRate: rate});
        const node = ctx.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = (e) => {
            const left = e.outputBuffer.getChannelData(0);
            const right = e.outputBuffer.getChannelData(1);
            const n = left.length;
            const at = Module._web_audio_mix(n) >> 1;
            for (let i = 0; i < n; ++i) {
                left[i] = HEAP16[at + 2 * i] / 32768;
                right[i] = HEAP16[at + 2 * i + 1] / 32768;
            }
        };
        node.connect(ctx.destination);
        ctx.resume();
        Module.skyframeAudio = {ctx: ctx, node: node};
        return 1;
    } catch (e) {
        return 0;
    }
});

// A context made in a gesture the browser does not count (a finger going down) waits for the
// next one to be let play.
EM_JS(void, js_audio_resume, (), {
    const a = Module.skyframeAudio;
    if (a && a.ctx.state === "suspended") a.ctx.resume();
});

EM_JS(void, js_audio_stop, (), {
    const a = Module.skyframeAudio;
    if (!a) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.ctx.close();
    Module.skyframeAudio = null;
});
// clang-format on
} // namespace

// The audio callback: the next `frames` mixed frames, at most MIX_FRAMES.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* web_audio_mix(int frames) {
    if (frames > MIX_FRAMES) frames = MIX_FRAMES;
    if (g_open) mixer_mix(g_mix, frames);
    return g_mix;
}

// The device is there from the start; it is heard from the first key press on.
bool platform_audio_open() {
    g_open = true;
    g_idle_until = web_now_ms();
    return true;
}

void platform_audio_close() {
    js_audio_stop();
    g_open = false;
    g_started = false;
}

void platform_audio_lock() {}
void platform_audio_unlock() {}

void web_audio_idle() {
    if (!g_open || g_started) return;
    const double now = web_now_ms();
    int frames = (int)((now - g_idle_until) * (MIXER_RATE / 1000.0));
    if (frames <= 0) return;
    g_idle_until += frames * (1000.0 / MIXER_RATE);
    // A page that was not drawn for long (a hidden tab) catches up one second at most.
    if (frames > MIXER_RATE) frames = MIXER_RATE;
    while (frames > 0) {
        const int n = frames < MIX_FRAMES ? frames : MIX_FRAMES;
        mixer_mix(g_mix, n);
        frames -= n;
    }
}

void web_audio_start() {
    if (!g_open) return;
    if (g_started) return js_audio_resume();
    web_audio_idle();
    g_started = js_audio_start(MIXER_RATE, 1024) != 0;
}
