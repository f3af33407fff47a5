/*
 * Text passes between C++ strings and the browser's storage through small script functions, which
 * turn a refused or failing access into a return value. A read takes two calls: js_storage_size
 * parks the text in Module.storageRead and gives its length, then js_storage_copy copies it out
 * and drops it, so no other read may come between. Writing and copying take one call each.
 */
#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_storage_size, (const char* key), {
    try {
        Module.storageRead = Skyframe.storage().getItem(UTF8ToString(key));
    } catch (e) {
        Module.storageRead = null;
    }
    return typeof Module.storageRead === "string" ? lengthBytesUTF8(Module.storageRead) : -1;
});
// Into the buffer, or (null) nowhere: the text read is let go either way.
EM_JS(void, js_storage_copy, (char* buffer, int size), {
    if (buffer) stringToUTF8(Module.storageRead, buffer, size + 1);
    Module.storageRead = null;
});
EM_JS(int, js_storage_write, (const char* key, const char* text), {
    try {
        Skyframe.storage().setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, js_storage_copy_item, (const char* from, const char* to), {
    try {
        const storage = Skyframe.storage();
        // A missing source reads as null, so an empty text is then stored under `to`.
        storage.setItem(UTF8ToString(to), storage.getItem(UTF8ToString(from)) || "");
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

StorageRead web_storage_read(const char* key, std::string* text, int max_bytes) {
    const int size = js_storage_size(key);
    if (size < 0) return STORAGE_READ_NONE;
    if (size > max_bytes) {
        // Nothing is copied, so the size does not matter; the call only lets go of the parked
        // text.
        js_storage_copy(nullptr, -1);
        return STORAGE_READ_TOO_LARGE;
    }
    // One byte more for the zero stringToUTF8 writes at the end; a kept empty text has size 0 and
    // still reads as OK.
    text->assign((size_t)size + 1, '\0');
    js_storage_copy(text->data(), size);
    text->resize((size_t)size);
    return STORAGE_READ_OK;
}

bool web_storage_copy(const char* from, const char* to) {
    return js_storage_copy_item(from, to) == 1;
}

bool web_storage_write(const char* key, const std::string& text) {
    return js_storage_write(key, text.c_str()) == 1;
}

void web_show_records(const std::string& table, const std::string& hash, const std::string& error) {
    js_show_records(table.c_str(), hash.c_str(), error.c_str());
}
