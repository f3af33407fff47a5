// The map as the game draws it, at the editor's zoom, with what the game does not draw on top:
// the start, the enemies' paths and balls at the slider's tick, the proof's way and the camera.
import {drawSprite, pictures, SLOT} from "./pictures.js";
import {TILE, TILE_SIZE} from "./stage_text.js";
import {answer, state} from "./state.js";

export const COLOURS = {
  path: "#00e0ff",
  proof: "#ffe040",
  camera: "#ffffff",
  chosen: "#f0c75e",
  harmful: "#ff5040",
  platform: "#40e070",
  other: "#a0a0b0"
};

// The scrolled view, the canvas that shows its visible part, and the spacer that gives the view
// the whole map's size (wireMapView).
let view = null, canvas = null, spacer = null;

export function wireMapView() {
  view = document.getElementById("view");
  canvas = document.getElementById("map");
  spacer = document.createElement("div");
  view.appendChild(spacer);
  canvas.style.position = "absolute";
  view.addEventListener("scroll", draw);
  window.addEventListener("resize", draw);
}

// Map pixels of the point at the canvas's pixel (x, y).
export function mapPoint(x, y) {
  return {x: (x + view.scrollLeft) / state.zoom, y: (y + view.scrollTop) / state.zoom};
}

// Where the camera stands when the balloon's box is centred on (x, y), as the game's own code
// puts it; null while that code is not up.
export function cameraAt(x, y, stage) {
  return answer("editor_camera", x - 24, y - 24, stage.width, stage.height);
}

// The enemies' boxes at a tick: the timeline's when it has run that far, else the model's.
export function boxesAt(tick) {
  const t = state.timeline, n = state.stage.enemies.length;
  if (tick > 0 && t && t.ok && t.enemies === n && tick <= t.ticks)
    return state.stage.enemies.map(
        (e, i) => t.boxes.slice((tick * n + i) * 4, (tick * n + i) * 4 + 4));
  return state.stage.enemies.map((e) => [e.x, e.y, e.w, e.h]);
}

// The centre of enemy i's box on each tick from `from` for `count` ticks.
export function pathOf(i, from, count) {
  const t = state.timeline, n = state.stage.enemies.length, points = [];
  if (!t || !t.ok || t.enemies !== n) return points;
  for (let tick = from; tick <= Math.min(t.ticks, from + count); ++tick) {
    const b = t.boxes.slice((tick * n + i) * 4, (tick * n + i) * 4 + 4);
    points.push([b[0] + b[2] / 2, b[1] + b[3] / 2]);
  }
  return points;
}

function drawTile(g, value, x, y) {
  switch (value) {
    case TILE.BLOCK:
      drawSprite(g, SLOT.BLOCK, x, y, 48, 48);
      break;
    case TILE.NEEDLE:
      drawSprite(g, SLOT.NEEDLE, x, y, 48, 48);
      break;
    case TILE.GOAL:
      drawSprite(g, SLOT.GOAL, x, y, 48, 48);
      break;
    case TILE.ONE_UP:
      drawSprite(g, SLOT.ONE_UP, x, y, 48, 48);
      break;
    case TILE.START: // the balloon in its frame, aimed down, as it starts
      drawSprite(g, SLOT.FRAME, x, y, 48, 48);
      drawSprite(g, SLOT.BALLOON, x + 4, y + 4, 40, 40);
      break;
    case TILE.EMPTY:
      break;
    default: // no tile: the game draws nothing and flies through it
      g.strokeStyle = COLOURS.harmful;
      g.strokeRect(x + 4, y + 4, 40, 40);
      g.fillStyle = COLOURS.harmful;
      g.font = "bold 20px sans-serif";
      g.fillText(String(value), x + 12, y + 32);
  }
}

function drawPolyline(g, points, colour, width) {
  if (points.length < 2) return;
  g.strokeStyle = colour;
  g.lineWidth = width;
  g.beginPath();
  g.moveTo(points[0][0], points[0][1]);
  for (const [x, y] of points.slice(1)) g.lineTo(x, y);
  g.stroke();
}

export function draw() {
  const stage = state.stage;
  if (!stage) return;
  const z = state.zoom, w = stage.width * TILE_SIZE, h = stage.height * TILE_SIZE;
  spacer.style.width = `${Math.ceil(w * z)}px`;
  spacer.style.height = `${Math.ceil(h * z)}px`;
  const vw = Math.min(view.clientWidth, Math.ceil(w * z)) || 1,
        vh = Math.min(view.clientHeight, Math.ceil(h * z)) || 1;
  if (canvas.width !== vw || canvas.height !== vh) {
    canvas.width = vw;
    canvas.height = vh;
  }
  canvas.style.left = `${view.scrollLeft}px`;
  canvas.style.top = `${view.scrollTop}px`;
  const g = canvas.getContext("2d");
  g.imageSmoothingEnabled = false;
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.fillStyle = "#000";
  g.fillRect(0, 0, vw, vh);
  g.setTransform(z, 0, 0, z, -view.scrollLeft, -view.scrollTop);
  const left = view.scrollLeft / z, top = view.scrollTop / z;
  const c0 = Math.max(0, Math.floor(left / TILE_SIZE)),
        r0 = Math.max(0, Math.floor(top / TILE_SIZE));
  const c1 = Math.min(stage.width, Math.ceil((left + vw / z) / TILE_SIZE));
  const r1 = Math.min(stage.height, Math.ceil((top + vh / z) / TILE_SIZE));
  const back = pictures[SLOT.BACK];
  for (let y = Math.floor(top / 40) * 40; y < Math.min(h, top + vh / z); y += 40)
    for (let x = Math.floor(left / 40) * 40; x < Math.min(w, left + vw / z); x += 40)
      if (back) g.drawImage(back, 0, 0, 40, 40, x, y, 40, 40);
  for (let r = r0; r < r1; ++r)
    for (let c = c0; c < c1; ++c)
      drawTile(g, stage.tiles[r * stage.width + c], c * TILE_SIZE, r * TILE_SIZE);
  drawEnemies(g);
  drawProof(g);
  drawHumanEnds(g);
  drawCamera(g, stage);
  drawDrag(g);
}

function drawEnemies(g) {
  const boxes = boxesAt(state.tick);
  state.stage.enemies.forEach((e, i) => {
    const [x, y, w, h] = boxes[i];
    drawSprite(g, e.sprite, x, y, w, h);
    g.lineWidth = 2 / state.zoom;
    g.strokeStyle = i === state.enemy ? COLOURS.chosen :
        e.harmful === 1               ? COLOURS.harmful :
        e.harmful === 0               ? COLOURS.platform :
                                        COLOURS.other;
    g.strokeRect(x, y, w, h);
    if (i === state.enemy) g.fillStyle = COLOURS.chosen, g.fillRect(x + w - 6, y + h - 6, 6, 6);
    if (e.moves.length) drawPolyline(g, pathOf(i, state.tick, state.pathTicks), COLOURS.path, 2);
  });
  const t = state.timeline;
  if (t && t.ok && state.tick <= t.ticks) {
    for (let k = t.ball_at[state.tick]; k < t.ball_at[state.tick + 1]; ++k)
      if (!drawSprite(g, SLOT.BALL, t.balls[2 * k], t.balls[2 * k + 1], 8, 8)) {
        g.fillStyle = COLOURS.harmful;
        g.fillRect(t.balls[2 * k], t.balls[2 * k + 1], 8, 8);
      }
  }
}

// A proof of the stage as it was before the last edit is drawn faintly.
function stale() {
  return state.provenText !== state.written;
}

function drawProof(g) {
  const p = state.proof;
  if (!p || !p.found) return;
  g.globalAlpha = stale() ? 0.3 : 1;
  const points = [];
  for (let i = 0; i < p.path.length; i += 2) points.push([p.path[i] + 24, p.path[i + 1] + 24]);
  drawPolyline(g, points, COLOURS.proof, 2);
  // The balloon every second of play, and where it stands at the slider's tick.
  g.globalAlpha = stale() ? 0.15 : 0.45;
  for (let i = 0; i < points.length; i += Skyframe.names.TICKS_PER_SECOND)
    drawSprite(g, SLOT.BALLOON, points[i][0] - 20, points[i][1] - 20, 40, 40);
  g.globalAlpha = stale() ? 0.3 : 1;
  const at = points[Math.min(state.tick, points.length - 1)];
  drawSprite(g, SLOT.BALLOON, at[0] - 20, at[1] - 20, 40, 40);
  g.globalAlpha = 1;
}

// Where the human-paced player's runs burst: a red cross on the balloon's box, with the seed.
function drawHumanEnds(g) {
  if (!state.human || stale()) return;
  g.lineWidth = 3 / state.zoom;
  g.strokeStyle = g.fillStyle = COLOURS.harmful;
  g.font = "bold 14px sans-serif";
  state.human.runs.forEach((run, i) => {
    if (run.end !== "burst") return;
    const x = run.x + 24, y = run.y + 24;
    g.beginPath();
    g.moveTo(x - 12, y - 12);
    g.lineTo(x + 12, y + 12);
    g.moveTo(x + 12, y - 12);
    g.lineTo(x - 12, y + 12);
    g.stroke();
    g.fillText(String(i + 1), x + 14, y - 8);
  });
}

function drawCamera(g, stage) {
  if (!state.camera || !state.hover) return;
  const cam = cameraAt(state.hover.x, state.hover.y, stage);
  if (!cam) return;
  g.lineWidth = 2 / state.zoom;
  g.strokeStyle = COLOURS.camera;
  g.setLineDash([8 / state.zoom, 6 / state.zoom]);
  g.strokeRect(cam.x, cam.y, 640, 480);
  g.setLineDash([]);
}

function drawDrag(g) {
  const d = state.drag;
  if (!d || !d.rect) return;
  g.lineWidth = 2 / state.zoom;
  g.strokeStyle = COLOURS.chosen;
  g.strokeRect(d.rect[0], d.rect[1], d.rect[2], d.rect[3]);
}
