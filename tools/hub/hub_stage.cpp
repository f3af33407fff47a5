#include "hub_stage.h"

#include "game/flow.h"

#include <cstdio>

namespace {

constexpr const char* SHIPPED_PREFIX = "shipped:";
constexpr const char* GAME_NAME = "game";

} // namespace

bool is_hex_id(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool parse_stage_ref(const std::string& name, StageRef* ref) {
    *ref = StageRef{};
    if (name == GAME_NAME) {
        ref->kind = STAGE_GAME;
        return true;
    }
    const std::string prefix = SHIPPED_PREFIX;
    if (name.rfind(prefix, 0) == 0) {
        const std::string digits = name.substr(prefix.size());
        if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' ||
            digits[1] > '9')
            return false;
        ref->kind = STAGE_SHIPPED;
        ref->number = (digits[0] - '0') * 10 + (digits[1] - '0');
        return ref->number >= 1 && ref->number <= MAX_STAGES;
    }
    if (!is_hex_id(name, HUB_STAGE_ID_DIGITS)) return false;
    ref->kind = STAGE_HUB;
    ref->id = name;
    return true;
}

std::string stage_ref_name(const StageRef& ref) {
    switch (ref.kind) {
    case STAGE_GAME:
        return GAME_NAME;
    case STAGE_HUB:
        return ref.id;
    case STAGE_SHIPPED:
        break;
    }
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d", SHIPPED_PREFIX, ref.number);
    return name;
}
