// The mouse over the map: the brush, the rectangle fill and the enemy boxes.
import {addEnemy, begin, done, fill, paint} from "./edits.js";
import {boxesAt, draw, mapPoint} from "./map_view.js";
import {TILE_SIZE} from "./stage_text.js";
import {changed, state} from "./state.js";

let canvas = null; // the map's canvas (wireMapInput)
const CORNER = 8;  // screen pixels of the resize handle

function cellOf(p) {
  return [Math.floor(p.x / TILE_SIZE), Math.floor(p.y / TILE_SIZE)];
}

// Enemy boxes go by a grid of 24 pixels, or by single pixels with Shift held.
function snap(v, event) {
  return event.shiftKey ? Math.round(v) : Math.round(v / 24) * 24;
}

// A stroke records the stage for undo at its first real change, not at a click that changes
// nothing.
function once(d) {
  if (!d.recorded) begin();
  d.recorded = true;
}

function brush(d, c, r) {
  const s = state.stage;
  if (c < 0 || r < 0 || c >= s.width || r >= s.height || s.tiles[r * s.width + c] === state.tile)
    return;
  once(d);
  paint(c, r, state.tile);
  done();
}

function enemyAt(p) {
  const boxes = boxesAt(0);
  for (let i = boxes.length - 1; i >= 0; --i) {
    const [x, y, w, h] = boxes[i];
    const slack = CORNER / state.zoom;
    if (p.x >= x && p.y >= y && p.x <= x + w + slack && p.y <= y + h + slack) {
      const corner = p.x >= x + w - slack && p.y >= y + h - slack;
      return {index: i, corner};
    }
  }
  return null;
}

function mouseDown(event) {
  if (!state.stage) return;
  const p = mapPoint(event.offsetX, event.offsetY);
  const [c, r] = cellOf(p);
  if (event.button === 2) { // pick the tile under the mouse
    const s = state.stage;
    if (c >= 0 && r >= 0 && c < s.width && r < s.height) state.tile = s.tiles[r * s.width + c];
    changed("view");
    return;
  }
  if (event.button !== 0) return;
  if (state.tool === "brush") {
    state.drag = {kind: "brush"};
    brush(state.drag, c, r);
  } else if (state.tool === "rect") {
    state.drag = {kind: "rect", from: [c, r], to: [c, r]};
  } else {
    state.tick = 0;
    const hit = enemyAt(p);
    if (hit) {
      const e = state.stage.enemies[hit.index];
      state.enemy = hit.index;
      state.drag = {kind: hit.corner ? "resize" : "move", from: p, box: [e.x, e.y, e.w, e.h]};
    } else {
      state.drag = {kind: "new", from: p};
    }
    changed("view");
  }
}

function mouseMove(event) {
  if (!state.stage) return;
  const rect = canvas.getBoundingClientRect();
  const p = mapPoint(event.clientX - rect.left, event.clientY - rect.top);
  const inside = event.clientX >= rect.left && event.clientX < rect.right &&
      event.clientY >= rect.top && event.clientY < rect.bottom;
  state.hover = inside ? p : null;
  const d = state.drag;
  if (d) {
    const [c, r] = cellOf(p);
    if (d.kind === "brush") {
      brush(d, c, r);
    } else if (d.kind === "rect") {
      d.to = [c, r];
      const [c0, r0] = d.from;
      d.rect = [
        Math.min(c0, c) * TILE_SIZE, Math.min(r0, r) * TILE_SIZE,
        (Math.abs(c - c0) + 1) * TILE_SIZE, (Math.abs(r - r0) + 1) * TILE_SIZE
      ];
    } else if (d.kind === "new") {
      const x0 = snap(Math.min(d.from.x, p.x), event), y0 = snap(Math.min(d.from.y, p.y), event);
      d.rect = [
        x0, y0, Math.max(1, snap(Math.abs(p.x - d.from.x), event)),
        Math.max(1, snap(Math.abs(p.y - d.from.y), event))
      ];
    } else {
      const e = state.stage.enemies[state.enemy];
      const dx = p.x - d.from.x, dy = p.y - d.from.y;
      const box =
          d.kind === "move" ? [snap(d.box[0] + dx, event), snap(d.box[1] + dy, event), e.w, e.h] : [
            e.x, e.y, Math.max(1, snap(d.box[2] + dx, event)),
            Math.max(1, snap(d.box[3] + dy, event))
          ];
      if (box.some((v, k) => v !== [e.x, e.y, e.w, e.h][k])) {
        once(d);
        [e.x, e.y, e.w, e.h] = box;
        done();
      }
    }
  }
  draw();
}

function mouseUp() {
  const d = state.drag;
  state.drag = null;
  if (!d) return;
  if (d.kind === "rect") {
    begin();
    fill(d.from[0], d.from[1], d.to[0], d.to[1], state.tile);
    done();
  } else if (d.kind === "new") {
    if (!d.rect || d.rect[2] < 8 || d.rect[3] < 8) {
      // A click on empty ground chooses no enemy; a real drag draws a new box.
      state.enemy = -1;
      changed("view");
      return;
    }
    begin();
    addEnemy(...d.rect);
    done();
  }
  draw();
}

// The mouse over the map, and over the whole window while a button is held.
export function wireMapInput() {
  canvas = document.getElementById("map");
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("mousedown", mouseDown);
  window.addEventListener("mousemove", mouseMove);
  window.addEventListener("mouseup", mouseUp);
}
