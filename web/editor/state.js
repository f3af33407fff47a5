// What every part of the editor shares: the stage being edited and how it is looked at.
import {History} from "./history.js";

export const state = {
  stage: null,       // the model (stage_text.js)
  name: "stage.std", // the file name Save gives
  shipped: 0,        // the shipped stage it was opened from (1 to 15), else 0
  text: "",          // the file the problems refer to: as opened, then as it will be saved
  written: "",       // the file as Save writes it now
  read: null,        // the game reader's view of text (editor_stage)
  timeline: null,    // the enemies over the ticks of play (editor_timeline)
  timelineText: "",  // the text the timeline was run on
  tick: 0,
  pathTicks: 120,
  tile: 1,
  tool: "brush",
  zoom: 1,
  camera: true,
  hover: null,      // map pixel under the mouse, or null
  enemy: -1,        // the chosen enemy
  drag: null,       // what a held mouse button is doing
  proof: null,      // the last proof found (prove_worker.js)
  provenText: "",   // the text the last proof was asked for
  human: null,      // the human-paced check's result
  proveTimes: null, // when the last Prove's results came, and each worker's time (prove.js)
};

export const history = new History();

// A line over the page for what went wrong around the stage rather than in it.
export function notify(text) {
  const notice = document.getElementById("notice");
  notice.textContent = text;
  notice.hidden = !text;
}

// The game's own code (skyframe-editor.wasm): each call takes the stage file's text, handed
// over through the module's heap (its stack is far smaller than a large stage). A module that
// traps is dead: a fresh one takes its place, and the text it trapped on is not asked again
// until it changes. Until the fresh module is up, and for that text, ask answers null.
let core = null;
let makeCore = null;
let trapped = null; // [name, text] of the call that trapped
export async function startCore(factory) {
  makeCore = factory;
  core = await factory();
}
export function ask(name, text, ...numbers) {
  if (!core || (trapped && trapped[0] === name && trapped[1] === text)) return null;
  const size = core.lengthBytesUTF8(text);
  // What the game's page plays too. A 1000 x 1000 stage, the largest map the game loads, is
  // about 2 MB.
  if (size > Skyframe.names.MAX_STAGE_BYTES) return {ok: false, tooLarge: size};
  const module = core;
  let at = 0;
  try {
    at = module._malloc(size + 1);
    if (!at) throw new Error(`no room for ${size} bytes`);
    module.stringToUTF8(text, at, size + 1);
    return JSON.parse(module.UTF8ToString(module[`_${name}`](at, size, ...numbers)));
  } catch (e) {
    at = 0;
    restart(name, text, e);
    return null;
  } finally {
    if (at) module._free(at);
  }
}
export function gameCode() {
  return core;
}
// The answer of a call that takes numbers only, no stage text; null while no module is up.
export function answer(name, ...numbers) {
  return core && JSON.parse(core.UTF8ToString(core[`_${name}`](...numbers)));
}

function restart(name, text, error) {
  core = null;
  trapped = [name, text];
  notify(
      `The game's code in this page stopped (${error}). It has been started afresh; the ` +
      "browser keeps the last stage it read.");
  makeCore().then((module) => {
    core = module;
    changed("core");
  }, (e) => notify(`The game's code in this page stopped and could not be started again (${e}).`));
}

// Parts of the page listen for changes of the stage, of the view, or of the game's module.
const listeners = {
  stage: [],
  view: [],
  core: []
};
export function on(kind, fn) {
  listeners[kind].push(fn);
}
export function changed(kind) {
  for (const fn of listeners[kind]) fn();
}
