// Every change the author makes to the stage. Each gesture records the stage once for undo
// (begin), then changes it as often as it likes, then says it changed.
import {TILE} from "./stage_text.js";
import {changed, history, state} from "./state.js";

const UNIQUE = [TILE.START, TILE.GOAL, TILE.ONE_UP];

export function begin() {
  history.record(state.stage);
}

// One tile. A start, a goal or a one-up moves: the one already on the map becomes empty.
export function paint(column, row, value) {
  const s = state.stage;
  if (column < 0 || row < 0 || column >= s.width || row >= s.height) return false;
  const at = row * s.width + column;
  if (s.tiles[at] === value) return false;
  if (UNIQUE.includes(value))
    for (let i = 0; i < s.tiles.length; ++i)
      if (s.tiles[i] === value) s.tiles[i] = TILE.EMPTY;
  s.tiles[at] = value;
  return true;
}

// A rectangle of tiles, corners included. A start, goal or one-up goes only to the last corner.
export function fill(c0, r0, c1, r1, value) {
  if (UNIQUE.includes(value)) return paint(c1, r1, value);
  let any = false;
  for (let r = Math.min(r0, r1); r <= Math.max(r0, r1); ++r)
    for (let c = Math.min(c0, c1); c <= Math.max(c0, c1); ++c) any = paint(c, r, value) || any;
  return any;
}

export function addEnemy(x, y, w = 48, h = 48) {
  state.stage.enemies.push({sprite: 15, x, y, w, h, harmful: 1, moves: [], shots: []});
  state.enemy = state.stage.enemies.length - 1;
}

export function deleteEnemy(i) {
  state.stage.enemies.splice(i, 1);
  state.enemy = Math.min(state.enemy, state.stage.enemies.length - 1);
}

export function done() {
  changed("stage");
}

export function replaceStage(stage) {
  state.stage = stage;
  if (state.enemy >= stage.enemies.length) state.enemy = stage.enemies.length - 1;
  changed("stage");
}

export function undo() {
  const stage = history.undo(state.stage);
  if (stage) replaceStage(stage);
}

export function redo() {
  const stage = history.redo(state.stage);
  if (stage) replaceStage(stage);
}
