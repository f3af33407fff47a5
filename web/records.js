"use strict";
// The records panel beside the canvas: the table the game keeps in the browser's storage, what
// could not be kept, and a button for each best that downloads its replay as a key script
// (for skyframe-sim, or skyframe --replay on the desktop).
(() => {
  function replayKeys(hash) {
    const prefix = Skyframe.names.REPLAY_KEY_PREFIX + hash + ".";
    try {
      return Object.keys(localStorage).filter((k) => k.startsWith(prefix)).sort();
    } catch (e) {
      return [];
    }
  }

  Skyframe.records = {
    show(table, hash, error) {
      const panel = document.getElementById("records");
      if (!panel) return;
      panel.querySelector("pre").textContent = table;
      panel.querySelector(".error").textContent = error;
      const list = panel.querySelector(".replays");
      list.textContent = "";
      for (const key of replayKeys(hash)) {
        const name = key.slice(key.lastIndexOf(".") + 1) + ".keys";
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = name;
        button.title = "Download the replay of this best";
        button.addEventListener("click", (e) => {
          e.currentTarget.blur();
          Skyframe.download(name, localStorage.getItem(key) || "");
        });
        list.appendChild(button);
      }
      place();
    },
  };

  // In the room the layout leaves beside the picture, on its left; hidden where there is too
  // little room (a 4:3 window, the touch layout, full screen), so it never covers the picture.
  const GAP = 12;
  function place() {
    const panel = document.getElementById("records");
    const page = Skyframe.page;
    const shown = page && page.shown && page.shown();
    if (!panel || !shown) return;
    const room = shown.picture.x - 2 * GAP;
    const full = !!document.fullscreenElement || document.body.classList.contains("filled");
    panel.hidden = full || !!shown.buttons || room < 160 || !panel.querySelector("pre").textContent;
    // Below the corner's "Your stages" button, when the page has it.
    const above = document.getElementById("open-pack");
    const top = above ? above.getBoundingClientRect().bottom + GAP : GAP;
    panel.style.left = GAP + "px";
    panel.style.top = top + "px";
    panel.style.width = Math.max(0, room) + "px";
    panel.style.maxHeight = Math.max(0, window.innerHeight - top - GAP) + "px";
  }
  window.addEventListener("resize", place);
  document.addEventListener("fullscreenchange", place);
})();
