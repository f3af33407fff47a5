// The page's scripts as the entry asks them: the stage the editor keeps in the browser's
// storage, a Space key sent as the keyboard would, and the run handed back to the editor.
#include "page_bridge.h"

#include "game/stage.h"
#include "platform/web/page_names.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_editor_stage_size, (const char* key), {
    try {
        Module.editorStage = JSON.parse(localStorage.getItem(UTF8ToString(key))).text;
        return typeof Module.editorStage === "string" ? lengthBytesUTF8(Module.editorStage) : -1;
    } catch (e) {
        return -1;
    }
});
EM_JS(int, js_editor_stage_number, (const char* key, int last), {
    try {
        const shipped = JSON.parse(localStorage.getItem(UTF8ToString(key))).shipped;
        return Number.isInteger(shipped) && shipped >= 1 && shipped <= last ? shipped : 1;
    } catch (e) {
        return 1;
    }
});
EM_JS(void, js_editor_stage_copy, (char* buffer, int size), {
    stringToUTF8(Module.editorStage, buffer, size + 1);
});
EM_JS(void, js_send_space, (int down), {
    window.dispatchEvent(new KeyboardEvent(down ? "keydown" : "keyup", {code : "Space", key : " "}));
});
EM_JS(void, js_editor_run_ended, (const char* type, const char* keys), {
    const text = UTF8ToString(keys);
    Module.skyframeRun = text;
    if (window.parent !== window)
        window.parent.postMessage({type : UTF8ToString(type), keys : text}, location.origin);
});
// clang-format on

} // namespace

int web_editor_stage(std::string* text, int max_bytes) {
    const int size = js_editor_stage_size(page_names::EDITOR_STAGE_KEY);
    if (size < 0 || size > max_bytes) return size;
    text->assign((size_t)size + 1, '\0');
    js_editor_stage_copy(text->data(), size);
    text->resize((size_t)size);
    return size;
}

int web_editor_stage_number() {
    return js_editor_stage_number(page_names::EDITOR_STAGE_KEY, MAX_STAGES);
}

void web_send_space(bool down) {
    js_send_space(down ? 1 : 0);
}

void web_editor_run_ended(const char* keys) {
    js_editor_run_ended(page_names::RUN_MESSAGE, keys);
}
