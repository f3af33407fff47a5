// The search for a way to the goal: best first over steps of three ticks, each step holding one
// of six key sets, guided by the distance to the goal along open space and by the time spent.
// Several searches run by turns, each weighing distance against time in its own way: which
// weight finds a way soonest differs from stage to stage, and by turns the best one of them
// sets the pace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SearchSettings {
    double seconds = 120.0; // budget for this stage
    // After the first way is found, how many more states to try for shorter ones.
    uint64_t improve_states = 200000;
    // How much the distance counts against the ticks spent, one search for each.
    std::vector<double> weights = {2.0, 3.0, 5.0};
    size_t max_open = 300000; // states kept waiting, all searches together; the worst go beyond
    // A budget of states (0: none): once spent, the search gives the way to the most promising
    // state it reached, one from which the balloon lives on for at least a step.
    uint64_t max_states = 0;
    // Pixels by which needles, harmful enemies and enemy shots count as larger (0: as they are).
    int32_t hazard_margin = 0;
    bool refuse_one_up = false; // a step that takes the one-up is dropped
    // Plays even the steps whose outcome is known without playing them (a step holding Space
    // while the shot cools down), for the test that shows knowing it changes nothing.
    bool play_every_step = false;
    // Told now and then how far the search has come: states reached, and the goal's tick of
    // the best way found so far (0 while none is).
    void (*progress)(uint64_t states, uint32_t goal_tick) = nullptr;
};

struct SearchOutcome {
    bool found = false;
    bool partial = false;      // the budget ran out: keys lead to the most promising state
    std::vector<uint8_t> keys; // every tick's keys from the start of play to the goal's tick
    uint32_t goal_tick = 0;    // the tick of play (1 = the first) in which the goal counts: the
                               // soonest of the ways found
    uint64_t states = 0;       // states reached by the search
    uint64_t steps_played = 0; // steps played from a state reached
    std::string why;           // when nothing was found
};

// Searches from the game as it stands during play (at the start of play of a stage the next
// tick is its first tick of play), the tick count being `clock`; ticks and keys count from
// there. Leaves the game in some state of the search.
SearchOutcome search_goal(uint32_t clock, const SearchSettings& settings);
