// The page's side of the stage editor's Play: the stage the editor keeps in the browser's
// storage, a Space key sent as the keyboard would, and the run handed back to the editor.
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_editor_stage_size, (), {
    try {
        Module.editorStage = JSON.parse(localStorage.getItem("skyframe-editor-stage")).text;
        return typeof Module.editorStage === "string" ? lengthBytesUTF8(Module.editorStage) : -1;
    } catch (e) {
        return -1;
    }
});
EM_JS(int, js_editor_stage_number, (), {
    try {
        const shipped = JSON.parse(localStorage.getItem("skyframe-editor-stage")).shipped;
        return Number.isInteger(shipped) && shipped >= 1 && shipped <= 15 ? shipped : 1;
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
EM_JS(void, js_editor_run_ended, (const char* keys), {
    const text = UTF8ToString(keys);
    Module.skyframeRun = text;
    if (window.parent !== window)
        window.parent.postMessage({type : "skyframe-run", keys : text}, location.origin);
});
// clang-format on

} // namespace

bool web_editor_stage(std::string* text, int max_bytes) {
    const int size = js_editor_stage_size();
    if (size < 0 || size > max_bytes) return false;
    text->assign((size_t)size + 1, '\0');
    js_editor_stage_copy(text->data(), size);
    text->resize((size_t)size);
    return true;
}

int web_editor_stage_number() {
    return js_editor_stage_number();
}

void web_send_space(bool down) {
    js_send_space(down ? 1 : 0);
}

void web_editor_run_ended(const char* keys) {
    js_editor_run_ended(keys);
}
