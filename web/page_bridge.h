// What the page's entry asks of the page's scripts beyond the backend: the stage the editor
// keeps in the browser's storage, the run handed back to the editor, and a Space key sent as the
// keyboard sends it.
#pragma once

#include <string>

// The size in bytes of the stage text the editor keeps in the page's storage, -1 when there is
// none; the text is read into *text only when it holds at most max_bytes.
int web_editor_stage(std::string* text, int max_bytes);
// The number of the shipped stage the editor opened the stage from (1 to MAX_STAGES); 1 for any
// other.
int web_editor_stage_number();
// The run written down as a key script, handed to the editor that framed the page.
void web_editor_run_ended(const char* keys);
// A Space key event on the page, as if the keyboard had sent it.
void web_send_space(bool down);
