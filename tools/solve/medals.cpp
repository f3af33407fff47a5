/*
 * Derives the slower medals from gold in whole ticks, without floating point.
 */
#include "medals.h"

Medals stage_medals(const StageRuns& runs) {
    Medals m;
    m.solver = runs.solver_ticks;
    m.gold = median_clear(runs.human);
    // Adding 3 before dividing by 4 rounds up: gold 1001 gives 1252, and gold 0 stays 0.
    m.silver = (m.gold * MEDAL_SILVER_QUARTERS + 3) / 4;
    m.bronze = (m.gold * MEDAL_BRONZE_HALVES + 1) / 2;
    return m;
}
