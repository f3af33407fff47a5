// Prove: the real solver (skyframe-prove.wasm) in a Web Worker, so the page stays live while it
// searches. Cancel ends the worker; the next proof starts a fresh one.
import { draw } from "./map_view.js";
import { state } from "./state.js";
import { stageText } from "./stage_text.js";

const $ = (id) => document.getElementById(id);
const SEARCH_SECONDS = 120;
const HUMAN_SEEDS = 5;
const TICK_SECONDS = 0.05;
let worker = null;

function seconds(ticks) {
  return (ticks * TICK_SECONDS).toFixed(2);
}

function status(text) {
  $("proof-status").textContent = text;
}

// The human-paced player's runs so far: cleared in how many of the seeds, and how.
function showHuman(runs, running) {
  const cleared = runs.filter((r) => r.end === "cleared");
  const lines = runs.map((r, i) => `seed ${i + 1}: ${r.end} on tick ${r.tick} (${seconds(r.tick)} s)` +
                                    (r.one_up ? ", took the one-up" : ""));
  const bursts = runs.some((r) => r.end === "burst") ? ". Red crosses: where runs burst" : "";
  const head = `Human-paced player: cleared in ${cleared.length} of ${runs.length}` +
               (runs.length < HUMAN_SEEDS ? ` (of ${HUMAN_SEEDS} seeds)` : " seeds");
  const times = cleared.map((r) => r.tick).sort((a, b) => a - b);
  const median = times.length ? `; median clear ${seconds(times[Math.floor(times.length / 2)])} s` : "";
  $("human-status").textContent = [head + median + bursts].concat(lines, running ? [`seed ${running}: playing…`] : []).join("\n");
  state.human = { runs, cleared: cleared.length };
}

function finish() {
  if (worker) worker.terminate();
  worker = null;
  $("cancel-proof").hidden = true;
  $("prove").disabled = false;
}

function report(result) {
  state.proof = result;
  if (!result.found) {
    status(`No proof: ${result.why || "no way found"} (${result.states} states searched).`);
    return;
  }
  const played = result.goal_tick * TICK_SECONDS;
  const room = result.time_limit / played;
  status(`Cleared on tick ${result.goal_tick} of play: ${seconds(result.goal_tick)} s of the ` +
         `${result.time_limit} s limit (the limit is ${room.toFixed(2)} times the solver's time), ` +
         `${result.states} states searched. The yellow line is the balloon's way.`);
  $("save-proof").hidden = false;
}

export function startProof() {
  if (worker || !state.stage) return;
  const text = stageText(state.stage);
  state.proof = null;
  state.human = null;
  state.provenText = text;
  $("save-proof").hidden = true;
  $("prove").disabled = true;
  $("cancel-proof").hidden = false;
  status("Starting the solver…");
  worker = new Worker("prove_worker.js");
  const runs = [];
  $("human-status").textContent = "";
  worker.onmessage = (event) => {
    const m = event.data;
    if (m.type === "human-start") showHuman(runs, m.seed);
    else if (m.type === "human") {
      runs.push(m.run);
      showHuman(runs, 0);
      draw();
    } else if (m.type === "finished") finish();
    if (m.type === "progress")
      status(`Searching: ${m.states} states` +
             (m.goal_tick ? `, best so far tick ${m.goal_tick} (${seconds(m.goal_tick)} s)` : ", no way yet"));
    else if (m.type === "done") {
      report(m.result);
      draw();
    }
  };
  worker.onerror = (event) => {
    finish();
    status(`The solver stopped: ${event.message}`);
  };
  worker.postMessage({ text, seconds: SEARCH_SECONDS, seeds: HUMAN_SEEDS });
}

export function cancelProof() {
  if (!worker) return;
  finish();
  if (!state.proof) status("Cancelled.");
  else $("human-status").textContent += "\nCancelled.";
}

$("save-proof").addEventListener("click", () => {
  if (!state.proof || !state.proof.found) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([state.proof.keys], { type: "text/plain" }));
  link.download = state.name.replace(/\.std$/, "") + ".keys";
  link.click();
});
