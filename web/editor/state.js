// What every part of the editor shares: the stage being edited and how it is looked at.
import { History } from "./history.js";

export const state = {
  stage: null,       // the model (stage_text.js)
  name: "stage.std", // the file name Save gives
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
  hover: null,   // map pixel under the mouse, or null
  enemy: -1,     // the chosen enemy
  drag: null,    // what a held mouse button is doing
  proof: null,   // the last proof found (prove_worker.js)
  provenText: "", // the text the last proof was asked for
  human: null,   // the human-paced check's result
  proveTimes: null, // when the last Prove's results came, and each worker's time (prove.js)
};

export const history = new History();

// The game's own code (skyframe-editor.wasm): each call takes the stage file's text.
let core = null;
export function setCore(module) {
  core = module;
}
export function ask(name, text, ...numbers) {
  const size = core.lengthBytesUTF8(text);
  const types = ["string", "number"].concat(numbers.map(() => "number"));
  return JSON.parse(core.ccall(name, "string", types, [text, size, ...numbers]));
}
export function askTable(name) {
  return JSON.parse(core.ccall(name, "string", [], []));
}

// Parts of the page listen for changes of the stage or of the view.
const listeners = { stage: [], view: [] };
export function on(kind, fn) {
  listeners[kind].push(fn);
}
export function changed(kind) {
  for (const fn of listeners[kind]) fn();
}
