// The stages the editor has open: a pack opened from a zip or several .std files, one of them
// edited at a time (the pack's picker changes which), or else the one stage open. Save pack
// writes them as a pack the game plays (pack.js): a zip of stage01.std, stage02.std, ...
import {stageText} from "./stage_text.js";
import {state} from "./state.js";

const $ = (id) => document.getElementById(id);
let pack = null; // [{name, text}] of the pack open, or null
let current = 0;

function keepCurrent() {
  if (pack && state.stage) pack[current].text = stageText(state.stage);
}

// Opens the pack at its stage `at` (the first unless the browser kept another).
export function openPack(stages, openText, at = 0) {
  pack = stages.map((s) => ({name: s.name, text: s.text}));
  current = Number.isInteger(at) && at >= 0 && at < pack.length ? at : 0;
  const picker = $("pack-stage");
  picker.textContent = "";
  pack.forEach((s, i) => picker.add(new Option(s.name, i)));
  picker.value = String(current);
  $("pack-choice").hidden = false;
  openText(pack[current].text, pack[current].name);
  picker.onchange = () => {
    keepCurrent();
    current = Number(picker.value);
    openText(pack[current].text, pack[current].name);
  };
}

// Another stage opened on its own: the pack is no longer open.
export function closePack() {
  pack = null;
  $("pack-choice").hidden = true;
}

// What the browser keeps of the pack open, with `text` the stage edited now: {stages, current},
// or null when no pack is open.
export function packKept(text) {
  if (!pack) return null;
  pack[current].text = text;
  return {stages: pack, current};
}

// The pack a copy kept in the browser holds, or null: a list of names and texts.
export function keptPack(kept) {
  const p = kept && kept.pack;
  const good = p && Array.isArray(p.stages) && p.stages.length &&
      p.stages.every((s) => s && typeof s.name === "string" && typeof s.text === "string");
  return good ? p : null;
}

export function packStages() {
  keepCurrent();
  return pack ? pack.map((s) => ({...s})) : [{name: "stage01.std", text: stageText(state.stage)}];
}

export function savePack() {
  Skyframe.download("skyframe-pack.zip", Skyframe.pack.writeZip(packStages()));
}
