// Splits (splits_page.cpp works them out): at a stage clear, while the timer is on, a box below
// the timer's lines with the stage's time, how far ahead (green) or behind (red) of its best,
// the game's time so far against the same clear of the best game and the sum of the best
// stages; in the records panel, the best game's clear of each stage and the sum of best.
"use strict";
(() => {
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);
  // Where the box sits on the 640x480 picture: right-aligned below the timer's three lines.
  const RIGHT = 8 / 640, TOP = 118 / 480, FONT = 15 / 480;

  function row(cells, look) {
    const line = document.createElement("div");
    if (look) line.className = look;
    cells.forEach((text, i) => {
      if (i) line.append("  ");
      const span = document.createElement("span");
      span.textContent = text;
      line.append(span);
    });
    return line;
  }

  function place() {
    const p = page.shown && page.shown() && page.shown().picture;
    if (!p) return;
    const box = $("splits").style;
    box.right = (window.innerWidth - p.x - p.w + p.w * RIGHT) + "px";
    box.top = (p.y + p.h * TOP) + "px";
    box.fontSize = (p.h * FONT) + "px";
  }
  const relayout = page.relayout;
  page.relayout = () => {
    relayout();
    place();
  };

  Skyframe.splits = {
    last: null, // the latest clear's splits, for the page's tests
    // A clear's lines ([what, figure, "ahead" | "behind" | "even" | ""]), or null: none shown.
    clear(splits) {
      const box = $("splits");
      if (splits) Skyframe.splits.last = splits;
      box.textContent = "";
      box.hidden = !splits || !splits.timer;
      if (!splits) return;
      for (const [what, figure, look] of splits.lines) box.append(row([what, figure], look));
      place();
    },
    // The panel's part: [stage, its best, its clear in the best game] and the sum's line.
    records(splits) {
      const part = $("records").querySelector(".splits");
      part.textContent = "";
      const stages = splits.stages.filter(([, best, clear]) => best !== "--" || clear !== "--");
      if (!stages.length) return;
      part.append(row(["stage", "best", "in best game"], "head"));
      for (const stage of stages) part.append(row(stage));
      part.append(row(splits.sum.slice(0, 2)));
    },
  };
})();
