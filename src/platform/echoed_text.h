// Text from outside (a path, an option's value, a line of a file) as a message echoes it: on
// one line, with nothing a terminal would act on. A NUL, a newline or an escape sequence shows
// as \0, \n or \x1b; bytes that are not UTF-8 show as \xHH; past 200 characters the text is
// cut, saying how long it was.
#pragma once

#include <string>
#include <string_view>

// The text between single quotes: 'loud', 'a\'b'.
std::string quoted(std::string_view text);

// The same without the quotes, for a path at the start of a line or after "in".
std::string printable(std::string_view text);
