// The chosen enemy as a form: its box, sprite and touch, and its two scripts as rows of the
// loader's entries. A movement entry with -1 frames is a jump to step dx, whatever its word; a
// firing entry acts when the enemy's clock reaches its time, and REPE sets the clock to vx.
import {addEnemy, begin, deleteEnemy, done} from "./edits.js";
import {changed, on, state} from "./state.js";

const $ = (id) => document.getElementById(id);

// Sprite slots an enemy can be drawn from, with the slots' pictures named.
const SPRITES = [[15, "turret"], [6, "moving block"], [3, "block"], [4, "needle"]];
const WORDS = {
  moves: ["MOVE", "REPE"],
  shots: ["SHOT", "REPE"]
};
const HEADS = {
  moves: {MOVE: ["dx", "dy", "frames"], REPE: ["to step", "–", "−1"]},
  shots: {SHOT: ["vx", "vy", "time"], REPE: ["clock :=", "–", "time"]},
};

function chosen() {
  return state.stage.enemies[state.enemy];
}

// Applies one change of the form to the chosen enemy as an edit of its own.
function edit(fn) {
  if (!chosen()) return;
  begin();
  fn(chosen());
  done();
}

function numberInput(value, onChange, title) {
  const input = document.createElement("input");
  input.type = "number";
  input.value = value;
  input.title = title;
  input.addEventListener("change", () => onChange(Math.trunc(Number(input.value) || 0)));
  return input;
}

function entryRow(table, kind, index, entry) {
  const row = document.createElement("tr");
  const cell = (child) => row.appendChild(document.createElement("td")).appendChild(child);
  const number = document.createElement("span");
  number.textContent = `${index}`;
  cell(number);
  const select = document.createElement("select");
  const words = WORDS[kind].includes(entry[0]) ? WORDS[kind] : WORDS[kind].concat([entry[0]]);
  for (const w of words) select.add(new Option(w, w, false, w === entry[0]));
  select.addEventListener(
      "change", () => edit((e) => {
                  const step = e[kind][index];
                  step[0] = select.value;
                  // A movement jump is made by its frames, so the word and the frames go together.
                  if (kind === "moves" && select.value === "REPE") step[3] = -1;
                  if (kind === "moves" && select.value === "MOVE" && step[3] === -1) step[3] = 1;
                }));
  cell(select);
  const heads = HEADS[kind][entry[0]] || ["a", "b", "c"];
  for (let k = 1; k <= 3; ++k)
    cell(numberInput(entry[k], (v) => edit((e) => (e[kind][index][k] = v)), heads[k - 1]));
  const remove = document.createElement("button");
  remove.textContent = "×";
  remove.title = "remove this entry";
  remove.addEventListener("click", () => edit((e) => e[kind].splice(index, 1)));
  cell(remove);
  table.appendChild(row);
}

function scriptTable(table, kind, entries) {
  table.textContent = "";
  if (entries.length) {
    const head = document.createElement("tr");
    for (const h of ["#", "", ...HEADS[kind][WORDS[kind][0]], ""]) {
      const th = document.createElement("th");
      th.textContent = h;
      head.appendChild(th);
    }
    table.appendChild(head);
  }
  entries.forEach((entry, i) => entryRow(table, kind, i, entry));
}

function describe(e, i) {
  const sprite = SPRITES.find(([slot]) => slot === e.sprite);
  const touch = e.harmful === 1 ? "harmful" : e.harmful === 0 ? "platform" : "passed through";
  return `${sprite ? sprite[1] : `slot ${e.sprite}`} at (${e.x}, ${e.y}), ${touch}` +
      (e.moves.length ? ", moves" : "") + (e.shots.length ? ", fires" : "");
}

// The form is built anew only when its rows change (another enemy, an entry added, removed or
// given another word); otherwise its fields are brought up to date where they stand, so that
// typing and tabbing through them is not disturbed.
let shownShape = "";

function shapeOf(e) {
  return JSON.stringify(
      [state.enemy, e.moves.map((m) => m[0]), e.shots.map((m) => m[0]), e.sprite, e.harmful]);
}

function refreshFields(e) {
  for (const k of ["x", "y", "w", "h"])
    if (document.activeElement !== $(`e-${k}`)) $(`e-${k}`).value = e[k];
  for (const kind of ["moves", "shots"]) {
    const rows = $(kind).querySelectorAll("tr");
    e[kind].forEach((entry, i) => {
      const inputs = rows[i + 1].querySelectorAll("input");
      inputs.forEach((input, k) => {
        if (document.activeElement !== input) input.value = entry[k + 1];
      });
    });
  }
}

export function showEnemies() {
  const list = $("enemy-list");
  list.textContent = "";
  state.stage.enemies.forEach((e, i) => {
    const item = document.createElement("li");
    item.textContent = describe(e, i);
    if (i === state.enemy) item.className = "chosen";
    item.addEventListener("click", () => {
      state.enemy = i;
      changed("view");
    });
    list.appendChild(item);
  });
  const e = chosen();
  $("enemy-form").hidden = !e;
  if (!e) {
    shownShape = "";
    return;
  }
  if (shapeOf(e) === shownShape) return refreshFields(e);
  shownShape = shapeOf(e);
  const sprite = $("e-sprite");
  sprite.textContent = "";
  const slots =
      SPRITES.some(([slot]) => slot === e.sprite) ? SPRITES : SPRITES.concat([[e.sprite, "slot"]]);
  for (const [slot, name] of slots)
    sprite.add(new Option(`${slot} ${name}`, slot, false, slot === e.sprite));
  const harmful = $("e-harmful");
  if (![...harmful.options].some((o) => Number(o.value) === e.harmful))
    harmful.add(new Option(`${e.harmful} passed through`, e.harmful));
  harmful.value = String(e.harmful);
  for (const k of ["x", "y", "w", "h"]) $(`e-${k}`).value = e[k];
  scriptTable($("moves"), "moves", e.moves);
  scriptTable($("shots"), "shots", e.shots);
}

// The form's fields and buttons, and the panel kept up with the stage and the view.
export function wireEnemyPanel() {
  $("e-sprite")
      .addEventListener("change", (ev) => edit((e) => (e.sprite = Number(ev.target.value))));
  $("e-harmful")
      .addEventListener("change", (ev) => edit((e) => (e.harmful = Number(ev.target.value))));
  for (const k of ["x", "y", "w", "h"])
    $(`e-${k}`).addEventListener(
        "change", (ev) => edit((e) => (e[k] = Math.trunc(Number(ev.target.value) || 0))));
  $("add-move").addEventListener("click", () => edit((e) => e.moves.push(["MOVE", 0, 0, 24])));
  $("add-move-jump").addEventListener("click", () => edit((e) => e.moves.push(["REPE", 0, 0, -1])));
  $("add-shot").addEventListener("click", () => edit((e) => e.shots.push(["SHOT", -4, 0, 20])));
  $("add-shot-repe").addEventListener("click", () => edit((e) => e.shots.push(["REPE", 0, 0, 40])));
  $("delete-enemy").addEventListener("click", () => {
    if (!chosen()) return;
    begin();
    deleteEnemy(state.enemy);
    done();
  });
  $("add-enemy").addEventListener("click", () => {
    const view = $("view");
    const x = Math.round((view.scrollLeft + view.clientWidth / 2) / state.zoom / 48) * 48;
    const y = Math.round((view.scrollTop + view.clientHeight / 2) / state.zoom / 48) * 48;
    begin();
    addEnemy(x, y);
    done();
  });

  on("stage", showEnemies);
  on("view", showEnemies);
}
