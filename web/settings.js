// What the player chose around play, kept in the browser's storage: sound on or off, its volume,
// how the picture is scaled and the palette it is shown in (the game's module knows the
// palettes' names; Skyframe.page.setPalette(name) is the hook for any control that offers
// them), and the hub and the name on its boards (hub_panel.js sets those). A storage the browser
// blocks or that is full costs one line on the console; the game goes on with what was chosen
// until the page is closed.
"use strict";
(() => {
  const NOTE_MS = 1500;
  const page = Skyframe.page;
  const $ = (id) => document.getElementById(id);

  let warned = false;
  function cannotKeep(error) {
    if (warned) return;
    warned = true;
    console.warn(
        `skyframe: the settings cannot be kept in this browser (${error && error.name || error})`);
  }

  // Whatever the storage holds, only values the page can use.
  function read() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(Skyframe.names.SETTINGS_KEY) || "null");
    } catch (e) {
      if (!(e instanceof SyntaxError)) cannotKeep(e);
    }
    kept = kept && typeof kept === "object" ? kept : {};
    page.storedSettings = kept; // for assist.js, which reads its own settings from it
    const volume = Number.isInteger(kept.volume) ? Math.max(0, Math.min(100, kept.volume)) : 100;
    return {
      muted: kept.muted === true,
      volume: volume,
      scale: kept.scale === "integer" ? "integer" : "sharp",
      palette: typeof kept.palette === "string" ? kept.palette : "design",
      // The hub's address and the name on its boards (hub.js), empty for none.
      hub: typeof kept.hub === "string" ? kept.hub : "",
      name: typeof kept.name === "string" ? kept.name : "",
    };
  }

  const settings = page.settings = read();

  function keep() {
    try {
      localStorage.setItem(Skyframe.names.SETTINGS_KEY, JSON.stringify(settings));
    } catch (e) {
      cannotKeep(e);
    }
  }
  page.keepSettings = keep;

  // A small plate over the picture for a moment: the sound went off or on, a pad came or went.
  let noteTimer = 0;
  page.notes = []; // every plate shown, for the page's tests
  page.note = (text) => {
    page.notes.push(text);
    const note = $("sound-note");
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => {
      note.hidden = true;
    }, NOTE_MS);
  };

  function showSound() {
    $("mute").textContent = settings.muted ? "Sound off" : "Sound on";
    $("mute").setAttribute("aria-pressed", String(settings.muted));
    $("volume").value = String(settings.volume);
  }

  // The game's own functions are there once its module has started.
  function applySound() {
    if (Module.skyframeStarted) Module._web_page_sound(settings.muted ? 1 : 0, settings.volume);
  }
  // A name the game refuses (a palette of a later version, say) falls back to the design's.
  function applyPalette() {
    if (!Module.skyframeStarted) return;
    const use = (name) => Module.ccall("web_page_palette", "number", ["string"], [name]);
    if (!use(settings.palette)) {
      settings.palette = "design";
      use(settings.palette);
    }
    $("palette").value = settings.palette;
  }
  page.setPalette = (name) => {
    settings.palette = String(name);
    applyPalette();
    keep();
  };
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    Module.skyframeStarted = true;
    applySound();
    applyPalette();
    if (started) started();
  };

  function setMuted(muted) {
    settings.muted = muted;
    keep();
    showSound();
    page.note(muted ? "SOUND OFF" : "SOUND ON");
  }
  // M in the game.
  Module.onSoundToggled = setMuted;

  showSound();
  $("scale").value = settings.scale;
  $("palette").value = settings.palette;
  $("mute").addEventListener("click", (e) => {
    e.currentTarget.blur();
    setMuted(!settings.muted);
    applySound();
  });
  $("volume").addEventListener("input", (e) => {
    settings.volume = Number(e.target.value);
    applySound();
  });
  $("volume").addEventListener("change", (e) => {
    keep();
    e.target.blur();
  });
  $("scale").addEventListener("change", (e) => {
    settings.scale = e.target.value === "integer" ? "integer" : "sharp";
    keep();
    e.target.blur();
    page.relayout();
  });
  $("palette").addEventListener("change", (e) => {
    page.setPalette(e.target.value);
    e.target.blur();
  });
})();
