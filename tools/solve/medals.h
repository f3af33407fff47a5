// A stage's target times, worked out from its proofs rather than picked by hand: gold is the
// human-paced player's median clear, silver and bronze fixed steps above it, and the solver's
// own clear a fourth mark, the machine's line. All in ticks of play.
#pragma once

#include "limit_rule.h"
#include "run/medal_table.h"

#include <cstdint>

// Silver is a quarter slower than gold, bronze half again; each rounded up to a whole tick.
constexpr uint64_t MEDAL_SILVER_QUARTERS = 5;
constexpr uint64_t MEDAL_BRONZE_HALVES = 3;

// The medals of a stage with the solver's clear and at least one human-paced run; gold (and
// silver and bronze with it) is 0 when the median run did not clear.
Medals stage_medals(const StageRuns& runs);
