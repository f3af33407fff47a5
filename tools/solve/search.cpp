#include "search.h"

#include "distance_map.h"
#include "game/snapshot.h"
#include "hazard_margin.h"
#include "heap.h"
#include "key_set.h"
#include "play.h"
#include "run/key_script.h"
#include "run/tick_clock.h"
#include "state_key.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace {

constexpr int STEP_TICKS = 3;
// The key sets a step may hold: nothing, a turn, a shot, or a shot while turning. Each of the
// last three is one of the first three with Space as well.
constexpr uint8_t ACTIONS[] = {
    0,
    KEY_BIT_UP,
    KEY_BIT_DOWN,
    KEY_BIT_SPACE,
    KEY_BIT_UP | KEY_BIT_SPACE,
    KEY_BIT_DOWN | KEY_BIT_SPACE,
};
constexpr size_t WITHOUT_SPACE = 3;
// Sustained flight covers about 4 to 5 pixels a tick; nothing is faster than a fresh kick's 10.
constexpr double PIXELS_PER_TICK = 4.0;
constexpr double FASTEST_PIXELS_PER_TICK = 10.0;
// A state with no open way to the goal is tried only when nothing else is left.
constexpr double CUT_OFF = 1e7;
// Which state reached is the most promising when a budget runs out: ticks spent against
// pixels still to go, as the middle one of the searches weighs them.
constexpr double PROMISE_WEIGHT = 3.0;

// Every state reached: the step that led to it, for the keys of the way found.
struct Node {
    int32_t parent;
    uint8_t action;
};

// A state waiting to be taken further.
struct Waiting {
    double priority;
    double bound; // no way from here reaches the goal sooner than this tick
    double distance;
    int32_t node;
    uint32_t ticks;
    std::vector<uint8_t> snapshot;
};

bool later(const Waiting& a, const Waiting& b) {
    return a.priority > b.priority;
}

// One of the searches that run by turns: its weight, its waiting states and the keys it has met.
struct Strand {
    double weight = 0.0;
    std::vector<Waiting> open;
    KeySet seen;
};

std::vector<uint8_t> keys_of_way(const std::vector<Node>& nodes, int32_t last) {
    std::vector<uint8_t> actions;
    for (int32_t n = last; n > 0; n = nodes[(size_t)n].parent)
        actions.push_back(nodes[(size_t)n].action);
    std::vector<uint8_t> keys;
    for (auto a = actions.rbegin(); a != actions.rend(); ++a)
        keys.insert(keys.end(), STEP_TICKS, *a);
    return keys;
}

// The worst half goes when too many states wait: the search then gives up being complete
// rather than memory. States of the same priority keep their order, on every library.
void drop_worst(std::vector<Waiting>* open, size_t keep) {
    std::stable_sort(open->begin(), open->end(),
                     [](const Waiting& a, const Waiting& b) { return a.priority < b.priority; });
    open->resize(keep);
    heap_make(open, later);
}

using Clock = std::chrono::steady_clock;

// One search as it goes.
struct Search {
    const SearchSettings* settings;
    uint32_t clock;
    Clock::time_point began;
    SearchOutcome out;
    // One distance map for each set of enemies shot down so far, made when first needed.
    std::unordered_map<uint64_t, std::shared_ptr<const DistanceMap>> maps;
    std::vector<Node> nodes = {{-1, 0}};
    std::vector<Strand> strands;
    size_t max_open;
    // The most promising state that lives on for a step, for a budget that runs out.
    int32_t promising = -1;
    double promise = 0.0;
    // Once a way is found, the search goes on after shorter ones only, for a number of states
    // rather than a time, so that a stage's proof is the same however busy the machine is.
    size_t last_state = SIZE_MAX;
    uint64_t taken = 0;
    bool dropped = false;
};

double elapsed(const Search& s) {
    return std::chrono::duration<double>(Clock::now() - s.began).count();
}

// Pixels along open space to the goal, for the balloon as it stands.
double goal_distance(Search* s) {
    GameRecord* now = play_game();
    uint64_t cleared = cleared_enemies(now);
    auto it = s->maps.find(cleared);
    if (it == s->maps.end())
        it = s->maps.emplace(cleared, distance_map_for(record_of<MapRecord>(now->map_task), now))
                 .first;
    const PlayerRecord* p = record_of<PlayerRecord>(now->player_task);
    return (double)distance_to_goal(*it->second, p->x, p->y);
}

double priority(uint32_t ticks, double weight, double d) {
    return (double)ticks + weight * (d >= UNREACHABLE ? CUT_OFF : d / PIXELS_PER_TICK);
}

// Every strand starts from the game as it stands.
void start_strands(Search* s) {
    s->strands.resize(s->settings->weights.size());
    s->max_open = std::max<size_t>(s->settings->max_open / s->strands.size(), 2);
    const uint64_t key = state_key(play_game(), s->clock);
    const std::vector<uint8_t> start = play_save();
    const double d = goal_distance(s);
    for (size_t i = 0; i < s->strands.size(); ++i) {
        Strand& strand = s->strands[i];
        strand.weight = s->settings->weights[i];
        key_set_insert(&strand.seen, key);
        strand.open.push_back({priority(0, strand.weight, d), 0.0, d, 0, 0, start});
    }
}

SearchOutcome finish(Search* s, const std::string& why) {
    s->out.why = s->out.found ? "" : why;
    s->out.states = s->nodes.size();
    return s->out;
}

// Without a way to the goal, a search with a budget still gives its most promising way.
SearchOutcome settle(Search* s, const std::string& why) {
    s->out.partial = s->settings->max_states && !s->out.found && s->promising >= 0;
    if (s->out.partial) s->out.keys = keys_of_way(s->nodes, s->promising);
    return finish(s, why);
}

// A tick of a try that comes too near a hazard, or takes a refused one-up, counts as a burst.
bool refused(const SearchSettings& settings) {
    const GameRecord* game = play_game();
    return (settings.hazard_margin > 0 && hazard_within(game, settings.hazard_margin)) ||
           (settings.refuse_one_up && record_of<MapRecord>(game->map_task)->one_up_taken);
}

bool all_strands_done(const Search& s) {
    for (const Strand& strand : s.strands)
        if (!strand.open.empty()) return false;
    return true;
}

// Whether the search ends before this turn's strand takes its next state; *result is then
// what it gives.
bool search_ends(Search* s, SearchOutcome* result) {
    const SearchSettings& settings = *s->settings;
    if (all_strands_done(*s)) {
        *result = settle(s, s->dropped ? "no way found among the states kept" : "every way tried");
        return true;
    }
    if (s->nodes.size() >= s->last_state) {
        *result = finish(s, "");
        return true;
    }
    if (settings.max_states && !s->out.found && s->nodes.size() >= settings.max_states) {
        *result =
            settle(s, "the budget of " + std::to_string(settings.max_states) + " states ran out");
        return true;
    }
    if ((++s->taken & 63) == 0 && elapsed(*s) > settings.seconds) {
        *result = finish(s, "no way found in " + std::to_string((int)settings.seconds) + " s");
        return true;
    }
    if ((s->taken & 1023) == 0 && settings.progress)
        settings.progress(s->nodes.size(), s->out.found ? s->out.goal_tick : 0);
    return false;
}

// Whether the balloon's shot is still cooling down, so that Space held now would fire nothing.
bool shot_cooling() {
    return record_of<PlayerRecord>(play_game()->player_task)->shot_tick != 0;
}

// One step of the action from the state; false when the balloon does not live through it.
// *cooling tells whether the shot was cooling down before every tick the step played.
bool try_action(Search* s, Strand* strand, const Waiting& from, uint8_t action, bool* cooling) {
    ++s->out.steps_played;
    snapshot_restore(from.snapshot.data());
    uint32_t ticks = from.ticks;
    PlayResult result = PLAY_ON;
    *cooling = true;
    for (int i = 0; i < STEP_TICKS && result == PLAY_ON; ++i) {
        ++ticks;
        *cooling = *cooling && shot_cooling();
        play_try_tick(s->clock + ticks * TICK_MS, action);
        result = play_result();
        if (result == PLAY_ON && refused(*s->settings)) result = PLAY_BURST;
    }
    if (result == PLAY_BURST) return false;
    SearchOutcome& out = s->out;
    if (result == PLAY_GOAL) {
        if (out.found && ticks >= out.goal_tick) return true;
        s->nodes.push_back({from.node, action});
        if (!out.found) s->last_state = s->nodes.size() + s->settings->improve_states;
        out.found = true;
        out.goal_tick = ticks;
        out.keys = keys_of_way(s->nodes, (int32_t)s->nodes.size() - 1);
        out.keys.resize(ticks);
        return true;
    }
    const double d = goal_distance(s);
    const double bound = (double)ticks + (d >= UNREACHABLE ? CUT_OFF : d / FASTEST_PIXELS_PER_TICK);
    if (out.found && bound >= (double)out.goal_tick) return true;
    if (!key_set_insert(&strand->seen, state_key(play_game(), s->clock + ticks * TICK_MS)))
        return true;
    s->nodes.push_back({from.node, action});
    strand->open.push_back({priority(ticks, strand->weight, d), bound, d,
                            (int32_t)s->nodes.size() - 1, ticks, play_save()});
    heap_push(&strand->open, later);
    return true;
}

// Takes the strand's most promising state further by every action.
void expand(Search* s, Strand* strand) {
    heap_pop(&strand->open, later);
    Waiting from = std::move(strand->open.back());
    strand->open.pop_back();
    if (s->out.found && from.bound >= (double)s->out.goal_tick) return;

    // Space is read only to fire, and the shot fires only once it has cooled down: a step that
    // holds Space while it cools plays exactly as the same step without Space, so its outcome
    // is that step's, already counted (its state is a repeat of that step's, so it adds none).
    bool lives_on = false;
    bool cooling[WITHOUT_SPACE] = {}, unused;
    for (size_t i = 0; i < std::size(ACTIONS); ++i) {
        const bool with_space = i >= WITHOUT_SPACE;
        if (with_space && cooling[i - WITHOUT_SPACE] && !s->settings->play_every_step) continue;
        lives_on =
            try_action(s, strand, from, ACTIONS[i], with_space ? &unused : &cooling[i]) || lives_on;
    }
    const double p = priority(from.ticks, PROMISE_WEIGHT, from.distance);
    if (lives_on && from.node > 0 && (s->promising < 0 || p < s->promise)) {
        s->promising = from.node;
        s->promise = p;
    }
    if (strand->open.size() > s->max_open) {
        drop_worst(&strand->open, s->max_open / 2);
        s->dropped = true;
    }
}

} // namespace

SearchOutcome search_goal(uint32_t clock, const SearchSettings& settings) {
    Search s;
    s.settings = &settings;
    s.clock = clock;
    s.began = Clock::now();
    start_strands(&s);
    for (size_t turn = 0;; turn = (turn + 1) % s.strands.size()) {
        Strand& strand = s.strands[turn];
        // An empty strand waits for the others; the search ends when none has a state left.
        if (strand.open.empty() && !all_strands_done(s)) continue;
        SearchOutcome result;
        if (search_ends(&s, &result)) return result;
        expand(&s, &strand);
    }
}
