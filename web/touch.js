// The touch buttons: turn anticlockwise (Up), turn clockwise (Down), fire (Space) and pause.
// They show on a device whose main pointer is coarse, or after the first touch anywhere, and
// hide when a key or a pad is used, until the next touch. Every finger is a pointer of its own,
// so one can turn while another fires; the keys they hold reach the game as held keys do, and
// a tap between two ticks is latched as a key's is.
"use strict";
(() => {
  const SOURCE = 0; // the game's name for the touch buttons among the page's controls
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);
  const held = new Map(); // pointer id: the button it went down on

  function send() {
    let keys = 0;
    for (const button of held.values()) keys |= Number(button.dataset.key);
    for (const button of document.querySelectorAll("#touch button[data-key]"))
      button.classList.toggle("pressed", [...held.values()].includes(button));
    if (Module.skyframeStarted) Module._web_page_keys(SOURCE, keys);
  }

  function show(on) {
    if (!!page.touch === on) return;
    page.touch = on;
    $("touch").hidden = !on;
    document.body.classList.toggle("touch", on);
    if (page.onTouchShown) page.onTouchShown(on);
    if (!on && held.size) {
      held.clear();
      send();
    }
    page.relayout();
  }
  page.showTouch = show;

  function gesture() {
    if (Module.skyframeStarted) Module._web_page_gesture();
  }

  for (const button of document.querySelectorAll("#touch button[data-key]")) {
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      try {
        button.setPointerCapture(e.pointerId);
      } catch (error) {
        // a pointer the browser does not track (an event the page made): nothing to capture
      }
      held.set(e.pointerId, button);
      send();
    });
    const up = (e) => {
      if (held.get(e.pointerId) === button && held.delete(e.pointerId)) send();
    };
    button.addEventListener("pointerup", up);
    button.addEventListener("pointercancel", up);
    button.addEventListener("lostpointercapture", up);
  }
  const pauseButton = $("pause-button");
  pauseButton.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    if (Module.skyframeStarted) Module._web_page_pause(1);
  });
  const pausedBefore = Module.onPaused;
  Module.onPaused = (paused) => {
    pauseButton.querySelector(".face").textContent = paused ? "\u25B6" : "II";
    pauseButton.setAttribute("aria-pressed", String(paused));
    if (pausedBefore) pausedBefore(paused);
  };
  $("touch").addEventListener("contextmenu", (e) => e.preventDefault());

  // A browser lets sound start only on some of a touch's events: each may be the one.
  window.addEventListener("pointerdown", (e) => {
    if (e.pointerType !== "touch") return;
    show(true);
    gesture();
  }, true);
  window.addEventListener("pointerup", (e) => {
    if (e.pointerType === "touch") gesture();
  }, true);
  // The page's own key events (the editor's Play sends Space) are no player's.
  window.addEventListener("keydown", (e) => {
    if (e.isTrusted) show(false);
  }, true);
  window.addEventListener("skyframe-pad", () => show(false));

  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) show(true);
})();
