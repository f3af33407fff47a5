// Pads through the browser's Gamepad API (its standard mapping), read once an animation frame
// into the game's keys: the D-pad's up and down and the left stick turn as Up and Down, the four
// face buttons and the right trigger fire as Space, Start pauses and resumes, and Back held with
// Start for a second ends the game as Escape does; Back alone retries in practice, as R. A pad
// that comes or goes says so on a plate; one pulled out pauses the game. While one of the page's
// plates is open, fire presses its button.
"use strict";
(() => {
  if (!navigator.getGamepads) return;
  const SOURCE = 1; // the game's name for the pads among the page's controls
  const UP = 1, DOWN = 2, SPACE = 4, ESCAPE = 8;
  // Read only by the title's menu (title_menu.js): the D-pad's left and right, and Back.
  const LEFT = 16, RIGHT = 32, BACK_BIT = 64;
  // The stick turns beyond 30 % of its way and lets go only inside 20 %, so that a stick
  // resting near the edge does not flicker.
  const STICK_ON = 0.3, STICK_OFF = 0.2;
  const QUIT_MS = 1000;
  const SOUTH = 0, EAST = 1, WEST = 2, NORTH = 3, RIGHT_TRIGGER = 7, BACK = 8, START = 9;
  const PAD_UP = 12, PAD_DOWN = 13, PAD_LEFT = 14, PAD_RIGHT = 15;
  const page = Skyframe.page;

  const seen = new Set();   // indices of the pads there at the last poll
  const sticks = new Map(); // a pad's index: the turn its stick holds (0, UP or DOWN)
  let sent = 0;             // the keys the game was last told
  let swallowed = 0;        // keys that closed a plate, kept from the game until let go
  let startWas = false;
  let backWas = false;
  let startPaused = false; // whether the press of Start still held toggled the pause
  let chordSince = null;   // when Back and Start were both down, by the page's clock
  let active = false;
  page.padQuit = null; // for the page's tests: {since, at} of the last quit by the pad

  function stickTurn(index, y) {
    let turn = sticks.get(index) || 0;
    if (turn === UP && y > -STICK_OFF) turn = 0;
    if (turn === DOWN && y < STICK_OFF) turn = 0;
    if (!turn) turn = y < -STICK_ON ? UP : y > STICK_ON ? DOWN : 0;
    sticks.set(index, turn);
    return turn;
  }

  function openPlate() {
    for (const id of [Skyframe.names.MESSAGE_ID, Skyframe.names.AGAIN_ID]) {
      const plate = document.getElementById(id);
      if (plate && !plate.hidden) return plate;
    }
    return null;
  }

  function poll() {
    let pads = [];
    try {
      pads = Array.from(navigator.getGamepads() || []);
    } catch (e) {
      return;
    }
    let keys = 0, start = false, back = false;
    const now = new Set();
    for (const pad of pads) {
      if (!pad || pad.connected === false) continue;
      now.add(pad.index);
      if (pad.mapping !== "standard") continue;
      const down = (i) => !!(pad.buttons[i] && pad.buttons[i].pressed);
      if (down(PAD_UP)) keys |= UP;
      if (down(PAD_DOWN)) keys |= DOWN;
      if (down(PAD_LEFT)) keys |= LEFT;
      if (down(PAD_RIGHT)) keys |= RIGHT;
      if (down(BACK)) keys |= BACK_BIT;
      keys |= stickTurn(pad.index, Number(pad.axes[1]) || 0);
      if ([SOUTH, EAST, WEST, NORTH, RIGHT_TRIGGER].some(down)) keys |= SPACE;
      start = start || down(START);
      back = back || down(BACK);
    }
    for (const index of now)
      if (!seen.has(index)) page.note("GAMEPAD CONNECTED");
    for (const index of seen) {
      if (now.has(index)) continue;
      sticks.delete(index);
      page.note("GAMEPAD UNPLUGGED");
      if (Module.skyframeStarted) Module._web_page_pause(0);
    }
    seen.clear();
    for (const index of now) seen.add(index);

    const using = !!(keys || start || back);
    if (using && !active) window.dispatchEvent(new Event("skyframe-pad"));
    active = using;

    if (start && back) {
      const at = performance.now();
      // Back pressed while Start is held begins the quit: the pause Start's press made goes.
      if (chordSince === null && startPaused && Module.skyframeStarted) Module._web_page_pause(1);
      startPaused = false;
      if (chordSince === null) chordSince = at;
      if (at - chordSince >= QUIT_MS) {
        if (!(sent & ESCAPE)) page.padQuit = {since: chordSince, at: at};
        keys |= ESCAPE;
      }
    } else {
      chordSince = null;
    }
    if (start && !startWas && !back && Module.skyframeStarted) {
      Module._web_page_pause(1);
      startPaused = true;
    }
    if (!start) startPaused = false;
    startWas = start;
    if (back && !backWas && !start && Module.skyframeStarted) Module._web_page_retry();
    backWas = back;

    const plate = openPlate();
    if (plate && keys & SPACE & ~sent & ~swallowed) plate.querySelector("button").click();
    swallowed = plate ? swallowed | keys : swallowed & keys;
    keys &= ~swallowed;
    // The title's menu takes what it reads; the game has the rest.
    keys = page.menuKeys ? page.menuKeys(SOURCE, keys) : keys & (UP | DOWN | SPACE | ESCAPE);
    if (keys !== sent && Module.skyframeStarted) {
      Module._web_page_keys(SOURCE, keys);
      sent = keys;
    }
  }
  page.pollPads = poll;

  function frame() {
    poll();
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
