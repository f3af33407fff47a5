"use strict";
// The records panel beside or below the picture (fit.js places it): the table the game keeps in
// the browser's storage, a line a stage, each line's parts (the stage, the best, its date, what
// it cost) kept whole; what could not be kept; and a button for each best that downloads its
// replay as a key script (for skyframe-sim, or skyframe --replay on the desktop).
(() => {
  function replayKeys(hash) {
    const prefix = Skyframe.names.REPLAY_KEY_PREFIX + hash + ".";
    try {
      return Object.keys(Skyframe.storage()).filter((k) => k.startsWith(prefix)).sort();
    } catch (e) {
      return [];
    }
  }

  // The game's table as lines of parts, which it writes two spaces apart.
  function showTable(element, table) {
    element.textContent = "";
    for (const line of table.split("\n").filter((l) => l)) {
      const row = document.createElement("div");
      line.split("  ").forEach((part, i) => {
        if (i) row.append("  ");
        const span = document.createElement("span");
        span.textContent = part;
        row.append(span);
      });
      element.append(row);
    }
  }

  Skyframe.records = {
    show(table, hash, error) {
      const panel = document.getElementById("records");
      showTable(panel.querySelector(".table"), table);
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
          Skyframe.download(name, Skyframe.storage().getItem(key) || "");
        });
        list.appendChild(button);
      }
      Skyframe.page.relayout();
    },
  };
})();
