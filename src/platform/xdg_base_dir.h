// Where a program keeps a user's files, by the XDG base directory rules: the folder a variable
// names when it is an absolute path, else a folder under the home. A relative path is ignored,
// as the rules ask: taken as it stands, it would land inside whatever folder the program has
// changed into by then (the game's data folder).
#pragma once

#include <string>

// $variable when it is an absolute path, else $HOME/under_home when HOME is one; "" when
// neither is. *note says what was ignored and, when "" is returned, why: "XDG_DATA_HOME 'x' is
// not an absolute path; it is ignored", "HOME is not set", "HOME 'h' is not an absolute path",
// each value echoed quoted; empty when nothing was.
std::string xdg_base_dir(const char* variable, const char* under_home, std::string* note);
