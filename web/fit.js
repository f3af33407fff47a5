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
  const GAP = 12;   // CSS pixels around the touch buttons
  const PAUSE = 64; // the pause button's box
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);
  const view = $(Skyframe.names.VIEW_ID);
  const viewCtx = view.getContext("2d", {alpha: false});
  const big = document.createElement("canvas");
  const bigCtx = big.getContext("2d", {alpha: false});

  // The largest 4:3 box (device pixels, whole ones) in an area given in CSS pixels, centred
  // across and, unless `top`, up and down.
  function box(x, y, w, h, ratio, scale, top) {
    const aw = Math.floor(w * ratio), ah = Math.floor(h * ratio);
    let unit = Math.max(1, Math.min(Math.floor(aw / 4), Math.floor(ah / 3)));
    const whole = Math.min(Math.floor(aw / W), Math.floor(ah / H));
    if (scale === "integer" && whole >= 1) unit = whole * W / 4;
    const dw = 4 * unit, dh = 3 * unit;
    const dx = Math.round(x * ratio) + Math.floor((aw - dw) / 2);
    const dy = Math.round(y * ratio) + (top ? 0 : Math.floor((ah - dh) / 2));
    return {dx, dy, dw, dh, x: dx / ratio, y: dy / ratio, w: dw / ratio, h: dh / ratio};
  }

  // Where everything goes in a window of w x h CSS pixels: the picture, and with touch buttons
  // those (left, top, size), and the bar's corner. Portrait puts the buttons below the picture,
  // landscape at its sides; either way they stay off the picture and so off its HUD.
  function layout(w, h, ratio, scale, touch) {
    if (!touch) {
      // The bar keeps to the room beside the picture where there is some, else it lies over it.
      const picture = box(0, 0, w, h, ratio, scale);
      const room = w - picture.x - picture.w - 2 * GAP;
      return {picture, bar: {right: GAP, top: GAP, width: room >= 160 ? room : 0}};
    }
    const out = {buttons: {}};
    if (h >= w) {
      const size = Math.max(72, Math.min(128, Math.round(w * 0.24)));
      const picture = out.picture = box(0, 0, w, h - size - PAUSE - 3 * GAP, ratio, scale, true);
      const top = picture.y + picture.h;
      out.buttons["pause-button"] = [w - GAP - PAUSE, top + GAP, PAUSE];
      out.bar = {
        right: 2 * GAP + PAUSE,
        top: top + GAP + PAUSE / 2 - 16,
        width: w - 3 * GAP - PAUSE
      };
      const rowTop = top + 2 * GAP + PAUSE;
      const y = rowTop + Math.max(0, (h - GAP - rowTop - size) / 2);
      out.buttons["turn-left"] = [GAP, y, size];
      out.buttons["turn-right"] = [2 * GAP + size, y, size];
      out.buttons["fire"] = [w - GAP - size, y, size];
      return out;
    }
    const size = Math.max(72, Math.min(128, Math.round(h * 0.24)));
    const column = size + 2 * GAP;
    const picture = out.picture = box(column, 0, w - 2 * column, h, ratio, scale);
    const left = picture.x / 2, right = (picture.x + picture.w + w) / 2;
    out.buttons["pause-button"] = [left - PAUSE / 2, GAP, PAUSE];
    const below = PAUSE + 2 * GAP;
    const y = below + Math.max(0, (h - GAP - below - 2 * size - GAP) / 2);
    out.buttons["turn-left"] = [left - size / 2, y, size];
    out.buttons["turn-right"] = [left - size / 2, y + size + GAP, size];
    out.buttons["fire"] = [right - size / 2, (h - size) / 2, size];
    out.bar = {right: GAP, top: GAP, width: w - picture.x - picture.w - 2 * GAP};
    return out;
  }

  let shown = null; // the layout in use

  function present() {
    if (!shown) return;
    const {dw, dh} = shown.picture;
    const screen = $(Skyframe.names.SCREEN_ID);
    const multiple = Math.ceil(dw / W);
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

  page.relayout = () => {
    const ratio = window.devicePixelRatio || 1;
    const scale = page.settings ? page.settings.scale : "sharp";
    shown = layout(window.innerWidth, window.innerHeight, ratio, scale, !!page.touch);
    const p = shown.picture;
    if (view.width !== p.dw || view.height !== p.dh) {
      view.width = p.dw;
      view.height = p.dh;
    }
    place(view, p.x, p.y, p.w, p.h);
    const bar = $("bar").style;
    bar.right = shown.bar.right + "px";
    bar.top = shown.bar.top + "px";
    bar.maxWidth = shown.bar.width ? shown.bar.width + "px" : "";
    $("bar").classList.toggle("over", !shown.buttons && !shown.bar.width);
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
    const on = !!document.fullscreenElement || document.body.classList.contains("filled");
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
