// The game's module as the page sets it up before skyframe.js loads it: what it shows when it
// cannot load, what it plays as the page's address asks (the editor's Play, the test mode), and
// the parts of the site's global the tests read (Skyframe.test) and the page's scripts share
// (Skyframe.page).
"use strict";
(() => {
  function base64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  // A frame as the test reads it: 640x480 palette indices, then 256 red, green, blue triples.
  function frameBase64(frame) {
    const bytes = new Uint8Array(frame.indices.length + frame.palette.length);
    bytes.set(frame.indices);
    bytes.set(frame.palette, frame.indices.length);
    return base64(bytes);
  }

  const Module = window.Module = {
    presentTimes: [],
    onAbort: (what) => {
      const plate = document.getElementById(Skyframe.names.MESSAGE_ID);
      plate.querySelector(".caption").textContent = "skyframe";
      plate.querySelector(".text").textContent = "The game could not be loaded.";
      plate.hidden = false;
    },
  };
  // What the page's scripts share: the layout, the settings, the touch buttons and the pads.
  Skyframe.page = {};
  // Where the records and the replays are kept: the browser's storage, but for a test run, whose
  // records (the solver's bests) are no player's: those are kept in the tab's session storage,
  // which goes with the tab.
  Skyframe.storage = () => Module.skyframeTest ? sessionStorage : localStorage;
  // For tests and benchmarks: the picture shown last, and in test mode every 50th frame.
  Skyframe.test = {
    state: "running",
    frames: [],
    tickTimes: [],
    ticks: 0,
    error: "",
    frame: (i) => frameBase64(Skyframe.test.frames[i]),
    // Null too before the module has started: its functions cannot be called yet.
    latest: () => Module.calledRun && Module._web_capture_latest() ?
        frameBase64(Module.skyframeLatest) :
        null,
    presentTimes: () => Module.presentTimes,
  };

  // Test mode: index.html?script=NAME.keys&clock=MS, and &frames=0 for a run that keeps no frames,
  // &timer=on for one with the timer drawn, as skyframe-sim --timer draws it.
  const query = new URLSearchParams(location.search);
  // The stage editor's Play: index.html?play=editor plays the stage the editor keeps.
  if (query.get("play") === "editor") Module.arguments = [Skyframe.names.EDITOR_STAGE_ARG];
  if (query.has("script")) {
    Module.skyframeTest = Skyframe.test;
    Module.arguments = [
      Skyframe.names.SCRIPT_ARG, query.get("script"), Skyframe.names.CLOCK_ARG,
      query.get("clock") || String(Skyframe.names.SCRIPTED_CLOCK_START)
    ];
    Skyframe.test.noFrames = query.get("frames") === "0";
    Skyframe.test.timer = query.get("timer") === "on";
  }
})();
