/*
 * Turns a stage text into a list of problems, each with a line, a description and its effect in
 * the game. check_stage parses the text once with the game's reader, and gather folds the reader's
 * marks into a Places, which ties the parsed values back to lines. The check functions then
 * compare Places with the StageFile and append to the Checker's list; check_run also plays the
 * enemies through run_enemy_timeline to find what only shows in motion. A rejected file skips all
 * of these checks and yields a single error. The list is sorted once, at the end.
 */
#include "stage_check.h"

#include "enemy_timeline.h"
#include "game/assets.h"
#include "game/stage_reader.h"
#include "game/stage_scanner.h"
#include "game/task_records.h"
#include "run/tick_clock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The smallest map that fills the screen.
constexpr int32_t SCREEN_COLUMNS = 14, SCREEN_ROWS = 10;
constexpr int32_t HUD_MAX_SECONDS = 999;
// At most this many skipped words are listed one by one.
constexpr int MAX_WORD_NOTES = 3;

// Formats printf-style into a fixed buffer: anything past 399 characters is cut off. Words from
// the file are passed with a precision such as %.40s, so that a long one cannot crowd out the rest
// of the message.
std::string format(const char* f, ...) {
    char text[400];
    va_list args;
    va_start(args, f);
    std::vsnprintf(text, sizeof text, f, args);
    va_end(args);
    return text;
}

// Where each part of the file stands, gathered from the reader's marks.
struct Places {
    // The line fields here use 0 for "not seen", which works because real lines count from 1. The
    // two number counts start at their full values, so a missing block is not also reported as one
    // cut short.
    int32_t stat = 0;         // line of the last "stat", 0 without one
    int32_t stat_numbers = 3; // numbers that "stat" read
    int32_t tiles = 0;        // line of the last "csdt"
    int32_t tile_blocks = 0;
    int32_t stat_after_tiles = 0;    // line of a "stat" after the last "csdt"
    std::vector<int32_t> tile_lines; // of the last tile block, one per value read
    int32_t tiles_short = -1;        // index at which the last tile block stopped
    int32_t tiles_short_line = 0;
    // Despite its name this is the line of the "enec" mark, not a number of enemies; the count
    // itself is in StageFile::enemy_count.
    int32_t enemy_count = 0, enemy_count_numbers = 1;
    std::vector<int32_t> enemy_count_again;
    std::vector<int32_t> unlisted;    // lines of "enem" blocks stored nowhere
    // This list, enemy_numbers, moves and shots grow together, one element per enemy mark, and are
    // indexed like StageFile::enemies.
    std::vector<int32_t> enemy_lines; // per enemy read
    std::vector<int32_t> enemy_numbers;
    std::vector<std::vector<StageMark>> moves, shots; // per enemy read, offsets as marked
    std::vector<std::pair<int32_t, std::string>> words;
    int32_t exit = 0;
    // Offset just past the word "exit", from which check_blocks looks for leftover text.
    size_t exit_end = 0;
    int32_t rejected = 0;
};

// State shared by the checks. It only points at the caller's text, which must outlive it, while
// the problems own their strings.
struct Checker {
    const char* text;
    size_t size;
    std::vector<size_t> line_starts;
    std::vector<StageProblem> out;

    int32_t line_of(size_t offset) const {
        return (int32_t)(std::upper_bound(line_starts.begin(), line_starts.end(), offset) -
                         line_starts.begin());
    }
    void add(ProblemLevel level, int32_t line, std::string what, std::string effect) {
        out.push_back({level, line, std::move(what), std::move(effect)});
    }
    // The word that begins at offset, as the reader took it.
    std::string word_at(size_t offset) const { return stage_word_at(text, size, offset); }
};

// One pass over the marks, which have to be in the order the reader met them: later "stat" and
// "csdt" marks overwrite earlier ones, and entries attach to the enemy before them.
Places gather(const Checker& c, const std::vector<StageMark>& marks) {
    Places p;
    for (const StageMark& m : marks) {
        const int32_t line = c.line_of(m.offset);
        switch (m.kind) {
        case STAGE_MARK_STAT:
            p.stat = line;
            p.stat_numbers = m.count;
            // Only a "stat" that follows a tile block is remembered here, and the next tile block
            // clears it again. So stat, csdt, stat sets it, but stat, csdt, stat, csdt leaves it
            // at 0.
            if (p.tile_blocks > 0) p.stat_after_tiles = line;
            break;
        case STAGE_MARK_TILES:
            p.tiles = line;
            ++p.tile_blocks;
            p.stat_after_tiles = 0;
            // A new tile block starts afresh, so the lines and the stopping point describe the
            // last block alone.
            p.tile_lines.clear();
            p.tiles_short = -1;
            break;
        case STAGE_MARK_TILE:
            p.tile_lines.push_back(line);
            break;
        case STAGE_MARK_TILES_SHORT:
            p.tiles_short = m.index;
            p.tiles_short_line = line;
            break;
        case STAGE_MARK_ENEMY_COUNT:
            p.enemy_count = line;
            p.enemy_count_numbers = m.count;
            break;
        case STAGE_MARK_ENEMY_COUNT_AGAIN:
            p.enemy_count_again.push_back(line);
            break;
        case STAGE_MARK_ENEMY:
            p.enemy_lines.push_back(line);
            p.enemy_numbers.push_back(m.count);
            // Empty lists are added even for an enemy without entries, to keep the indexes in
            // step. The move and shot cases append to back(), so they need an enemy mark before
            // them.
            p.moves.emplace_back();
            p.shots.emplace_back();
            break;
        case STAGE_MARK_ENEMY_UNLISTED:
            p.unlisted.push_back(line);
            break;
        case STAGE_MARK_MOVE:
            p.moves.back().push_back(m);
            break;
        case STAGE_MARK_SHOT:
            p.shots.back().push_back(m);
            break;
        case STAGE_MARK_WORD:
            p.words.emplace_back(line, c.word_at(m.offset));
            break;
        case STAGE_MARK_EXIT:
            p.exit = line;
            // The mark's offset is that of the word itself, and "exit" has four letters.
            p.exit_end = m.offset + 4;
            break;
        case STAGE_MARK_REJECTED:
            p.rejected = line;
            break;
        }
    }
    return p;
}

void check_blocks(Checker* c, const Places& p, const StageFile& f) {
    if (!p.stat)
        c->add(PROBLEM_ERROR, 0, "no \"stat\" block",
               "the stage keeps the time limit and size of the stage before it (0 in a new "
               "game): the map has no tiles");
    else if (p.stat_numbers < 3)
        c->add(PROBLEM_WARNING, p.stat,
               format("\"stat\" reads only %d of its three numbers (a space before a comma?)",
                      p.stat_numbers),
               "the numbers not read keep the values of the stage before; the rest of the line "
               "is skipped as words");
    if (p.stat_after_tiles)
        c->add(PROBLEM_WARNING, p.stat_after_tiles, "a \"stat\" after the tile block",
               "its time limit counts, its size is ignored");
    if (!p.tiles) c->add(PROBLEM_ERROR, 0, "no \"csdt\" tile block", "the map is all empty tiles");
    if (p.tile_blocks > 1)
        c->add(PROBLEM_WARNING, p.tiles, format("%d tile blocks", p.tile_blocks),
               "each one replaces the one before: only this last one counts");
    if (p.tiles_short >= 0)
        c->add(PROBLEM_ERROR, p.tiles_short_line,
               format("the tile block stops after %d of its %d values: this value cannot be read",
                      p.tiles_short, f.width * f.height),
               "every tile from here on is empty");
    // A map with a zero side is left out here, as calling it smaller than the screen would add
    // nothing.
    if (f.width > 0 && f.height > 0 && (f.width < SCREEN_COLUMNS || f.height < SCREEN_ROWS))
        c->add(PROBLEM_WARNING, p.stat,
               format("the map is %d x %d tiles, smaller than the screen's 14 x 10", f.width,
                      f.height),
               "the camera shows it shifted, with the bare background beside it");
    // The upper test allows for a one-up: 979 + 20 = 999 still fits the display, while a limit of
    // 980 could reach 1000 and gets the warning.
    if (f.time_limit <= 0)
        c->add(PROBLEM_ERROR, p.stat, format("a time limit of %d seconds", f.time_limit),
               "time over in the first tick of play");
    else if (f.time_limit + CHECK_ONE_UP_SECONDS > HUD_MAX_SECONDS)
        c->add(PROBLEM_WARNING, p.stat, format("a time limit of %d seconds", f.time_limit),
               "the time display has three digits: it shows only the last three");
    // Without any "enec" all the unlisted enemies share one cause, so a single error at the first
    // of them stands for all. The loop further down reports them one by one, but only when there
    // is a count.
    if (!p.enemy_count && !p.unlisted.empty())
        c->add(PROBLEM_ERROR, p.unlisted.front(), "\"enem\" blocks but no \"enec\" count",
               "no enemy is stored: the stage has no enemies");
    else if (p.enemy_count && p.enemy_count_numbers < 1)
        c->add(PROBLEM_ERROR, p.enemy_count, "the \"enec\" count cannot be read",
               "the count is 0: the stage has no enemies");
    for (int32_t line : p.enemy_count_again)
        c->add(PROBLEM_WARNING, line, "a second \"enec\"", "ignored: the first count holds");
    if (p.enemy_count)
        for (int32_t line : p.unlisted)
            c->add(PROBLEM_WARNING, line,
                   line < p.enemy_count
                       ? "an \"enem\" before the \"enec\" count"
                       : format("an \"enem\" beyond the count of %d", f.enemy_count),
                   "read and stored nowhere: this enemy is not in the stage");
    // enemy_count is what the file announced, while enemies holds one record per block read.
    // Blocks beyond the count are not stored, so only a shortfall can show here.
    if ((int32_t)f.enemies.size() < f.enemy_count)
        c->add(PROBLEM_WARNING, p.enemy_count,
               format("\"enec\" counts %d enemies but %d \"enem\" blocks follow", f.enemy_count,
                      (int)f.enemies.size()),
               "the enemies without a block are empty boxes at (0, 0): they never move, fire or "
               "touch anything");
    // The last note listed also carries the number of words left out. With 5 skipped words, the
    // third note (i = 2) ends in "and 2 more words".
    for (size_t i = 0; i < p.words.size() && (int)i < MAX_WORD_NOTES; ++i)
        c->add(PROBLEM_NOTE, p.words[i].first,
               format("\"%.40s\" is no keyword", p.words[i].second.c_str()),
               "skipped, one word at a time" +
                   std::string(i + 1 == MAX_WORD_NOTES && p.words.size() > i + 1
                                   ? format(" (and %d more words)", (int)(p.words.size() - i - 1))
                                   : ""));
    if (p.exit) {
        // A fresh scanner over the rest of the text finds whether a word follows. Only the first
        // one is reported, at its own line.
        StageScanner rest{c->text + p.exit_end, c->text + c->size};
        const char* word;
        size_t length;
        if (scan_word(&rest, &word, &length))
            c->add(PROBLEM_NOTE, c->line_of((size_t)(word - c->text)), "text after \"exit\"",
                   "never read");
    } else {
        c->add(PROBLEM_NOTE, 0, "no \"exit\" at the end", "reading stops at the end of the file");
    }
}

// Tiles that were never read, as when the block stops early, have no line of their own and fall
// back to the line of "csdt".
int32_t tile_line(const Places& p, int64_t index) {
    return index < (int64_t)p.tile_lines.size() ? p.tile_lines[(size_t)index] : p.tiles;
}

// Sorts the tile indexes by value in one pass and reports afterwards. Each list in found is in map
// order, so back() is the last such tile, the one that the messages say counts. The array needs a
// slot for each value from 0 to TILE_ONE_UP.
void check_tiles(Checker* c, const Places& p, const StageFile& f) {
    const int64_t count = (int64_t)f.width * f.height;
    std::vector<int64_t> found[6];
    int64_t open_edges = 0, first_open = -1, odd = 0, first_odd = -1;
    for (int64_t i = 0; i < count; ++i) {
        const int32_t v = f.tiles[i];
        const int64_t column = i % f.width, row = i / f.width;
        if (v >= 0 && v <= TILE_ONE_UP)
            found[v].push_back(i);
        else if (odd++ == 0)
            first_odd = i;
        // The condition below counts through a short circuit: open_edges goes up only for an edge
        // tile that is neither block nor needle, and first_open is set on the first of them. A
        // corner lies on two edges but is one tile, so it counts once.
        const bool edge = row == 0 || column == 0 || row == f.height - 1 || column == f.width - 1;
        // A needle closes the edge for the balloon too: it bursts there.
        if (edge && v != TILE_BLOCK && v != TILE_NEEDLE && open_edges++ == 0) first_open = i;
    }
    // Rows and columns count from 0: on a map 14 wide, index 17 is row 1, column 3.
    auto where = [&](int64_t i) {
        return format("row %d, column %d", (int)(i / f.width), (int)(i % f.width));
    };
    // Without tiles there is nothing to place, and where() would divide by a width of 0.
    // check_blocks has its own messages for a missing "stat" or "csdt".
    if (count == 0) return;
    // Tiles of which all are drawn but only the last one acts.
    auto several = [&](int32_t tile, const char* name, const char* acts) {
        const std::vector<int64_t>& at = found[tile];
        if (at.size() > 1)
            c->add(PROBLEM_WARNING, tile_line(p, at.back()),
                   format("%d %s tiles", (int)at.size(), name),
                   "all are drawn, but only the last one (" + where(at.back()) + ") " + acts);
    };
    if (found[TILE_START].empty())
        c->add(PROBLEM_ERROR, p.tiles, "no start tile",
               "the balloon starts at the map's top-left corner (0, 0)");
    else if (found[TILE_START].size() > 1)
        c->add(PROBLEM_WARNING, tile_line(p, found[TILE_START].back()),
               format("%d start tiles", (int)found[TILE_START].size()),
               "the balloon starts on the last one (" + where(found[TILE_START].back()) +
                   "); every start tile becomes empty");
    if (found[TILE_GOAL].empty())
        c->add(PROBLEM_ERROR, p.tiles, "no goal tile",
               "the goal counts at the map's corner (0, 0): the stage cannot be cleared");
    several(TILE_GOAL, "goal", "clears the stage");
    several(TILE_ONE_UP, "one-up", "can be taken, and taking it hides them all");
    // Only the first odd value is described, with the total added when there are more, so a badly
    // damaged map gives one warning instead of hundreds.
    if (odd)
        c->add(PROBLEM_WARNING, tile_line(p, first_odd),
               format("tile value %d at %s is no tile%s", f.tiles[first_odd],
                      where(first_odd).c_str(),
                      odd > 1 ? format(" (%d such tiles)", (int)odd).c_str() : ""),
               "drawn as nothing and flown through like an empty tile");
    if (open_edges)
        c->add(PROBLEM_WARNING, tile_line(p, first_open),
               "the ring of blocks is open at " + where(first_open) +
                   (open_edges > 1 ? format(" (%d edge tiles are no block)", (int)open_edges)
                                   : std::string()),
               "the balloon can leave the map there and fly on until the time runs out");
}

// The line of an enemy's script entry, or of the enemy when the entry was never marked.
int32_t entry_line(const Checker& c, const std::vector<StageMark>& marks, int32_t index,
                   int32_t enemy_line) {
    return index < (int32_t)marks.size() ? c.line_of(marks[(size_t)index].offset) : enemy_line;
}

// An entry that the file cut short: its missing numbers are 0 and the next words are read in
// its place.
void check_entry_numbers(Checker* c, const std::vector<StageMark>& marks, int32_t s, int32_t at,
                         size_t enemy, const char* kind) {
    // Entries without a mark are passed over, as there is no count of numbers to judge.
    if (s < (int32_t)marks.size() && marks[(size_t)s].count < 3)
        c->add(PROBLEM_WARNING, at,
               format("enemy %d, %s %d reads only %d of its three numbers", (int)enemy, kind, s,
                      marks[(size_t)s].count),
               "the missing numbers are 0, and the entries after it may be read out of step");
}

// Judges each movement step by its frames, as the messages say the game does, and uses the written
// word only to spot where the text suggests something else. A step may lack a mark; its word is
// then empty and its line is the enemy's.
void check_moves(Checker* c, const Places& p, size_t i, const EnemyRecord& e) {
    const std::vector<StageMark>& marks = p.moves[i];
    const int32_t line = p.enemy_lines[i];
    for (int32_t s = 0; s < e.move_count; ++s) {
        const MoveStep& step = e.moves[s];
        const int32_t at = entry_line(*c, marks, s, line);
        const std::string word =
            s < (int32_t)marks.size() ? c->word_at(marks[(size_t)s].offset) : std::string();
        check_entry_numbers(c, marks, s, at, i, "move");
        if (step.frames == JUMP_FRAMES) {
            if (word != "REPE")
                c->add(
                    PROBLEM_NOTE, at,
                    format("enemy %d, move %d: \"%.20s\" with -1 frames", (int)i, s, word.c_str()),
                    "-1 frames make it a jump, whatever its word");
            // In a jump, dx is the index of the target step. With 4 steps the valid targets are 0
            // to 3, so dx = 4 is an error. A bad target is reported before the jump-first case, so
            // a step gets one of the two at most.
            if (step.dx < 0 || step.dx >= e.move_count)
                c->add(PROBLEM_ERROR, at,
                       format("enemy %d, move %d jumps to step %d, outside its %d steps", (int)i, s,
                              step.dx, e.move_count),
                       "the jump goes to step 0");
            else if (s == 0)
                c->add(PROBLEM_WARNING, at, format("enemy %d: the first step is a jump", (int)i),
                       "the script starts on it, so it is taken as a one-tick move of (" +
                           format("%d, %d", step.dx, step.dy) + ")");
        } else {
            // The message shows at least one tick, so a REPE with 0 frames, or with -5, is
            // described as a move lasting 1 tick.
            if (word == "REPE")
                c->add(PROBLEM_WARNING, at,
                       format("enemy %d, move %d: REPE with %d frames", (int)i, s, step.frames),
                       "only -1 frames make a jump: this is a move of (" +
                           format("%d, %d) for %d ticks", step.dx, step.dy,
                                  step.frames < 1 ? 1 : step.frames));
            else if (word != "MOVE")
                c->add(PROBLEM_NOTE, at,
                       format("enemy %d, move %d: the word \"%.20s\"", (int)i, s, word.c_str()),
                       "a movement entry goes by its numbers: this is a move");
        }
    }
}

// Unlike movement steps, shot entries are judged by the kind the reader stored, and the word is
// fetched again only for the message.
void check_shots(Checker* c, const Places& p, size_t i, const EnemyRecord& e) {
    const std::vector<StageMark>& marks = p.shots[i];
    for (int32_t s = 0; s < e.shot_count; ++s) {
        const ShotStep& step = e.shots[s];
        const int32_t at = entry_line(*c, marks, s, p.enemy_lines[i]);
        check_entry_numbers(c, marks, s, at, i, "shot");
        // The string from word_at is a temporary that lives until the whole call statement ends,
        // so its c_str() is valid inside format but must not be kept in a variable beforehand.
        if (step.kind == STEP_NOTHING)
            c->add(PROBLEM_WARNING, at,
                   format("enemy %d, shot %d: the word \"%.20s\"", (int)i, s,
                          s < (int32_t)marks.size() ? c->word_at(marks[(size_t)s].offset).c_str()
                                                    : ""),
                   "neither SHOT nor REPE: the entry does nothing");
        else if (step.kind == STEP_SHOT && step.vx == 0 && step.vy == 0)
            c->add(PROBLEM_NOTE, at,
                   format("enemy %d, shot %d fires a ball that stands still", (int)i, s),
                   "the ball stays where it is fired until a block or an enemy stops it");
        // This is tested apart from the kind, so one entry can get both this warning and one from
        // the chain above.
        if (step.time <= 0)
            c->add(PROBLEM_WARNING, at,
                   format("enemy %d, shot %d acts at clock %d", (int)i, s, step.time),
                   "the clock counts up from 1: it acts only if a REPE before it in the script "
                   "sets the clock to that value");
    }
}

// Checks one enemy as written, before any movement. The index i must be that of an enemy block
// read, since it picks from the StageFile and from the parallel lists of Places alike.
void check_enemy(Checker* c, const Places& p, const StageFile& f, size_t i) {
    const EnemyRecord& e = f.enemies[i];
    const int32_t line = p.enemy_lines[i];
    if (p.enemy_numbers[i] < 8)
        c->add(PROBLEM_WARNING, line,
               format("enemy %d: \"enem\" reads only %d of its eight numbers", (int)i,
                      p.enemy_numbers[i]),
               "the missing numbers are 0");
    const bool drawn = e.sprite >= 0 && e.sprite < STAGE_SPRITE_COUNT;
    if (!drawn)
        c->add(PROBLEM_WARNING, line,
               format("enemy %d: sprite slot %d holds no picture", (int)i, e.sprite),
               "the enemy is invisible, but moves, fires and touches as usual");
    if (e.w <= 0 || e.h <= 0)
        c->add(PROBLEM_WARNING, line, format("enemy %d: a box of %d x %d", (int)i, e.w, e.h),
               "it touches nothing and shows nothing; its balls still fly");
    // Widened to 64 bits before adding or multiplying, so that huge numbers in the file do not
    // wrap around and pass as inside.
    const int64_t right = (int64_t)f.width * TILE_SIZE, bottom = (int64_t)f.height * TILE_SIZE;
    // A box that ends exactly on the right or bottom edge still counts as inside, the same rule as
    // in the timeline. check_run relies on this message for enemies that begin outside.
    if (e.x < 0 || e.y < 0 || (int64_t)e.x + e.w > right || (int64_t)e.y + e.h > bottom)
        c->add(PROBLEM_WARNING, line,
               format("enemy %d at (%d, %d) is outside the map (%lld x %lld pixels)", (int)i, e.x,
                      e.y, (long long)right, (long long)bottom),
               "it acts where it is: the balloon cannot reach it there, its balls start there");
    if (!bursts(&e) && !is_platform(&e))
        c->add(PROBLEM_WARNING, line, format("enemy %d: harmful is %d", (int)i, e.harmful),
               "only 1 bursts and 0 blocks: the balloon passes through it unharmed");
    check_moves(c, p, i, e);
    check_shots(c, p, i, e);
}

// Plays the enemies for the whole time limit plus one one-up, capped at CHECK_MAX_TICKS, and
// reports what happens on the way. A negative limit counts as 0, which leaves 20 seconds.
// Recording is off, since only the first ticks of events are needed.
void check_run(Checker* c, const Places& p, const StageFile& f) {
    const int32_t seconds = std::max(f.time_limit, 0) + CHECK_ONE_UP_SECONDS;
    const int32_t ticks = std::min(seconds * TICKS_PER_SECOND, CHECK_MAX_TICKS);
    EnemyTimeline run;
    if (!run_enemy_timeline(c->text, c->size, ticks, false, &run)) return;
    if (run.ticks < run.asked)
        c->add(PROBLEM_NOTE, p.enemy_count,
               format("%d enemies are followed for %d of %d ticks of play", (int)run.enemies,
                      (int)run.ticks, (int)run.asked),
               "the checks stop there: the editor follows at most 1,000,000 enemy ticks");
    // run.enemies is the announced count and may exceed the blocks read. Enemies without a block
    // have no line in Places, so the loop ends at the smaller number.
    for (int32_t i = 0; i < run.enemies && (size_t)i < f.enemies.size(); ++i) {
        const int32_t line = p.enemy_lines[(size_t)i];
        const EnemyRecord& e = f.enemies[(size_t)i];
        // Tick 0 is left out because check_enemy has already reported an enemy that starts
        // outside. The platform test is an else, so a platform that leaves the map gets only the
        // first warning.
        if (run.leaves[(size_t)i] > 0)
            c->add(
                PROBLEM_WARNING, line,
                format("enemy %d leaves the map on tick %d of play", (int)i, run.leaves[(size_t)i]),
                "enemies pass through everything: it flies on outside the map");
        else if (run.in_blocks[(size_t)i] >= 0 && is_platform(&e))
            c->add(PROBLEM_WARNING, line,
                   format("platform %d is inside blocks on tick %d of play", (int)i,
                          run.in_blocks[(size_t)i]),
                   "enemies pass through stone: a balloon resting on it can be pushed into the "
                   "blocks");
    }
    // The timeline keeps a lost shot's velocity but not who fired it, so the shooter is looked up:
    // the first script entry with the same velocity gives the enemy and the line. Without a match
    // the line stays at "enec" and no enemy is named.
    for (const EnemyTimeline::LostShot& lost : run.lost) {
        int32_t line = p.enemy_count;
        int enemy = -1;
        for (size_t i = 0; i < f.enemies.size() && enemy < 0; ++i)
            for (int32_t s = 0; s < f.enemies[i].shot_count; ++s) {
                const ShotStep& step = f.enemies[i].shots[s];
                if (step.kind == STEP_SHOT && (float)step.vx == lost.vx &&
                    (float)step.vy == lost.vy) {
                    // Setting enemy also ends the outer loop through its condition; the break
                    // leaves only the inner one.
                    enemy = (int)i;
                    line = entry_line(*c, p.shots[i], s, p.enemy_lines[i]);
                    break;
                }
            }
        c->add(PROBLEM_WARNING, line,
               format("balls moving (%g, %g)%s leave the map, the first on tick %d of play",
                      (double)lost.vx, (double)lost.vy,
                      enemy >= 0 ? format(" from enemy %d", enemy).c_str() : "", lost.tick),
               "only a block stops a ball: it flies on outside the map and keeps its task slot "
               "until the stage ends");
    }
    if (run.pool_full >= 0)
        c->add(PROBLEM_ERROR, p.enemy_count,
               format("the task pool is full on tick %d of play (%.1f s)", run.pool_full,
                      run.pool_full / (double)TICKS_PER_SECOND),
               "from then on no enemy fires, and the balloon cannot fire either: no shot, no "
               "kick");
}

} // namespace

// Scans again from the offset up to the end of the text and returns a copy, so the result does not
// depend on the text staying alive.
std::string stage_word_at(const char* text, size_t size, size_t offset) {
    StageScanner s{text + offset, text + size};
    const char* word;
    size_t length;
    if (!scan_word(&s, &word, &length)) return "";
    return std::string(word, length);
}

std::vector<StageProblem> check_stage(const char* text, size_t size) {
    Checker c{text, size, {0}, {}};
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '\n') c.line_starts.push_back(i + 1);
    std::vector<StageMark> marks;
    StageFile f{};
    if (!parse_stage(text, size, &f, &marks)) {
        // The marks made up to the rejection are still gathered, because they hold the line where
        // the reader gave up.
        const Places p = gather(c, marks);
        c.add(PROBLEM_ERROR, p.rejected,
              std::string("the file asks for ") +
                  (f.rejection ? f.rejection : "more than the game allows"),
              "the game rejects the file: the stage counts as missing");
        return c.out;
    }
    const Places p = gather(c, marks);
    check_blocks(&c, p, f);
    check_tiles(&c, p, f);
    for (size_t i = 0; i < f.enemies.size(); ++i)
        check_enemy(&c, p, f, i);
    check_run(&c, p, f);
    // Freed only after the last check, as they all read f. The problems hold their own strings and
    // stay valid.
    free_stage_file(&f);
    std::stable_sort(c.out.begin(), c.out.end(), [](const StageProblem& a, const StageProblem& b) {
        return a.level != b.level ? a.level < b.level : a.line < b.line;
    });
    return c.out;
}
