// Stage files as the editor writes them, and the editor's own model of a stage.
//
// A stage is { time_limit, width, height, tiles: [values row by row, the start tile as 3],
// enemies: [{ sprite, x, y, w, h, harmful, moves: [[word, a, b, c]], shots: [[word, a, b, c]] }] }.
// The text is the game's format: "stat", "csdt" with every value followed by a comma, "enec"
// with its comma, one "enem" block per enemy with its movement and then its firing entries, and
// "exit". The editor writes one layout only, so a file it wrote comes back byte for byte.

export const TILE = {
  EMPTY: 0,
  BLOCK: 1,
  NEEDLE: 2,
  START: 3,
  GOAL: 4,
  ONE_UP: 5
};
export const TILE_SIZE = 48;

export function stageText(stage) {
  const lines = [`stat ${stage.time_limit},${stage.width},${stage.height}`, "csdt"];
  for (let r = 0; r < stage.height; ++r) {
    const row = stage.tiles.slice(r * stage.width, (r + 1) * stage.width);
    lines.push(row.map((v) => `${v},`).join(""));
  }
  lines.push(`enec ${stage.enemies.length},`);
  for (const e of stage.enemies) {
    lines.push(
        `enem ${e.sprite},${e.x},${e.y},${e.w},${e.h},${e.moves.length},` +
        `${e.shots.length},${e.harmful}`);
    for (const [word, a, b, c] of e.moves.concat(e.shots)) lines.push(`${word} ${a},${b},${c}`);
  }
  lines.push("exit");
  return lines.join("\n") + "\n";
}

// A new stage of width x height tiles: open inside a ring of blocks, the start near the
// bottom left and the goal near the top right (a smaller map has them where they fit).
export function emptyStage(width, height, timeLimit = 120) {
  const tiles = [];
  for (let r = 0; r < height; ++r)
    for (let c = 0; c < width; ++c) {
      const edge = r === 0 || c === 0 || r === height - 1 || c === width - 1;
      tiles.push(edge ? TILE.BLOCK : TILE.EMPTY);
    }
  if (width >= 3 && height >= 3) {
    tiles[(height - 2) * width + 1] = TILE.START;
    const goal = 1 * width + (width - 2);
    if (tiles[goal] === TILE.EMPTY) tiles[goal] = TILE.GOAL;
  }
  return {time_limit: timeLimit, width, height, tiles, enemies: []};
}

// The model of a stage from what the game's reader made of a file (editor_stage's JSON).
export function stageFromRead(read) {
  return {
    time_limit: read.time_limit,
    width: read.width,
    height: read.height,
    tiles: read.tiles.slice(),
    enemies: read.enemies.map((e) => ({
                                sprite: e.sprite,
                                x: e.x,
                                y: e.y,
                                w: e.w,
                                h: e.h,
                                harmful: e.harmful,
                                moves: e.moves.map((m) => m.slice()),
                                shots: e.shots.map((s) => s.slice()),
                              })),
  };
}
