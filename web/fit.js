// The picture in the largest 4:3 box the window leaves, and the touch buttons around it.
// The game draws its 640x480 frames on a canvas of their own (#screen, not shown); once a
// refresh in which the game presented, that canvas is drawn again on #view at the box's size in
// device pixels: enlarged by the next whole multiple with nearest neighbour, then reduced to the
// box with linear filtering, so every pixel of the game is a block of the same size with at most
// one blended pixel at its edges. In `integer` scale the box is the largest whole multiple that
// fits (the sharp box below 1x).
"use strict";
(() => {
  const W = 640, H = 480;
  const GAP = 12;         // CSS pixels between the page's parts and around them
  const PAUSE = 64;       // the pause button's box
  const COLUMN = 170;     // the narrowest column the bar and the records are laid out in
  const KEPT_SIZE = 0.85; // the least of its size the picture keeps for the records beside it
  const RECORDS_MIN = 60; // the least height the records are shown in
  // The touch buttons' boxes by the size the player chose (assist.js): the least, the share of
  // the window's width (upright) or height (sideways), and the most, in CSS pixels.
  const BUTTON_SIZES = {normal: [72, 0.24, 128], large: [88, 0.28, 152], extra: [112, 0.32, 176]};
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);
  const view = $(Skyframe.names.VIEW_ID);
  const viewCtx = view.getContext("2d", {alpha: false});
  const big = document.createElement("canvas");
  const bigCtx = big.getContext("2d", {alpha: false});

  // The largest 4:3 box (device pixels, whole ones) in an area given in CSS pixels, centred
  // across unless `left` and up and down unless `top`.
  function box(x, y, w, h, ratio, scale, top, left) {
    const aw = Math.floor(w * ratio), ah = Math.floor(h * ratio);
    let unit = Math.max(1, Math.min(Math.floor(aw / 4), Math.floor(ah / 3)));
    const whole = Math.min(Math.floor(aw / W), Math.floor(ah / H));
    if (scale === "integer" && whole >= 1) unit = whole * W / 4;
    const dw = 4 * unit, dh = 3 * unit;
    const dx = Math.round(x * ratio) + (left ? 0 : Math.floor((aw - dw) / 2));
    const dy = Math.round(y * ratio) + (top ? 0 : Math.floor((ah - dh) / 2));
    return {dx, dy, dw, dh, x: dx / ratio, y: dy / ratio, w: dw / ratio, h: dh / ratio};
  }

  // Where everything goes in a window of w x h CSS pixels: the picture; the bar and the records
  // panel as {x, y, width, height} (the records null where they are not shown or find too
  // little room); with touch buttons those as [left, top, size]. The bar's height for a width
  // is `barHeight`'s (0 while it is hidden). None of them lies over another or over the picture.
  function layout(w, h, ratio, scale, touch, barHeight, records) {
    if (touch)
      return h >= w ? portrait(w, h, ratio, scale, barHeight, records) :
                      landscape(w, h, ratio, scale, barHeight, records);
    // The room beside the picture, where there is some: the records on the left, the bar on
    // the right.
    const full = box(0, 0, w, h, ratio, scale);
    const side = full.x - 2 * GAP;
    if (side >= COLUMN) {
      const bar = {x: full.x + full.w + GAP, y: GAP, width: side, height: barHeight(side)};
      return {picture: full, bar, records: records ? column(GAP, GAP, side, h - 2 * GAP) : null};
    }
    // Else a column on the left for both, or a row above the picture for the bar and the room
    // below it for the records: whichever leaves the larger picture.
    const columnBar = barHeight(COLUMN);
    const inColumn = {
      picture: box(COLUMN + 2 * GAP, 0, w - COLUMN - 2 * GAP, h, ratio, scale),
      bar: {x: GAP, y: GAP, width: COLUMN, height: columnBar},
      records: records ? column(GAP, 2 * GAP + columnBar, COLUMN, h - 3 * GAP - columnBar) : null,
    };
    const rowBar = barHeight(w - 2 * GAP);
    const top = rowBar ? rowBar + 2 * GAP : 0;
    const picture =
        box(0, top, w, h - top - (records ? RECORDS_MIN + 2 * GAP : 0), ratio, scale, records);
    const below = picture.y + picture.h + GAP;
    const inRow = {
      picture,
      bar: {x: GAP, y: GAP, width: w - 2 * GAP, height: rowBar},
      records: records ? column(GAP, below, w - 2 * GAP, h - GAP - below) : null,
    };
    const out = inColumn.picture.dw > inRow.picture.dw ? inColumn : inRow;
    // The records give way where they would cost the picture much of its size.
    if (records && out.picture.dw < KEPT_SIZE * full.dw)
      return layout(w, h, ratio, scale, false, barHeight, false);
    return out;
  }

  // The records' box, or null where it would be too small to read.
  function column(x, y, width, height) {
    return width >= COLUMN && height >= RECORDS_MIN ? {x, y, width, height} : null;
  }

  // A phone held upright: the picture at the top, below it a row of the bar and the pause
  // button, then the records, and the turn and fire buttons at the bottom (fire on the left
  // for the left-handed).
  // A turn or fire button's box for a window's side `side`, and at most `room` where the least
  // still fits there.
  function buttonSize(side, room) {
    const chosen = page.settings && BUTTON_SIZES[page.settings.touchSize];
    const [least, share, most] = chosen || BUTTON_SIZES.normal;
    return Math.max(least, Math.min(most, Math.floor(room), Math.round(side * share)));
  }
  const leftHanded = () => !!(page.settings && page.settings.leftHanded);

  function portrait(w, h, ratio, scale, barHeight, records) {
    const size = buttonSize(w, (w - 4 * GAP) / 3);
    const barWidth = w - 3 * GAP - PAUSE;
    const barTall = barHeight(barWidth);
    const row = Math.max(PAUSE, barTall);
    const picture = box(0, 0, w, h - size - row - 3 * GAP, ratio, scale, true);
    const top = picture.y + picture.h + GAP;
    const out = {picture, buttons: {}};
    out.buttons["pause-button"] = [w - GAP - PAUSE, top + (row - PAUSE) / 2, PAUSE];
    out.bar = {x: GAP, y: top + (row - barTall) / 2, width: barWidth, height: barTall};
    const rowBottom = top + row + GAP;
    out.records =
        records ? column(GAP, rowBottom, w - 2 * GAP, h - rowBottom - size - 2 * GAP) : null;
    const y =
        out.records ? h - GAP - size : rowBottom + Math.max(0, (h - GAP - rowBottom - size) / 2);
    // The row's gaps give way to the largest buttons on a narrow phone.
    const gap = Math.max(0, Math.min(GAP, (w - 3 * size) / 4));
    // Left-handed: fire on the left, the turn buttons on the right in their order.
    const across = leftHanded() ?
        {"fire": gap, "turn-left": w - 2 * gap - 2 * size, "turn-right": w - gap - size} :
        {"turn-left": gap, "turn-right": 2 * gap + size, "fire": w - gap - size};
    for (const [id, x] of Object.entries(across)) out.buttons[id] = [x, y, size];
    return out;
  }

  // A phone held sideways: the pause and turn buttons in a column on the left; the bar, the
  // records and fire in one on the right, which the picture leaves wider when the records fit;
  // for the left-handed the other way round.
  function landscape(w, h, ratio, scale, barHeight, records) {
    const size = buttonSize(h, (h - PAUSE - 4 * GAP) / 2);
    const column0 = size + 2 * GAP;
    let picture = box(column0, 0, w - 2 * column0, h, ratio, scale);
    const flush = box(column0, 0, w - 2 * column0, h, ratio, scale, false, true);
    const room = w - flush.x - flush.w - 2 * GAP;
    if (records && room >= COLUMN) picture = flush;
    const out = {picture, buttons: {}};
    const left = picture.x / 2;
    out.buttons["pause-button"] = [left - PAUSE / 2, GAP, PAUSE];
    const below = PAUSE + 2 * GAP;
    const y = below + Math.max(0, (h - GAP - below - 2 * size - GAP) / 2);
    out.buttons["turn-left"] = [left - size / 2, y, size];
    out.buttons["turn-right"] = [left - size / 2, y + size + GAP, size];
    const x = picture.x + picture.w + GAP, width = w - x - GAP;
    out.bar = {x, y: GAP, width, height: barHeight(width)};
    const under = out.bar.height + 2 * GAP;
    out.records =
        records && picture === flush ? column(x, under, width, h - under - size - 2 * GAP) : null;
    const right = x + width / 2;
    // In the middle, or below the bar where larger buttons would reach it.
    const middle = Math.min(h - GAP - size, Math.max(under, (h - size) / 2));
    out.buttons["fire"] = [right - size / 2, out.records ? h - GAP - size : middle, size];
    return leftHanded() ? mirrored(out, w, ratio) : out;
  }

  // The layout seen in a mirror, for the left-handed: fire and the records on the left, the
  // turn buttons on the right. The picture stays on whole device pixels.
  function mirrored(out, w, ratio) {
    const p = out.picture;
    const dx = Math.round(w * ratio) - p.dx - p.dw;
    const flip = (b) => b && {...b, x: w - b.x - b.width};
    const buttons = {};
    for (const [id, [x, y, size]] of Object.entries(out.buttons))
      buttons[id] = [w - x - size, y, size];
    return {
      picture: {...p, dx, x: dx / ratio},
      bar: flip(out.bar),
      records: flip(out.records),
      buttons
    };
  }

  let shown = null; // the layout in use

  function present() {
    if (!shown) return;
    const {dw, dh} = shown.picture;
    const screen = $(Skyframe.names.SCREEN_ID);
    const multiple = Math.ceil(dw / W);
    // For the page's tests: the size and ratio the picture was drawn at last.
    page.drawn = {dw, dh, ratio: window.devicePixelRatio || 1};
    if (dw === multiple * W) {
      viewCtx.imageSmoothingEnabled = false;
      viewCtx.drawImage(screen, 0, 0, dw, dh);
      return;
    }
    if (big.width !== multiple * W) {
      big.width = multiple * W;
      big.height = multiple * H;
    }
    bigCtx.imageSmoothingEnabled = false;
    bigCtx.drawImage(screen, 0, 0, big.width, big.height);
    viewCtx.imageSmoothingEnabled = true;
    viewCtx.imageSmoothingQuality = "low";
    viewCtx.drawImage(big, 0, 0, dw, dh);
  }

  function place(element, x, y, w, h) {
    element.style.left = x + "px";
    element.style.top = y + "px";
    element.style.width = w + "px";
    element.style.height = h + "px";
  }

  // The bar's height when its controls wrap in `width` (0 while full screen hides it).
  function barHeight(width) {
    const bar = $("bar");
    bar.style.width = width + "px";
    bar.style.height = "";
    return bar.getBoundingClientRect().height;
  }

  function full() {
    return !!document.fullscreenElement || document.body.classList.contains("filled");
  }

  page.relayout = () => {
    const ratio = window.devicePixelRatio || 1;
    const scale = page.settings ? page.settings.scale : "sharp";
    const records = $("records");
    const wanted = !full() && !!records.querySelector(".table").textContent;
    shown = layout(
        window.innerWidth, window.innerHeight, ratio, scale, !!page.touch, barHeight, wanted);
    shown.ratio = ratio;
    const p = shown.picture;
    if (view.width !== p.dw || view.height !== p.dh) {
      view.width = p.dw;
      view.height = p.dh;
    }
    place(view, p.x, p.y, p.w, p.h);
    place($("bar"), shown.bar.x, shown.bar.y, shown.bar.width, shown.bar.height);
    records.hidden = !shown.records;
    if (shown.records) {
      const r = shown.records;
      place(records, r.x, r.y, r.width, r.height);
    }
    for (const [id, at] of Object.entries(shown.buttons || {}))
      place($(id), at[0], at[1], at[2], at[2]);
    const note = $("sound-note").style;
    note.left = (p.x + p.w / 2) + "px";
    note.top = (p.y + p.h * 0.08) + "px";
    present();
  };
  // For the page's tests: the layout of any window.
  page.layout = layout;
  page.shown = () => shown;

  // Once a refresh of the page, after the game's frame, if the game presented in it.
  page.drawTimes = []; // how long each drawing took, the latest 200, for the benchmark
  Module.onFrameEnd = () => {
    // The ratio of device pixels to CSS pixels may change without a resize (the window moved
    // to another screen): the picture is laid out again at the new one.
    if (shown && shown.ratio !== (window.devicePixelRatio || 1)) page.relayout();
    const screen = Module.skyframeScreen;
    if (!screen || !screen.presented) return;
    screen.presented = false;
    const start = performance.now();
    present();
    page.drawTimes.push(performance.now() - start);
    if (page.drawTimes.length > 200) page.drawTimes.shift();
  };
  window.addEventListener("resize", page.relayout);

  // Full screen, or where the browser has none (or refuses it) a page with nothing but the
  // picture and the way back.
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  function showFullscreen() {
    const on = full();
    $("fullscreen").textContent = on ? "Leave full screen" : "Full screen";
    page.relayout();
  }
  function fill() {
    document.body.classList.toggle("filled");
    showFullscreen();
  }
  function toggleFullscreen() {
    if (document.body.classList.contains("filled") || !request ||
        document.fullscreenEnabled === false)
      return fill();
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      Promise.resolve(request.call(root)).catch(fill);
  }
  document.addEventListener("fullscreenchange", showFullscreen);
  $("fullscreen").addEventListener("click", (e) => {
    e.currentTarget.blur();
    toggleFullscreen();
  });
  window.addEventListener("keydown", (e) => {
    if (e.altKey && e.code === "Enter" && !e.repeat) {
      e.preventDefault();
      toggleFullscreen();
    }
  });

  page.relayout();
})();
