// Play: the game's own page (index.html?play=editor) in a frame over the editor. It plays the
// stage the editor keeps in the browser's storage, from the title left at once; Escape ends the
// game and brings the editor back, and the run comes back as a key script to save. Race the
// proof plays it with Prove's proof as the ghost.
import {state} from "./state.js";

const $ = (id) => document.getElementById(id);
let run = null; // the last run's key script

export function startPlay(withProof = false) {
  if (!state.stage || !$("play-layer").hidden) return;
  const frame = $("play-frame");
  $("play-layer").hidden = false;
  frame.src = withProof && state.proof && state.proof.found ?
      Skyframe.ghost.raceAddress("editor", state.proof.keys) :
      "index.html?play=editor";
  frame.onload = () => {
    frame.contentWindow.focus();
    // Escape ends the game in the page; the editor comes back once the run is handed over,
    // or at once if it never comes.
    frame.contentWindow.addEventListener("keydown", (e) => {
      if (e.code === "Escape") setTimeout(stopPlay, 500);
    });
  };
}

function stopPlay() {
  if ($("play-layer").hidden) return;
  $("play-layer").hidden = true;
  $("play-frame").src = "about:blank";
  $("save-run").hidden = !run;
  $("map").focus();
}

// The run the game page hands back, and Save run.
export function wirePlay() {
  window.addEventListener("message", (event) => {
    if (event.origin !== location.origin || !event.data ||
        event.data.type !== Skyframe.names.RUN_MESSAGE)
      return;
    run = event.data.keys;
    state.run = run;
    stopPlay();
  });
  $("save-run").addEventListener("click", () => {
    if (!run) return;
    Skyframe.download(state.name.replace(/\.std$/, "") + "-run.keys", run);
  });
}
