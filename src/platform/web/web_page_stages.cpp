// The page's side of the stages it hands the game: a stage from a link or a pack opened from
// files. The page's script decodes them into Module.pageStages, a list of {name, text}, or
// says in Module.pageStagesProblem why it could not.
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {

// clang-format off
// The field ("name" or "text") of stage index, or the problem for index -1; its size in UTF-8
// bytes, or -1 when there is none.
EM_JS(int, js_page_stage_size, (int index, int text), {
    const stages = Module.pageStages || [];
    const value = index < 0 ? Module.pageStagesProblem
                            : stages[index] && stages[index][text ? "text" : "name"];
    Module.pageStageValue = value;
    return typeof value === "string" ? lengthBytesUTF8(value) : -1;
});
EM_JS(void, js_page_stage_copy, (char* buffer, int size), {
    stringToUTF8(Module.pageStageValue, buffer, size + 1);
});
EM_JS(void, js_loaded_stage, (const char* json), {
    Module.loadedStage = JSON.parse(UTF8ToString(json));
    if (Module.onStageLoaded) Module.onStageLoaded();
});
// clang-format on

bool page_value(int index, int text, std::string* value, int max_bytes) {
    const int size = js_page_stage_size(index, text);
    if (size < 0 || size > max_bytes) return false;
    value->assign((size_t)size + 1, '\0');
    js_page_stage_copy(value->data(), size);
    value->resize((size_t)size);
    return true;
}

} // namespace

bool web_page_stage(int index, std::string* name, std::string* text, int max_bytes) {
    return page_value(index, 0, name, 256) && page_value(index, 1, text, max_bytes);
}

std::string web_page_stages_problem() {
    std::string problem;
    return page_value(-1, 0, &problem, 1000) ? problem : "";
}

void web_show_loaded_stage(const char* json) {
    js_loaded_stage(json);
}
