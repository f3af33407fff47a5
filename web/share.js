// A stage in a link: the stage file's text, compressed (zlib's format, whose checksum finds a
// link cut short or changed) and base64url-encoded in the address's fragment, so no server ever
// sees it. The game page plays a link's stage (index.html#stage=...) from its intro at once,
// the editor opens it (editor.html#stage=...). A link to the game page may carry a key script
// after the stage, compressed the same way, which the page races as the ghost
// (index.html#stage=...&ghost=...). A plain script that both pages load.
"use strict";
Skyframe.share = (() => {
  // The longest link Share makes: longer ones are cut by mail and chat programs.
  const LINK_LIMIT = 8000;
  const PREFIX = "#stage=";
  const GHOST_PART = "&ghost=";

  async function deflate(bytes) {
    const out =
        new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate")));
    return new Uint8Array(await out.arrayBuffer());
  }

  function toBase64url(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64url(code) {
    if (!/^[A-Za-z0-9_-]*$/.test(code))
      throw new Error("the link holds characters base64url has not");
    const text = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  }

  // The fragment's code of a stage file's text.
  async function encode(text) {
    return toBase64url(await deflate(new TextEncoder().encode(text)));
  }

  // The stage file's text of a code (or a ghost's key script, `what` naming it); throws with the
  // reason when it cannot be read.
  async function decode(code, what = "stage") {
    let bytes;
    try {
      bytes =
          await Skyframe.inflate(fromBase64url(code), "deflate", Skyframe.names.MAX_STAGE_BYTES);
    } catch (e) {
      if (e instanceof RangeError)
        throw new Error(`the link's ${what} is larger than the ${
            Skyframe.names.MAX_STAGE_BYTES} bytes (4 MB) a stage may be`);
      throw new Error("the link is cut short or was changed");
    }
    const text = new TextDecoder("utf-8", {fatal: true}).decode(bytes);
    if (!text.trim()) throw new Error(`the link holds no ${what}`);
    return text;
  }

  // The link of a page of this site (index.html or editor.html) with the stage's code, and the
  // code of a ghost's key script when there is one.
  function link(page, code, ghostCode) {
    return new URL(page + PREFIX + code + (ghostCode ? GHOST_PART + ghostCode : ""), location.href)
        .href;
  }

  // The stage's and the ghost's codes in this page's address, or null.
  function codes() {
    if (!location.hash.startsWith(PREFIX)) return null;
    const [stage, ghost] = location.hash.slice(PREFIX.length).split(GHOST_PART);
    return {stage, ghost: ghost === undefined ? null : ghost};
  }
  function codeHere() {
    const here = codes();
    return here && here.stage;
  }

  // The game page: a link's stage is decoded before the game starts, and the game's own stage
  // reader has the last word (a text it refuses shows the same plate). "Open in the editor"
  // joins the page's controls once the game has the stage.
  const Module = window.Module;
  const code = codeHere();
  const gamePage = Module && document.getElementById(Skyframe.names.SCREEN_ID);
  if (gamePage && code !== null && !Module.arguments) {
    Module.noInitialRun = true;
    Module.arguments = [Skyframe.names.STAGES_ARG, "1", Skyframe.names.FROM_LINK_ARG];
    const decoded = decode(code).then((text) => text, (e) => {
      Module.pageStagesProblem = e.message;
      return null;
    });
    // A ghost that cannot be read costs the ghost alone: the stage is played without it.
    const ghostCode = codes().ghost;
    const ghost = ghostCode === null ? Promise.resolve(null) :
                                       decode(ghostCode, "ghost").then((text) => text, (e) => {
                                         Skyframe.page.note("THE LINK'S GHOST COULD NOT BE READ");
                                         console.warn(`skyframe: the link's ghost: ${e.message}`);
                                         return null;
                                       });
    const started = Module.onRuntimeInitialized;
    const ready = new Promise((resolve) => {
      Module.onRuntimeInitialized = () => {
        if (started) started();
        resolve();
      };
    });
    // The link's stage is the pack's first (pack.js, loaded by then).
    Promise.all([decoded, ready, ghost]).then(([text, , keys]) => {
      if (text !== null) Module.pageStages = [{name: Skyframe.pack.stageName(1), text}];
      if (keys !== null) Skyframe.ghost.given = keys;
      Module.callMain(Module.arguments);
    });
    Module.onStageLoaded = () => {
      if (document.getElementById("open-in-editor")) return;
      const open = document.createElement("a");
      open.id = "open-in-editor";
      open.href = link("editor.html", code);
      open.textContent = "Open in the editor";
      const bar = document.getElementById("bar");
      bar.insertBefore(open, document.getElementById("fullscreen"));
      Skyframe.page.relayout();
    };
  }
  // A link pasted into the address bar of an open page changes only the fragment.
  if (gamePage)
    window.addEventListener("hashchange", () => {
      if (codeHere() !== null || code !== null) location.reload();
    });

  return {LINK_LIMIT, encode, decode, link, codeHere};
})();
