// The stage editor page: opens and saves stage files, keeps the last edit in the browser, and
// asks the game's own code (skyframe-editor.wasm) what it makes of the stage after every edit.
import {done, redo, replaceStage, undo} from "./edits.js";
import {wireEnemyPanel} from "./enemy_panel.js";
import {wireMapInput} from "./map_input.js";
import {cameraAt, draw, pathOf, wireMapView} from "./map_view.js";
import {closePack, keptPack, openPack, packKept, packStages, savePack} from "./pack_panel.js";
import {drawSprite, loadPictures, SLOT} from "./pictures.js";
import {startPlay, wirePlay} from "./play.js";
import {cancelProof, startProof, warmUp, wireProof} from "./prove.js";
import {wirePublish} from "./publish.js";
import {share, wireSharePanel} from "./share_panel.js";
import {emptyStage, stageFromRead, stageText, TILE} from "./stage_text.js";
import {answer, ask, changed, gameCode, history, notify, on, startCore, state} from "./state.js";

const $ = (id) => document.getElementById(id);
const MAX_TIMELINE_TICKS = 6000; // five minutes of play on the slider
let edited = false;              // whether the text shown is still the file as opened

// What the game's reader makes of a text. A text the editor does not read (too large), or one
// the game's code gave no answer for, gives a read that is not ok, marked refused, with the
// reason as its one problem.
function readText(text) {
  const read = ask("editor_stage", text);
  const refused = (what, effect, tooLarge = false) =>
      ({ok: false, refused: true, tooLarge, problems: [{level: "error", line: 0, what, effect}]});
  if (read && read.tooLarge)
    return refused(
        `the file is ${read.tooLarge} bytes`,
        `the editor reads stage files of up to ${Skyframe.names.MAX_STAGE_BYTES} bytes (4 MB)`,
        true);
  if (!read)
    return refused(
        "the game's code gave no answer for this text", "nothing is checked until it changes");
  return read;
}

function refusal(read) {
  return `${read.problems[0].what}; ${read.problems[0].effect}`;
}

// Opens the text of a stage file, of shipped stage `shipped` or (0) of another; false (with the
// game's reason among the problems) when the game would reject it.
function openText(text, name, shipped = 0) {
  const read = readText(text);
  if (!read.ok) {
    state.read = read;
    showProblems();
    if (read.refused) notify(`${name} is not opened: ${refusal(read)}.`);
    return false;
  }
  state.name = name;
  state.shipped =
      Number.isInteger(shipped) && shipped >= 1 && shipped <= Skyframe.names.MAX_STAGES ? shipped :
                                                                                          0;
  showName();
  state.text = text;
  state.read = read;
  state.enemy = -1;
  state.proof = null;
  state.human = null;
  history.clear();
  edited = false;
  replaceStage(stageFromRead(read));
  return true;
}

async function openShipped(n) {
  closePack();
  const name = Skyframe.pack.stageName(n);
  const response = await fetch(`stage/${name}`);
  if (!response.ok) return false;
  return openText(await response.text(), name, n);
}

// What is open: in the picker when it is a shipped stage, and by its file name in the bar and
// the page's title.
function showName() {
  $("shipped").value = state.shipped ? String(state.shipped) : "";
  $("name").textContent = state.name;
  document.title = `${state.name} – skyframe stage editor`;
}

// One .std file, or a pack: a zip or several .std files.
function openFiles(files) {
  if (files.length === 1 && !files[0].name.toLowerCase().endsWith(".zip")) {
    closePack();
    files[0].text().then((text) => openText(text, files[0].name));
    return;
  }
  Skyframe.pack.stagesOf(files).then((stages) => openPack(stages, openText), (e) => {
    state.read = {
      problems: [{
        level: "error",
        line: 0,
        what: `the pack cannot be opened: ${e.message}`,
        effect: "the stage open stays open"
      }]
    };
    showProblems();
  });
}

function save() {
  Skyframe.download(
      state.name.endsWith(".std") ? state.name : `${state.name}.std`, stageText(state.stage));
}

// After every change of the stage: the file as it will be saved, what the game makes of it,
// the browser's copy, and the enemies over time.
let timelineDue = 0;
function stageChanged() {
  const text = stageText(state.stage);
  state.written = text;
  if (edited || history.past.length) {
    edited = true;
    state.text = text;
    state.read = readText(text);
  }
  // What the game's code could not read stays out of the browser's copy: the last good one holds.
  if (!state.read.refused)
    keep(text);
  else if (state.read.tooLarge)
    notify(`The stage is now too large: ${
        refusal(state.read)}. The browser keeps it as it was before.`);
  showProblems();
  showText();
  $("time-limit").value = state.stage.time_limit;
  $("size").textContent = `${state.stage.width} × ${state.stage.height} tiles`;
  clearTimeout(timelineDue);
  timelineDue = setTimeout(() => runTimeline(text), 60);
  draw();
}

function keep(text) {
  try {
    localStorage.setItem(
        Skyframe.names.EDITOR_STAGE_KEY,
        JSON.stringify({name: state.name, text, shipped: state.shipped, pack: packKept(text)}));
  } catch (e) {
    notify(`The browser could not keep the stage (${e.name}): save it before leaving the page.`);
  }
}

// The copy the browser keeps, or null. One that is not a name and a text is set aside, with a
// line on the page; the stage opened instead replaces it.
function keptStage() {
  const raw = localStorage.getItem(Skyframe.names.EDITOR_STAGE_KEY);
  if (raw === null) return null;
  let kept = null;
  try {
    kept = JSON.parse(raw);
  } catch (e) {
    kept = null;
  }
  if (kept && typeof kept.name === "string" && typeof kept.text === "string") return kept;
  notify("The stage kept in this browser could not be read: stage 1 is open instead.");
  return null;
}

// The enemies over the ticks of the time limit; the game's code follows fewer when they are many.
function runTimeline(text) {
  const asked = Math.min(
      Math.max(state.stage.time_limit, 1) * Skyframe.names.TICKS_PER_SECOND, MAX_TIMELINE_TICKS);
  const t = ask("editor_timeline", text, asked);
  state.timeline = t;
  state.timelineText = text;
  const ticks = t && t.ok ? t.ticks : asked;
  $("timeline-cut").textContent = t && t.ok && t.ticks < t.asked ?
      `${t.enemies} enemies are followed for ${t.ticks} of ${
          t.asked} ticks: more would be more work than the editor does.` :
      "";
  const slider = $("tick");
  slider.max = String(ticks);
  if (state.tick > ticks) state.tick = ticks;
  showTick();
  draw();
}

function showTick() {
  $("tick").value = String(state.tick);
  $("tick-label").textContent =
      `tick ${state.tick} of play (${(state.tick / Skyframe.names.TICKS_PER_SECOND).toFixed(2)} s)`;
}

function showProblems() {
  const list = $("problems");
  list.textContent = "";
  const problems = (state.read && state.read.problems) || [];
  for (const p of problems) {
    const item = document.createElement("li");
    item.className = p.level;
    item.dataset.line = p.line;
    const where = p.line ? `line ${p.line}: ` : "";
    item.innerHTML = `<b></b><div class="effect"></div>`;
    item.firstChild.textContent = `${where}${p.what}`;
    item.lastChild.textContent = `→ ${p.effect}`;
    item.addEventListener("click", () => showText(p.line));
    list.appendChild(item);
  }
  const errors = problems.filter((p) => p.level === "error").length;
  const others = problems.length - errors;
  const plural = (n, word) => `${n} ${word}${n === 1 ? "" : "s"}`;
  $("problem-count").textContent =
      problems.length ? `(${plural(errors, "error")}, ${plural(others, "other")})` : "(none)";
}

function showText(line = 0) {
  const pre = $("text");
  pre.textContent = "";
  const lines = state.text.split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  const width = String(lines.length).length;
  lines.forEach((text, i) => {
    const span = document.createElement("span");
    span.textContent = `${String(i + 1).padStart(width)}  ${text}\n`;
    if (i + 1 === line) span.className = "hit";
    pre.appendChild(span);
  });
  if (line) pre.children[line - 1]?.scrollIntoView({block: "center"});
}

function showPalette() {
  const names = ["empty", "block", "needle", "start", "goal", "one-up"];
  const palette = $("palette");
  palette.textContent = "";
  names.forEach((name, value) => {
    const button = document.createElement("button");
    button.title = `${name} (${value + 1})`;
    button.dataset.tile = value;
    const c = document.createElement("canvas");
    c.width = c.height = 48;
    const g = c.getContext("2d");
    g.fillStyle = "#202030";
    g.fillRect(0, 0, 48, 48);
    const slot = [null, SLOT.BLOCK, SLOT.NEEDLE, null, SLOT.GOAL, SLOT.ONE_UP][value];
    if (slot !== null) drawSprite(g, slot, 0, 0, 48, 48);
    if (value === TILE.START) {
      drawSprite(g, SLOT.FRAME, 0, 0, 48, 48);
      drawSprite(g, SLOT.BALLOON, 4, 4, 40, 40);
    }
    button.appendChild(c);
    button.appendChild(document.createTextNode(name));
    button.addEventListener("click", () => chooseTile(value));
    palette.appendChild(button);
  });
  markPalette();
}

function markPalette() {
  for (const b of $("palette").children)
    b.classList.toggle("chosen", Number(b.dataset.tile) === state.tile);
}

function chooseTile(value) {
  state.tile = value;
  if (state.tool === "enemy") chooseTool("brush");
  markPalette();
}

function chooseTool(tool) {
  state.tool = tool;
  for (const r of document.querySelectorAll("input[name=tool]")) r.checked = r.value === tool;
}

function setZoom(zoom) {
  const zooms = [0.25, 0.5, 1, 2];
  state.zoom = zooms.includes(zoom) ? zoom : 1;
  $("zoom").value = String(state.zoom);
  draw();
}

function stepZoom(direction) {
  const zooms = [0.25, 0.5, 1, 2];
  const i = zooms.indexOf(state.zoom) + direction;
  if (i >= 0 && i < zooms.length) setZoom(zooms[i]);
}

function setTick(tick) {
  state.tick = Math.max(0, Math.min(Number($("tick").max), tick));
  showTick();
  draw();
}

function toggleHelp(show = $("help").hidden) {
  $("help").hidden = !show;
}

// Every part of the page's own elements and events, once the game's code is up.
function wire() {
  wireMapView();
  wireMapInput();
  wireEnemyPanel();
  wirePlay();
  wireProof();
  wirePublish();
  wireSharePanel();
  const shipped = $("shipped");
  for (let n = 1; n <= Skyframe.names.MAX_STAGES; ++n) shipped.add(new Option(`stage ${n}`, n));
  shipped.addEventListener("change", () => {
    if (shipped.value) openShipped(Number(shipped.value)).then(showName);
  });
  $("open-file").addEventListener("click", () => $("file-input").click());
  $("file-input").addEventListener("change", (e) => {
    if (e.target.files.length) openFiles([...e.target.files]);
    e.target.value = "";
  });
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) openFiles([...e.dataTransfer.files]);
  });
  $("new-stage").addEventListener("click", () => {
    const w = Math.max(1, Math.min(500, Math.trunc(Number($("new-width").value)) || 14));
    const h = Math.max(1, Math.min(500, Math.trunc(Number($("new-height").value)) || 10));
    const text = stageText(emptyStage(w, h));
    closePack();
    openText(text, "new.std");
  });
  $("save").addEventListener("click", save);
  $("share").addEventListener("click", () => share(save));
  $("save-pack").addEventListener("click", savePack);
  $("undo").addEventListener("click", undo);
  $("redo").addEventListener("click", redo);
  $("zoom").addEventListener("change", (e) => setZoom(Number(e.target.value)));
  $("camera").addEventListener("change", (e) => {
    state.camera = e.target.checked;
    draw();
  });
  for (const r of document.querySelectorAll("input[name=tool]"))
    r.addEventListener("change", () => chooseTool(r.value));
  $("time-limit").addEventListener("change", (e) => {
    history.record(state.stage);
    state.stage.time_limit = Math.trunc(Number(e.target.value) || 0);
    done();
  });
  $("tick").addEventListener("input", (e) => setTick(Number(e.target.value)));
  $("path-ticks").addEventListener("change", (e) => {
    state.pathTicks = Math.max(0, Math.trunc(Number(e.target.value) || 0));
    draw();
  });
  $("notice").addEventListener("click", () => notify(""));
  $("help-button").addEventListener("click", () => toggleHelp());
  $("help-close").addEventListener("click", () => toggleHelp(false));
  $("play").addEventListener("click", () => startPlay());
  $("race-proof").addEventListener("click", () => startPlay(true));
  $("prove").addEventListener("click", () => startProof());
  $("cancel-proof").addEventListener("click", () => cancelProof());
  document.addEventListener("keydown", onKey);
}

function onKey(e) {
  if (!$("play-layer").hidden) return;
  const typing = ["INPUT", "SELECT", "TEXTAREA"].includes(e.target.tagName) &&
      e.target.type !== "radio" && e.target.type !== "checkbox" && e.target.type !== "range";
  const ctrl = e.ctrlKey || e.metaKey;
  const key = e.key.toLowerCase();
  if (ctrl && key === "z" && !e.shiftKey)
    undo();
  else if (ctrl && (key === "y" || (key === "z" && e.shiftKey)))
    redo();
  else if (ctrl && key === "s")
    save();
  else if (ctrl && key === "o")
    $("file-input").click();
  else if (ctrl || typing)
    return;
  else if (e.key === "Escape")
    toggleHelp(false);
  else if (e.key === "?" || e.key === "F1")
    toggleHelp();
  else if (e.key >= "1" && e.key <= "6")
    chooseTile(Number(e.key) - 1);
  else if (key === "b")
    chooseTool("brush");
  else if (key === "r")
    chooseTool("rect");
  else if (key === "e")
    chooseTool("enemy");
  else if (key === "c") {
    state.camera = !state.camera;
    $("camera").checked = state.camera;
    draw();
  } else if (e.key === "+" || e.key === "=")
    stepZoom(1);
  else if (e.key === "-")
    stepZoom(-1);
  else if (key === "p")
    startPlay();
  else if (key === "f")
    startProof();
  else if (e.key === ",")
    setTick(state.tick - 1);
  else if (e.key === ".")
    setTick(state.tick + 1);
  else if (e.key === "Delete" && state.enemy >= 0)
    $("delete-enemy").click();
  else if (e.key.startsWith("Arrow") && state.enemy >= 0) {
    const step = e.shiftKey ? 48 : 1;
    const d = {
      ArrowLeft: [-step, 0],
      ArrowRight: [step, 0],
      ArrowUp: [0, -step],
      ArrowDown: [0, step]
    }[e.key];
    history.record(state.stage);
    state.stage.enemies[state.enemy].x += d[0];
    state.stage.enemies[state.enemy].y += d[1];
    done();
  } else
    return;
  e.preventDefault();
}

// A link's stage (editor.html#stage=...), as the game page's "Open in the editor" gives it.
async function openLink(code) {
  try {
    return openText(await Skyframe.share.decode(code), "shared.std");
  } catch (e) {
    console.log(`skyframe editor: the stage in this link could not be read: ${e.message}`);
    return false;
  }
}

async function start() {
  // The solver's workers load while the game's code starts.
  warmUp();
  await startCore(SkyframeEditor);
  await loadPictures(answer("editor_sprites"));
  wire();
  on("stage", stageChanged);
  on("core", () => state.stage && stageChanged());
  on("view", () => {
    markPalette();
    draw();
  });
  showPalette();
  const wanted = new URLSearchParams(location.search).get("stage");
  const link = Skyframe.share.codeHere();
  const opened = link !== null && (await openLink(link));
  const kept = opened || wanted ? null : keptStage();
  if (!opened && wanted)
    await openShipped(Number(wanted));
  else if (!opened && kept && keptPack(kept))
    openPack(keptPack(kept).stages, openText, keptPack(kept).current);
  else if (!opened && !(kept && openText(kept.text, kept.name, kept.shipped)))
    await openShipped(1);
  document.body.dataset.ready = "1";
}

// What the page's tests read.
Skyframe.editor = {
  state,
  stageText: () => stageText(state.stage),
  pathOf,
  cameraAt,
  ask,
  draw,
  packStages,
  gameCode
};

start();
