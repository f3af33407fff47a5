// The hub (skyframe-hub) as both pages of the site reach it: where it is (the hub named in the
// page's settings, else the page's own server when it answers as a hub), the player's key and
// name, and its API's calls. Nothing here is ever shown as HTML: what the hub sends is set as
// text. A plain script that both pages load; the game page's panel is hub_panel.js, the
// editor's Publish editor/publish.js.
"use strict";
Skyframe.hub = (() => {
  const names = Skyframe.names;
  // What the game page keeps where its records are (the tab's own for a test run).
  const storage = () => Skyframe.storage ? Skyframe.storage() : localStorage;

  // The settings' hub and name (settings.js keeps them on the game page).
  function settings() {
    try {
      const kept = JSON.parse(localStorage.getItem(names.SETTINGS_KEY) || "null");
      return kept && typeof kept === "object" ? kept : {};
    } catch (e) {
      return {};
    }
  }

  // The hub's address with a slash at its end, or null while none answers. The page's own
  // server is a hub when its files carry the hub's header (the service worker's copy of the
  // page keeps its headers: offline, a page from a hub still knows it); one that answered
  // without it is none, one that did not answer is asked again next time.
  let found = null;
  let ownIsNone = false;
  async function address() {
    if (found) return found;
    const named = typeof settings().hub === "string" ? settings().hub.trim() : "";
    if (named) {
      try {
        return found = new URL(named.endsWith("/") ? named : named + "/", location.href).href;
      } catch (e) {
        return null;
      }
    }
    if (ownIsNone) return null;
    const own = new URL("./", location.href).href;
    try {
      const answer = await fetch(own, {cache: "no-store"});
      if (answer.headers.has(names.HUB_SITE_HEADER))
        found = own;
      else
        ownIsNone = answer.ok;
    } catch (e) {
      // No server answers now.
    }
    return found;
  }

  // The player's key: 128 random bits made once, kept in the page's storage. Without a storage
  // that keeps it, a key for this page's life.
  let madeKey = "";
  function key() {
    const form = new RegExp(`^[0-9a-f]{${names.HUB_KEY_DIGITS}}$`);
    let kept = null;
    try {
      kept = storage().getItem(names.HUB_KEY_KEY);
    } catch (e) {
      kept = null;
    }
    if (kept && form.test(kept)) return kept;
    if (!madeKey) {
      const bytes = crypto.getRandomValues(new Uint8Array(names.HUB_KEY_DIGITS / 2));
      madeKey = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
    }
    try {
      storage().setItem(names.HUB_KEY_KEY, madeKey);
    } catch (e) {
      console.warn(`skyframe: the hub's key cannot be kept in this browser (${e.name})`);
    }
    return madeKey;
  }

  // The name on the boards: the settings', else one made from the key.
  function name() {
    const named = settings().name;
    return typeof named === "string" && named.trim() ? named.trim() : "player-" + key().slice(0, 6);
  }

  // One call of the API: {status, data} with status 0 when no hub answered, data the JSON
  // answer (or the text for a text answer), and the seconds a 429 asks to wait.
  async function call(method, path, body) {
    const at = await address();
    if (!at) return {status: 0, data: null, error: "no hub answers"};
    let answer;
    try {
      answer = await fetch(at + "api/" + path, {
        method,
        cache: "no-store",
        headers: body === undefined ? {} : {"Content-Type": "application/json"},
        body: body === undefined ? undefined : JSON.stringify(body),
      });
    } catch (e) {
      return {status: 0, data: null, error: "the hub does not answer"};
    }
    const type = answer.headers.get("Content-Type") || "";
    let data = null;
    try {
      data = type.startsWith("application/json") ? await answer.json() : await answer.text();
    } catch (e) {
      data = null;
    }
    const error = data && typeof data.error === "string" ? data.error : `answer ${answer.status}`;
    return {status: answer.status, data, error, wait: Number(answer.headers.get("Retry-After"))};
  }

  return {address, key, name, call, storage, settings};
})();
