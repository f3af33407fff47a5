// The page's assists and its settings panel: the game's speed (full speed down to half: the
// game's clock is the same, only the real time between its steps grows), the aim line, fire
// held or toggled, the touch buttons' size and side, the size of the page's own words, and the
// page's sound, scale and palette, each kept in the browser's storage as it changes. Beside
// them the words a first start needs: "Tap FIRE to start" on a touch screen's title, the pause
// plate in touch words, and three hints over the first stage (turn, fire, every shot kicks)
// until each was done once, never after a stage was cleared.
"use strict";
(() => {
  const page = Skyframe.page;
  const settings = page.settings;
  const stored = page.storedSettings || {};
  const $ = (id) => document.getElementById(id);
  const UP = 1, DOWN = 2, SPACE = 4;      // the game's key bits
  const SCENE_TITLE = 1, SCENE_STAGE = 2; // what page_assist.cpp says is shown
  const names = Skyframe.names, SPEEDS = [];
  for (let s = names.FULL_SPEED; s >= names.SLOWEST_SPEED; s -= names.SPEED_STEP) SPEEDS.push(s);
  const HINTS = ["turn", "fire", "kick"];
  // Where the words go, as shares of the picture's height: the row below the title's PRESS
  // SPACE (377 of 480), and the top of the HUD over a stage, its TIME's label (400 of 480).
  const TITLE_LINE_TOP = 377 / 480, HUD_TOP = 400 / 480;

  // What the storage holds, where it is a value the page can use.
  const pick = (value, choices, otherwise) => choices.includes(value) ? value : otherwise;
  settings.speed = pick(stored.speed, SPEEDS, names.FULL_SPEED);
  settings.aim = stored.aim === true;
  settings.fire = pick(stored.fire, ["hold", "toggle"], "hold");
  settings.touchSize = pick(stored.touchSize, ["normal", "large", "extra"], "normal");
  settings.leftHanded = stored.leftHanded === true;
  settings.textScale = pick(stored.textScale, [1, 2], 1);
  settings.hintsDone =
      Array.isArray(stored.hintsDone) ? stored.hintsDone.filter((h) => HINTS.includes(h)) : [];

  // The panel's rows: each setting's name, its label, its choices as [value, words], and where
  // they are not the settings' and apply's, its value and how a choice is made.
  let timerShown = false; // as the game last said
  const rows = [
    {key: "speed", label: "Game speed", choices: SPEEDS.map((s) => [s, s + " %"])},
    {key: "aim", label: "Aim line", choices: [[false, "Off"], [true, "On"]]},
    {key: "fire", label: "Fire", choices: [["hold", "Hold"], ["toggle", "Toggle"]]},
    {
      key: "touchSize",
      label: "Touch buttons",
      choices: [["normal", "Normal"], ["large", "Large"], ["extra", "Extra large"]]
    },
    {
      key: "leftHanded",
      label: "Fire button",
      choices: [[false, "Right hand"], [true, "Left hand"]]
    },
    {key: "textScale", label: "Text size", choices: [[1, "1×"], [2, "2×"]]},
    // T's timer, which the records keep.
    {
      key: "timer",
      label: "Timer",
      value: () => timerShown,
      apply: (key, value) => Module.skyframeStarted && Module._web_page_timer(value ? 1 : 0),
      choices: [[false, "Off"], [true, "On"]]
    },
    {key: "muted", label: "Sound", choices: [[false, "On"], [true, "Off"]]},
    {key: "volume", label: "Volume", choices: [0, 25, 50, 75, 100].map((v) => [v, v + " %"])},
    {key: "scale", label: "Picture", choices: [["sharp", "Sharp"], ["integer", "Whole multiples"]]},
    {
      key: "palette",
      label: "Colours",
      apply: (key, value) => page.setPalette(value),
      choices: [...$("palette").options].map((o) => [o.value, o.textContent])
    },
  ];

  // The game's own settings, once its module has started (and before its main runs).
  function applyGame() {
    if (!Module.skyframeStarted) return;
    Module._web_page_assist(
        settings.speed, settings.aim ? 1 : 0, settings.fire === "toggle" ? 1 : 0);
    Module._web_page_touch_words(page.touch ? 1 : 0);
  }
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (started) started();
    applyGame();
  };

  // A change made here: the sound and the scale through the bar's own controls, which keep them.
  function apply(key, value) {
    if (key === "muted") {
      if (settings.muted !== value) $("mute").click();
      return;
    }
    if (key === "volume" || key === "scale") {
      const control = $(key);
      control.value = String(value);
      for (const kind of ["input", "change"]) control.dispatchEvent(new Event(kind));
      return;
    }
    settings[key] = value;
    page.keepSettings();
    if (key === "textScale") document.body.classList.toggle("text-2x", value === 2);
    if (key === "touchSize" || key === "leftHanded") page.relayout();
    applyGame();
  }

  const panel = document.createElement("div");
  panel.id = "assist-panel";
  panel.className = "plate";
  panel.setAttribute("role", "dialog");
  panel.setAttribute("aria-label", "Settings");
  panel.hidden = true;
  const list = document.createElement("div");
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = "Done";
  panel.append(list, close);
  document.body.append(panel);

  function addRow(row) {
    const line = document.createElement("div");
    line.className = "row";
    line.dataset.setting = row.key;
    const label = document.createElement("span");
    label.className = "label";
    label.textContent = row.label;
    line.append(label);
    for (const [value, words] of row.choices) {
      const choice = document.createElement("button");
      choice.type = "button";
      choice.textContent = words;
      choice.dataset.value = JSON.stringify(value);
      choice.addEventListener("click", () => {
        (row.apply || apply)(row.key, value);
        show();
      });
      line.append(choice);
    }
    list.append(line);
  }
  rows.forEach(addRow);
  show();

  // Each row's choice lit as the settings have it now.
  function show() {
    for (const [i, line] of [...list.children].entries()) {
      const row = rows[i];
      const now = JSON.stringify(row.value ? row.value() : settings[row.key]);
      for (const choice of line.querySelectorAll("button"))
        choice.setAttribute("aria-pressed", String(choice.dataset.value === now));
    }
  }

  // The panel pauses the game: its buttons are the player's while it is open.
  function open() {
    if (Module.skyframeStarted && !page.paused) Module._web_page_pause(0);
    show();
    panel.hidden = false;
    close.focus();
  }
  function shut() {
    panel.hidden = true;
    close.blur();
  }
  close.addEventListener("click", shut);
  // While the panel is open the keys are its own (Tab, Enter and Space on its buttons): the game
  // hears none of them, and Escape closes the panel instead of ending the game.
  window.addEventListener("keydown", (e) => {
    if (panel.hidden) return;
    e.stopImmediatePropagation();
    if (e.code === "Escape") shut();
  }, true);
  const button = document.createElement("button");
  button.id = "settings";
  button.type = "button";
  button.textContent = "Settings";
  button.title = "Game speed, aim line, fire, touch buttons, text size, colours";
  button.addEventListener("click", (e) => {
    e.currentTarget.blur();
    open();
  });
  $("fullscreen").before(button);

  // S and A while paused changed the speed or the aim line in the game, or T the timer.
  Module.onAssistChanged = (speed, aim, timer) => {
    timerShown = timer;
    if (settings.speed !== speed || settings.aim !== aim) {
      settings.speed = speed;
      settings.aim = aim;
      page.keepSettings();
    }
    show();
  };
  const pausedBefore = Module.onPaused;
  Module.onPaused = (paused) => {
    page.paused = paused;
    if (pausedBefore) pausedBefore(paused);
  };

  // The words of a first start, over the picture: the title's and the hints.
  const words = document.createElement("div");
  words.id = "assist-words";
  words.setAttribute("role", "status");
  words.hidden = true;
  document.body.append(words);
  let controls = "keys"; // the controls used last: keys, touch or a pad
  let scene = 0, stage = 0, firedBefore = false, everCleared = false;
  // For the page's tests: the keys of the latest ticks as the game played them, and the scene.
  page.played = [];
  const WORDS = {
    turn: {keys: "↑ ↓ turn the frame", touch: "↺ ↻ turn the frame", pad: "D-pad turns the frame"},
    fire: {keys: "SPACE fires", touch: "FIRE fires", pad: "A fires"},
    kick: {keys: "Each shot kicks you the other way"},
  };

  function showWords() {
    const lines = [];
    if (scene === SCENE_TITLE && controls === "touch") lines.push("Tap FIRE to start");
    if (scene === SCENE_STAGE && stage === 1 && !everCleared)
      for (const hint of HINTS)
        if (!settings.hintsDone.includes(hint))
          lines.push(WORDS[hint][controls] || WORDS[hint].keys);
    const text = lines.join("\n");
    if (words.textContent === text) return;
    words.textContent = text;
    words.hidden = !text;
    place();
  }

  function done(hint) {
    if (settings.hintsDone.includes(hint)) return;
    settings.hintsDone.push(hint);
    page.keepSettings();
  }

  // Once a tick, from the game: what is shown, the keys the tick played (fire as a toggle
  // holds Space), and whether a stage was ever cleared, after which no hint shows again.
  Module.onAssistFrame = (shownScene, shownStage, keys, cleared) => {
    page.played.push(keys);
    if (page.played.length > 256) page.played.shift();
    // Fire as a toggle: the button stays lit while the game fires with no finger on it.
    $("fire").classList.toggle("firing", settings.fire === "toggle" && !!(keys & SPACE));
    scene = page.scene = shownScene;
    stage = shownStage;
    everCleared = cleared;
    if (scene === SCENE_STAGE && !cleared) {
      if (keys & (UP | DOWN)) done("turn");
      const fired = !!(keys & SPACE);
      // The kick is felt on the first shot; the next one is fired knowing it.
      if (fired && !firedBefore && settings.hintsDone.includes("fire")) done("kick");
      if (fired) done("fire");
      firedBefore = fired;
    }
    showWords();
  };

  function place() {
    const shown = page.shown && page.shown();
    if (!shown) return;
    const p = shown.picture;
    // On the title just below PRESS SPACE, above the line of the set of stages; over a stage
    // its foot just above the HUD, growing upwards so that on a narrow picture its lines stay
    // over the playfield.
    const title = scene === SCENE_TITLE;
    words.style.left = (p.x + p.w / 2) + "px";
    words.style.top = (p.y + p.h * (title ? TITLE_LINE_TOP : HUD_TOP)) + "px";
    words.style.transform = title ? "translateX(-50%)" : "";
    words.style.maxWidth = (p.w * 0.9) + "px";
  }
  const relayout = page.relayout;
  page.relayout = () => {
    relayout();
    place();
  };
  window.addEventListener("resize", place);

  page.onTouchShown = (on) => {
    controls = on ? "touch" : controls === "touch" ? "keys" : controls;
    applyGame();
    showWords();
  };
  window.addEventListener("keydown", (e) => {
    if (e.isTrusted) controls = "keys";
  }, true);
  window.addEventListener("skyframe-pad", () => {
    controls = "pad";
  });
  if (page.touch) controls = "touch";

  document.body.classList.toggle("text-2x", settings.textScale === 2);
  page.relayout();
  showWords();
})();
