#include "search.h"

#include "distance_map.h"
#include "game/snapshot.h"
#include "key_script.h"
#include "play.h"
#include "state_key.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int STEP_TICKS = 3;
// The key sets a step may hold: nothing, a turn, a shot, or a shot while turning.
constexpr uint8_t ACTIONS[] = {
    0,
    KEY_BIT_UP,
    KEY_BIT_DOWN,
    KEY_BIT_SPACE,
    KEY_BIT_UP | KEY_BIT_SPACE,
    KEY_BIT_DOWN | KEY_BIT_SPACE,
};
// Sustained flight covers about 4 to 5 pixels a tick.
constexpr double PIXELS_PER_TICK = 4.0;
// A state with no open way to the goal is tried only when nothing else is left.
constexpr double CUT_OFF = 1e7;

// Every state reached: the step that led to it, for the keys of the way found.
struct Node {
    int32_t parent;
    uint8_t action;
};

// A state waiting to be taken further.
struct Waiting {
    double priority;
    int32_t node;
    uint32_t ticks;
    std::vector<uint8_t> snapshot;
};

bool later(const Waiting& a, const Waiting& b) { return a.priority > b.priority; }

std::vector<uint8_t> keys_of_way(const std::vector<Node>& nodes, int32_t last) {
    std::vector<uint8_t> actions;
    for (int32_t n = last; n > 0; n = nodes[(size_t)n].parent) actions.push_back(nodes[(size_t)n].action);
    std::vector<uint8_t> keys;
    for (auto a = actions.rbegin(); a != actions.rend(); ++a)
        keys.insert(keys.end(), STEP_TICKS, *a);
    return keys;
}

// The worst half goes when too many states wait: the search then gives up being complete
// rather than memory.
void drop_worst(std::vector<Waiting>* open, size_t keep) {
    std::sort(open->begin(), open->end(), [](const Waiting& a, const Waiting& b) {
        return a.priority < b.priority;
    });
    open->resize(keep);
    std::make_heap(open->begin(), open->end(), later);
}

} // namespace

SearchOutcome search_goal(uint32_t clock, const SearchSettings& settings) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    SearchOutcome out;
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };

    GameRecord* game = play_game();
    // One distance map for each set of enemies shot down so far, made when first needed.
    std::unordered_map<uint64_t, DistanceMap> maps;
    auto distances = [&]() -> const DistanceMap& {
        GameRecord* now = play_game();
        uint64_t cleared = cleared_enemies(now);
        auto it = maps.find(cleared);
        if (it == maps.end())
            it = maps.emplace(cleared, build_distance_map(record_of<MapRecord>(now->map_task), now)).first;
        return it->second;
    };
    auto priority = [&](uint32_t ticks) {
        const PlayerRecord* p = record_of<PlayerRecord>(play_game()->player_task);
        double d = distance_to_goal(distances(), p->x, p->y);
        double h = d >= UNREACHABLE ? CUT_OFF : d / PIXELS_PER_TICK;
        return (double)ticks + settings.weight * h;
    };

    std::vector<Node> nodes = {{-1, 0}};
    std::unordered_set<uint64_t> seen = {state_key(game, clock)};
    std::vector<Waiting> open;
    open.push_back({priority(0), 0, 0, play_save()});

    uint64_t taken = 0;
    while (!open.empty()) {
        if ((++taken & 63) == 0 && elapsed() > settings.seconds) {
            out.why = "no way found in " + std::to_string((int)settings.seconds) + " s";
            out.states = nodes.size();
            out.seconds = elapsed();
            return out;
        }
        std::pop_heap(open.begin(), open.end(), later);
        Waiting from = std::move(open.back());
        open.pop_back();

        for (uint8_t action : ACTIONS) {
            snapshot_restore(from.snapshot.data());
            uint32_t ticks = from.ticks;
            PlayResult result = PLAY_ON;
            for (int i = 0; i < STEP_TICKS && result == PLAY_ON; ++i) {
                ++ticks;
                play_try_tick(clock + ticks * PLAY_TICK_MS, action);
                result = play_result();
                if (result == PLAY_GOAL && out.goal_tick == 0) out.goal_tick = ticks;
            }
            if (result == PLAY_BURST) continue;
            nodes.push_back({from.node, action});
            if (result == PLAY_GOAL) {
                out.found = true;
                out.keys = keys_of_way(nodes, (int32_t)nodes.size() - 1);
                out.keys.resize(out.goal_tick);
                out.states = nodes.size();
                out.seconds = elapsed();
                return out;
            }
            if (!seen.insert(state_key(play_game(), clock + ticks * PLAY_TICK_MS)).second) {
                nodes.pop_back();
                continue;
            }
            open.push_back({priority(ticks), (int32_t)nodes.size() - 1, ticks, play_save()});
            std::push_heap(open.begin(), open.end(), later);
        }
        if (open.size() > settings.max_open) drop_worst(&open, settings.max_open / 2);
    }
    out.why = "every way tried";
    out.states = nodes.size();
    out.seconds = elapsed();
    return out;
}
