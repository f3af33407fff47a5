"use strict";
// The ghost and the keys shown in the game page: the ghost's mode (its menu, or G) and the keys
// shown (I), kept in the browser's storage as the desktop keeps them in settings.ini; and the
// race a page is opened for, a key script raced as the ghost on one stage ("Race this" of the
// records panel, a link's ghost, the editor's proof). The game's module asks for these as it
// starts (race_page.cpp) and tells of every change.
(() => {
  const names = Skyframe.names;
  const MODES = ["best", "solver", "off"];
  const query = new URLSearchParams(location.search);
  // The test mode takes only what its address asks for, as the simulator takes its options.
  const testMode = query.has("script");

  function stored(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }
  function keep(key, value) {
    if (testMode) return;
    try {
      localStorage.setItem(key, value);
    } catch (e) {
      console.warn(`skyframe: the ghost's choice cannot be kept (${e && e.name || e})`);
    }
  }

  // The race this page was opened for: raceScript keeps it in the tab's session storage with
  // the start it asked for, which the address still names on a reload or "Play again": a key
  // script, or the solver's proof (keys null).
  function keptRace() {
    let race = null;
    try {
      race = JSON.parse(sessionStorage.getItem(names.RACE_KEY) || "null");
    } catch (e) {
      return null;
    }
    if (!race || (typeof race.keys !== "string" && race.keys !== null) ||
        race.ref !== query.get("race"))
      return null;
    return race;
  }
  const race = testMode ? null : keptRace();

  const mode = testMode ? query.get("ghost") : stored(names.GHOST_KEY);
  const ghost = {
    mode: MODES.includes(mode) ? mode : "off",
    keysShown: (testMode ? query.get("keys") : stored(names.SHOW_KEYS_KEY)) === "on",
    // The key script the ghost races on the stage this page starts at, or null (share.js sets a
    // link's own).
    given: race && race.keys,

    // The address that starts `stageRef` with the key script `keysText` as its ghost (null: the
    // solver's proof shipped with the stage): stageRef is a shipped stage's number, "editor"
    // (the stage the editor keeps, as its Play plays it) or "link" (the stage of the link this
    // page plays). Throws a RangeError for another.
    raceAddress(stageRef, keysText) {
      let ref = String(stageRef), address;
      if (/^[0-9]+$/.test(ref) && Number(ref) >= 1 && Number(ref) <= names.MAX_STAGES) {
        ref = String(Number(ref));
        address = `index.html?race=${ref}`;
      } else if (ref === "editor") {
        address = "index.html?play=editor&race=editor";
      } else if (ref === "link" && Skyframe.share && Skyframe.share.codeHere() !== null) {
        address = `index.html?race=link#stage=${Skyframe.share.codeHere()}`;
      } else {
        throw new RangeError(`no stage ${ref} to race`);
      }
      const keys = keysText === null ? null : String(keysText);
      sessionStorage.setItem(names.RACE_KEY, JSON.stringify({ref, keys}));
      return new URL(address, location.href).href;
    },
    // Starts the stage with that key script as the ghost. (The hub's boards call this for
    // their "Race this".)
    raceScript(stageRef, keysText) {
      location.assign(ghost.raceAddress(stageRef, keysText));
    },

    // The module's word: G or I changed the choice (kept), or a race turned the ghost on.
    changed(mode, keysShown, kept) {
      ghost.mode = mode;
      ghost.keysShown = keysShown;
      if (kept) {
        keep(names.GHOST_KEY, mode);
        keep(names.SHOW_KEYS_KEY, keysShown ? "on" : "off");
      }
      const menu = document.getElementById("ghost");
      if (menu) menu.value = mode;
    },
  };
  Skyframe.ghost = ghost;
  // Racing the solver is this page's choice alone, not kept.
  if (race && race.keys === null) ghost.mode = "solver";

  // The rest is the game page's (the editor loads this script for raceAddress).
  if (!document.getElementById(names.SCREEN_ID)) return;
  // index.html?race=N: the shipped stage N in practice, as the desktop's --stage N.
  const practice = query.get("race");
  if (!Module.arguments && /^[0-9]+$/.test(practice || ""))
    Module.arguments = [names.PRACTICE_ARG, practice];

  // The menu atop the records panel: what G turns on, or off.
  const menu = document.getElementById("ghost");
  menu.value = ghost.mode;
  menu.addEventListener("change", (e) => {
    ghost.mode = MODES.includes(e.target.value) ? e.target.value : "off";
    keep(names.GHOST_KEY, ghost.mode);
    ghost.menuChanged = true; // the module takes it on its next frame
    e.target.blur();
  });
})();
