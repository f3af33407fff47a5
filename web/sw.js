// The site's service worker. Every file of the site is kept in one cache named after the site's
// folder and version, so that the game and the editor start without the network after one visit. A
// new version fills its own cache whole before it takes over (a failed fetch fails its install and
// the old version stays), and it takes over only once no page of the old version is open: a
// page never gets files of two versions. Then the old cache goes. scripts/build-web writes the
// version and the list of files in.
"use strict";
const VERSION = "@VERSION@";
// clang-format off
const FILES = @FILES@;
// clang-format on
// Named by the site's folder too: another copy of the site on the same host (another path)
// keeps caches of its own, which this one never deletes.
const OWN = "skyframe-" + new URL(self.registration.scope).pathname + "-";
const CACHE = OWN + VERSION;

self.addEventListener("install", (event) => {
  // Past the browser's own cache: the files of this version, as the server has them now.
  event.waitUntil(caches.open(CACHE).then(
      (cache) => cache.addAll(FILES.map((name) => new Request(name, {cache: "reload"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then(
      (names) => Promise.all(names.filter((name) => name.startsWith(OWN) && name !== CACHE)
                                 .map((name) => caches.delete(name)))));
});

// The page's address may carry a query (index.html?play=editor); the cached file is the same.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((hit) => hit || fetch(event.request)));
});
