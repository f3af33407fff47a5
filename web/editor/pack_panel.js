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

export function openPack(stages, openText) {
  pack = stages.map((s) => ({name: s.name, text: s.text}));
  current = 0;
  const picker = $("pack-stage");
  picker.textContent = "";
  pack.forEach((s, i) => picker.add(new Option(s.name, i)));
  $("pack-choice").hidden = false;
  openText(pack[0].text, pack[0].name);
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

export function packStages() {
  keepCurrent();
  return pack ? pack.map((s) => ({...s})) : [{name: "stage01.std", text: stageText(state.stage)}];
}

export function savePack() {
  Skyframe.download("skyframe-pack.zip", Skyframe.pack.writeZip(packStages()));
}
