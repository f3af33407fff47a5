// The names players and stages go by. A name is printable ASCII without controls, no space at
// either end nor two together; and two names that read alike (case, 0 and O, 1 and l, rn and
// m, spaces and dots...) have one form: a player's name is the first key's that used its form.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t PLAYER_NAME_MOST = 24;
constexpr size_t STAGE_NAME_MOST = 40;

// False with the reason ("a name is 1 to 24 printable characters: ...") when the name is none.
bool check_name(const std::string& name, size_t most, std::string* why);

// The form of a name that its look-alikes share.
std::string name_form(const std::string& name);
