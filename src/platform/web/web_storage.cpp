#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_storage_size, (const char* key), {
    try {
        Module.storageRead = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        Module.storageRead = null;
    }
    return typeof Module.storageRead === "string" ? lengthBytesUTF8(Module.storageRead) : -1;
});
EM_JS(void, js_storage_copy, (char* buffer, int size), {
    stringToUTF8(Module.storageRead, buffer, size + 1);
    Module.storageRead = null;
});
EM_JS(int, js_storage_write, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, js_show_records, (const char* table, const char* hash, const char* error), {
    if (Skyframe.records)
        Skyframe.records.show(UTF8ToString(table), UTF8ToString(hash), UTF8ToString(error));
});
// clang-format on

} // namespace

bool web_storage_read(const char* key, std::string* text, int max_bytes) {
    const int size = js_storage_size(key);
    if (size < 0 || size > max_bytes) return false;
    text->assign((size_t)size + 1, '\0');
    js_storage_copy(text->data(), size);
    text->resize((size_t)size);
    return true;
}

bool web_storage_write(const char* key, const std::string& text) {
    return js_storage_write(key, text.c_str()) == 1;
}

void web_show_records(const std::string& table, const std::string& hash, const std::string& error) {
    js_show_records(table.c_str(), hash.c_str(), error.c_str());
}
