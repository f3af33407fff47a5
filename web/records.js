"use strict";
// The records panel beside or below the picture (fit.js places it): the table the game keeps in
// the browser's storage, a line a stage, each line's parts (the stage, the best, its date, what
// it cost) kept whole; what could not be kept; and a button for each best that downloads its
// replay as a key script (for skyframe-sim, or skyframe --replay on the desktop). Each stage the
// page can start again offers "Race this" (its best as the ghost) and, where the stage's proof
// ships with it, "Race the solver"; a link's stage offers its best in a link as the ghost.
(() => {
  const names = Skyframe.names;

  // What raceScript calls stage `stage` of the set played: a shipped stage's number, "link"
  // for a link's stage; null for a pack's, which the page plays only as a whole game.
  function raceRef(stage) {
    if (Skyframe.share && Skyframe.share.codeHere() !== null) return stage === 1 ? "link" : null;
    const args = Module.arguments || [];
    return args[0] === names.STAGES_ARG || args[0] === names.EDITOR_STAGE_ARG ? null : stage;
  }

  function button(text, title, click) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    b.title = title;
    b.addEventListener("click", (e) => {
      e.currentTarget.blur();
      click();
    });
    return b;
  }

  // A link to this link's stage with the best's replay as its ghost, copied for the player to
  // paste, as long as the link stays within a link's length.
  async function shareGhost(keys, error) {
    const link = Skyframe.share.link(
        "index.html", Skyframe.share.codeHere(), await Skyframe.share.encode(keys));
    if (link.length > Skyframe.share.LINK_LIMIT) {
      error.textContent = `With this best as its ghost the link would be ${
          link.length.toLocaleString("en")} characters, more than the ${
          Skyframe.share.LINK_LIMIT.toLocaleString("en")} a link may hold.`;
      return;
    }
    Skyframe.page.shareLink = link;
    try {
      await navigator.clipboard.writeText(link);
      Skyframe.page.note("LINK WITH YOUR GHOST COPIED");
    } catch (e) {
      error.textContent =
          `Copy this link: it plays this stage with your best as its ghost: ${link}`;
    }
  }

  // The race buttons under a stage's line of the table, for a stage reached (practice plays
  // those alone, as on the desktop's title).
  function raceButtons(element, stage, reached, hash, error) {
    const ref = raceRef(stage);
    if (ref === null || !reached) return;
    const row = document.createElement("div");
    row.className = "race";
    const file = Skyframe.pack.stageName(stage);
    const key = names.REPLAY_KEY_PREFIX + hash + "." +
        file.slice(0, file.length - names.STAGE_FILE_SUFFIX.length);
    let best = null;
    try {
      best = Skyframe.storage().getItem(key);
    } catch (e) {
      best = null;
    }
    if (best)
      row.append(button(
          "Race this", "Play this stage with this best as the ghost",
          () => Skyframe.ghost.raceScript(ref, best)));
    if (ref !== "link")
      row.append(button(
          "Race the solver", "Play this stage with the solver's proof as the ghost",
          () => Skyframe.ghost.raceScript(ref, null)));
    else if (best)
      row.append(button(
          "Share with this ghost", "Copy a link to this stage with this best as its ghost",
          () => shareGhost(best, error)));
    if (row.childElementCount) element.append(row);
  }

  function replayKeys(hash) {
    const prefix = names.REPLAY_KEY_PREFIX + hash + ".";
    try {
      return Object.keys(Skyframe.storage()).filter((k) => k.startsWith(prefix)).sort();
    } catch (e) {
      return [];
    }
  }

  // The game's table as lines of parts, which it writes two spaces apart; a stage's first line
  // ("stage 03  best ...") with its race buttons under it.
  function showTable(element, table, hash, error) {
    element.textContent = "";
    const raced = new Set();
    for (const line of table.split("\n").filter((l) => l)) {
      const row = document.createElement("div");
      const parts = line.split("  ");
      parts.forEach((part, i) => {
        if (i) row.append("  ");
        const span = document.createElement("span");
        span.textContent = part;
        row.append(span);
      });
      element.append(row);
      const stage = /^stage ([0-9]+)$/.exec(parts[0]);
      if (stage && !raced.has(stage[1])) {
        raced.add(stage[1]);
        raceButtons(element, Number(stage[1]), parts[1] !== "not reached", hash, error);
      }
    }
  }

  Skyframe.records = {
    hash: "", // of the set of stages shown
    show(table, hash, error) {
      Skyframe.records.hash = hash;
      const panel = document.getElementById("records");
      panel.querySelector(".error").textContent = error;
      showTable(panel.querySelector(".table"), table, hash, panel.querySelector(".error"));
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
