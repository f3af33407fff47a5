// Prove: the real solver (skyframe-prove.wasm) in Web Workers, so the page stays live while it
// searches: the proof in one worker and each of the human-paced player's seeds in one of its
// own, side by side, each result shown as it comes. The workers are started ahead, each with
// the module ready, so that Prove only hands them the stage. Cancel ends every worker; fresh
// ones are started for the next proof.
import {draw} from "./map_view.js";
import {stageText} from "./stage_text.js";
import {state} from "./state.js";

const $ = (id) => document.getElementById(id);
const SEARCH_SECONDS = 120;
const HUMAN_SEEDS = 5;
const TICK_SECONDS = Skyframe.names.TICK_MS / 1000;
const workers = new Set();
const idle = []; // started ahead, waiting for a task
let asked = 0;   // which Prove the workers answer; Cancel moves it on
// The solver's code compiled and its data file, fetched once for every worker of every proof.
let module = null;

function seconds(ticks) {
  return (ticks * TICK_SECONDS).toFixed(2);
}

function status(text) {
  $("proof-status").textContent = text;
}

function solverModule() {
  if (!module) {
    const fetched = (name) => fetch(name).then((r) => {
      if (!r.ok) throw new Error(`${name}: ${r.status} ${r.statusText}`);
      return r.arrayBuffer();
    });
    module = Promise.all([
      fetched("skyframe-prove.wasm").then((b) => WebAssembly.compile(b)),
      fetched("skyframe-prove.data")
    ]);
    module.catch(() => {
      module = null;
    });
  }
  return module;
}

function newWorker(shared) {
  const worker = new Worker("prove_worker.js");
  worker.postMessage({wasm: shared[0], data: shared[1]});
  return worker;
}

// Workers for the next Prove, started while the page waits for the author.
export function warmUp() {
  solverModule().then((shared) => {
    while (idle.length < HUMAN_SEEDS + 1) idle.push(newWorker(shared));
  }, () => {}); // Prove says why when it cannot load the solver
}

// The human-paced player's runs so far (runs[seed - 1], empty while the seed plays): cleared in
// how many of the seeds, and how.
function showHuman(runs) {
  const ended = runs.filter((r) => r);
  const cleared = ended.filter((r) => r.end === "cleared");
  const lines = [];
  for (let i = 0; i < HUMAN_SEEDS; ++i) {
    const r = runs[i];
    lines.push(
        r ? `seed ${i + 1}: ${r.end} on tick ${r.tick} (${seconds(r.tick)} s)` +
                (r.one_up ? ", took the one-up" : "") :
            `seed ${i + 1}: playing…`);
  }
  const bursts = ended.some((r) => r.end === "burst") ? ". Red crosses: where runs burst" : "";
  const head = `Human-paced player: cleared in ${cleared.length} of ${ended.length}` +
      (ended.length < HUMAN_SEEDS ? ` (of ${HUMAN_SEEDS} seeds)` : " seeds");
  const times = cleared.map((r) => r.tick).sort((a, b) => a - b);
  const median =
      times.length ? `; median clear ${seconds(times[Math.floor(times.length / 2)])} s` : "";
  $("human-status").textContent = [head + median + bursts].concat(lines).join("\n");
  state.human = {runs, cleared: cleared.length};
}

function stopAll() {
  ++asked;
  for (const w of workers) w.terminate();
  workers.clear();
  $("cancel-proof").hidden = true;
  $("prove").disabled = false;
  warmUp();
}

function report(result) {
  state.proof = result;
  if (!result.found) {
    status(`No proof: ${result.why || "no way found"} (${result.states} states searched).`);
    return;
  }
  const played = result.goal_tick * TICK_SECONDS;
  const room = result.time_limit / played;
  status(
      `Cleared on tick ${result.goal_tick} of play: ${seconds(result.goal_tick)} s of the ` +
      `${result.time_limit} s limit (the limit is ${room.toFixed(2)} times the solver's time), ` +
      `${result.states} states searched. The yellow line is the balloon's way.`);
  $("save-proof").hidden = false;
  $("race-proof").hidden = false;
}

// How long each worker took, for the benchmark: from Prove to its result, and its own start-up
// and work, in milliseconds.
function noteTime(task, timing) {
  state.proveTimes.results.push({task, at: performance.now() - state.proveTimes.began, ...timing});
}

function startWorker(task, shared, onMessage) {
  const worker = idle.pop() || newWorker(shared);
  workers.add(worker);
  const failed = (why) => {
    stopAll();
    status(`The solver stopped: ${why}`);
  };
  worker.onmessage = (event) => {
    if (!workers.has(worker)) return;
    if (event.data.type === Skyframe.names.FAILED_MESSAGE) return failed(event.data.why);
    const last = onMessage(event.data);
    if (!last) return;
    noteTime(task.task === "proof" ? "proof" : `seed ${task.seed}`, event.data.timing);
    worker.terminate();
    workers.delete(worker);
    if (!workers.size) stopAll();
  };
  worker.onerror = (event) => failed(event.message);
  worker.postMessage(task);
}

export async function startProof() {
  if (workers.size || $("prove").disabled || !state.stage) return;
  const text = stageText(state.stage);
  state.proof = null;
  state.human = null;
  state.provenText = text;
  state.proveTimes = {began: performance.now(), results: []};
  $("save-proof").hidden = true;
  $("race-proof").hidden = true;
  $("prove").disabled = true;
  $("cancel-proof").hidden = false;
  $("human-status").textContent = "";
  status("Starting the solver…");
  const now = ++asked;
  let shared;
  try {
    shared = await solverModule();
  } catch (error) {
    stopAll();
    status(`The solver did not load: ${error.message}`);
    return;
  }
  if (now !== asked) return; // cancelled while it loaded
  startWorker({text, task: "proof", seconds: SEARCH_SECONDS}, shared, (m) => {
    if (m.type === Skyframe.names.PROGRESS_MESSAGE)
      status(
          `Searching: ${m.states} states` +
          (m.goal_tick ? `, best so far tick ${m.goal_tick} (${seconds(m.goal_tick)} s)` :
                         ", no way yet"));
    if (m.type !== Skyframe.names.PROOF_MESSAGE) return false;
    report(m.result);
    draw();
    return true;
  });
  const runs = new Array(HUMAN_SEEDS);
  showHuman(runs);
  for (let seed = 1; seed <= HUMAN_SEEDS; ++seed) {
    startWorker({text, task: "human", seed}, shared, (m) => {
      runs[seed - 1] = m.run;
      showHuman(runs);
      draw();
      return true;
    });
  }
}

export function cancelProof() {
  if ($("cancel-proof").hidden) return;
  stopAll();
  if (!state.proof)
    status("Cancelled.");
  else
    $("human-status").textContent += "\nCancelled.";
}

export function wireProof() {
  $("save-proof").addEventListener("click", () => {
    if (!state.proof || !state.proof.found) return;
    Skyframe.download(state.name.replace(/\.std$/, "") + ".keys", state.proof.keys);
  });
}
