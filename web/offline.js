// Both pages of the site register its service worker (sw.js), once the page has loaded, so
// that filling the cache does not slow the first start. Where there is none (a page opened
// from a file, a frame of another site that forbids it) the site simply needs the network.
"use strict";
if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch(
        (e) => console.log(`skyframe: the site is not kept for offline play (${e.message})`));
  });
}
