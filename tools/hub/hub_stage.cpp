/*
 * Reads a stage name into its kind and its number or id, and spells the name back from them.
 */
#include "hub_stage.h"

#include "game/flow.h"

bool parse_stage_ref(const std::string& name, StageRef* ref) {
    *ref = StageRef{};
    if (name == HUB_GAME) {
        ref->kind = STAGE_GAME;
        return true;
    }
    const std::string prefix = HUB_SHIPPED_PREFIX;
    if (name.rfind(prefix, 0) == 0) {
        const std::string digits = name.substr(prefix.size());
        // Exactly two digits, so each shipped stage has one name: "shipped:07" is stage 7,
        // "shipped:7" is refused.
        if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' ||
            digits[1] > '9')
            return false;
        ref->kind = STAGE_SHIPPED;
        ref->number = (digits[0] - '0') * 10 + (digits[1] - '0');
        // The range is checked after the fields are set, so *ref means nothing when this is false.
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
        return HUB_GAME;
    case STAGE_HUB:
        return ref.id;
    case STAGE_SHIPPED:
        break;
    }
    return hub_shipped_name(ref.number);
}
