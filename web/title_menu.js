// The menu over the game's title, drawn by the page below the title's picture (the game's frames
// stay as they are): PLAY (the game as ever: Space at the title still starts it at once), PRACTICE
// (Left and Right pick a reached stage, shown with its best and the medal the best holds; Space
// plays it), RECORDS (the records table over the picture; Escape or a pad's Back returns) and
// STAGES (Left and Right switch the set, which the module keeps for the next visit). Up and Down
// move through it; the keyboard, the touch buttons, the pads and a tap on an entry all drive it.
// The entries are one table, Skyframe.titleMenu.entries: a further entry is one more row of it.
"use strict";
(() => {
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);
  // The page's key bits (touch.js, pad.js): the game's four, then those only the menu reads.
  const UP = 1, DOWN = 2, SPACE = 4, ESCAPE = 8, LEFT = 16, RIGHT = 32, BACK = 64;
  const GAME_KEYS = UP | DOWN | SPACE | ESCAPE;
  const PRESSES = [
    [UP, "up"], [DOWN, "down"], [LEFT, "left"], [RIGHT, "right"], [SPACE, "choose"], [BACK, "back"]
  ];
  // Where the menu sits on the 640x480 picture: the band of clouds below "PRESS SPACE".
  const TOP = 382 / 480, FONT = 16 / 480;

  // What the module told of the title last (title_page.cpp).
  let info = {at: false, set: "classic", sets: ["classic"], reached: 1, bests: [], medals: []};
  let chosen = 0; // the entry the marker is on
  let practiceStage = 1;
  let recordsOpen = false;

  const reached = (stage) => !!(info.reached & (1 << (stage - 1)));
  function stepPractice(step) {
    for (let s = practiceStage + step; s >= 1 && s <= info.bests.length; s += step) {
      if (reached(s)) return void (practiceStage = s);
    }
  }
  function stepSet(step) {
    const sets = info.sets;
    const next = (sets.indexOf(info.set) + step + sets.length) % sets.length;
    if (Module._web_title_set(next)) practiceStage = 1;
  }
  // The game's own start: the Space it would have had from the keyboard.
  function play() {
    for (const type of ["keydown", "keyup"])
      window.dispatchEvent(new KeyboardEvent(type, {code: "Space", key: " "}));
  }

  const entries = [
    {name: "play", label: () => "PLAY", choose: play, game: true},
    {
      name: "practice",
      label: () =>
          `PRACTICE  STAGE ${practiceStage}  BEST ${info.bests[practiceStage - 1] || "--"}` +
          (info.medals[practiceStage - 1] ? `  ${info.medals[practiceStage - 1]}` : ""),
      step: stepPractice,
      choose: () => Module._web_title_practice(practiceStage),
    },
    {name: "records", label: () => "RECORDS", choose: () => showRecords(true)},
    {
      name: "stages",
      label: () => `STAGES: ${info.set.toUpperCase()}`,
      step: stepSet,
      shown: () => info.sets.length > 1,
    },
  ];
  const shownEntries = () => entries.filter((e) => !e.shown || e.shown());

  const menu = document.createElement("div");
  menu.id = "title-menu";
  menu.setAttribute("role", "menu");
  menu.setAttribute("aria-label", "Title");
  menu.hidden = true;
  document.body.appendChild(menu);

  function button(text, label, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    if (label) b.setAttribute("aria-label", label);
    b.addEventListener("pointerdown", (e) => e.preventDefault());
    b.addEventListener("click", (e) => {
      e.stopPropagation();
      action();
      draw();
    });
    return b;
  }

  // The page's plates (a message, "Play again" once the game ended) go over the menu, and their
  // buttons take the keys.
  const plates = [Skyframe.names.MESSAGE_ID, Skyframe.names.AGAIN_ID].map($);
  const shown = () => info.at && plates.every((plate) => plate.hidden);
  const platesSeen = new MutationObserver(() => draw());
  for (const plate of plates) platesSeen.observe(plate, {attributeFilter: ["hidden"]});

  function draw() {
    menu.hidden = !shown() || recordsOpen;
    $("title-records").hidden = !shown() || !recordsOpen;
    menu.textContent = "";
    const list = shownEntries();
    chosen = Math.min(chosen, list.length - 1);
    list.forEach((entry, i) => {
      const row = document.createElement("div");
      row.className = "entry" + (i === chosen ? " chosen" : "");
      row.dataset.entry = entry.name;
      row.setAttribute("role", "menuitem");
      const pick = () => {
        chosen = i;
        if (entry.choose)
          entry.choose();
        else
          entry.step(1);
      };
      if (entry.step) row.append(button("\u25C0", "Before", () => (chosen = i, entry.step(-1))));
      const label = button(entry.label(), null, pick);
      label.className = "label";
      row.append(label);
      if (entry.step) row.append(button("\u25B6", "After", () => (chosen = i, entry.step(1))));
      menu.append(row);
    });
  }

  function showRecords(open) {
    recordsOpen = open;
    if (open) {
      const body = $("title-records").querySelector(".body");
      body.textContent = "";
      for (const part of [".table", ".splits"])
        body.append($("records").querySelector(part).cloneNode(true));
    }
    draw();
  }

  // One press of the menu's keys; true when the menu took it, so that the game never sees it.
  // Up and Down reach the game as well: its title has no use for them, and a turn held from the
  // title into play turns as it always did.
  function press(what) {
    if (!shown()) return false;
    if (recordsOpen) {
      if (what === "back" || what === "choose") showRecords(false);
      return what !== "up" && what !== "down";
    }
    const list = shownEntries();
    const entry = list[chosen];
    let taken = true;
    if (what === "up" || what === "down") {
      chosen = (chosen + (what === "up" ? list.length - 1 : 1)) % list.length;
      taken = false;
    } else if (what === "left" || what === "right") {
      if (entry.step) entry.step(what === "left" ? -1 : 1);
    } else if (what === "choose") {
      if (entry.game) return false; // the design's Space
      entry.choose ? entry.choose() : entry.step(1);
    } else {
      return false; // Escape: the game's, which ends it
    }
    draw();
    return taken;
  }

  // The touch buttons' and pads' keys (one source each): the presses the menu takes are kept
  // from the game until they are let go.
  const held = [0, 0], taken = [0, 0];
  page.menuKeys = (source, keys) => {
    const pressed = keys & ~held[source];
    held[source] = keys;
    taken[source] &= keys;
    for (const [bit, what] of PRESSES)
      if (pressed & bit && press(what)) taken[source] |= bit;
    return keys & ~taken[source] & GAME_KEYS;
  };

  // Before the game's own listener, which the module adds once it has started: a key the menu
  // took stops here, press and release.
  const KEYS = {
    ArrowUp: "up",
    ArrowDown: "down",
    ArrowLeft: "left",
    ArrowRight: "right",
    Space: "choose",
    Enter: "choose",
    Escape: "back"
  };
  const takenKeys = new Set();
  window.addEventListener("keydown", (e) => {
    const what = KEYS[e.code];
    if (!what || e.altKey || !e.isTrusted) return;
    if (e.repeat ? !takenKeys.has(e.code) : !press(what)) {
      // Enter is no key of the game: on PLAY it starts the game as Space does.
      if (e.code === "Enter" && !e.repeat && shown() && !recordsOpen) play();
      return;
    }
    takenKeys.add(e.code);
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
  window.addEventListener("keyup", (e) => {
    if (!takenKeys.delete(e.code)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);

  // Over the picture wherever fit.js lays it out.
  function place() {
    const p = page.shown && page.shown() && page.shown().picture;
    if (!p) return;
    for (const element of [menu, $("title-records")]) element.style.fontSize = (p.h * FONT) + "px";
    menu.style.left = (p.x + p.w / 2) + "px";
    menu.style.top = (p.y + p.h * TOP) + "px";
  }
  const relayout = page.relayout;
  page.relayout = () => {
    relayout();
    place();
  };

  $("title-records").querySelector("button").addEventListener("click", (e) => {
    e.currentTarget.blur();
    showRecords(false);
  });

  Skyframe.title = {
    update(told) {
      info = told;
      if (!reached(practiceStage)) practiceStage = 1;
      if (!info.at) recordsOpen = false;
      draw();
    },
  };
  // The table of entries, for a further one; the state for the page's tests.
  Skyframe.titleMenu = {
    entries: entries,
    redraw: draw,
    state: () => ({
      at: info.at,
      chosen: shownEntries()[chosen].name,
      practice: practiceStage,
      set: info.set,
      records: recordsOpen
    }),
  };
  place();
})();
