// The records panel's splits (splits_page.cpp): for each stage with a best or a split, its best
// and where the best game stood at its goal. The clears' splits are the timer's, which the
// module draws over the picture.
"use strict";
(() => {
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

  Skyframe.splits = {
    records(splits) {
      const part = document.getElementById("records").querySelector(".splits");
      part.textContent = "";
      const stages = splits.stages.filter(([, best, at]) => best !== "--" || at !== "--");
      if (!stages.length) return;
      part.append(row(["split", "best", "best game"], "head"));
      for (const stage of stages) part.append(row(stage));
    },
  };
})();
