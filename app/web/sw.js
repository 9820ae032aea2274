// Keeps this build's files for visits without a network. `kBuild` and `kFiles` (put in front of
// this file when the build is packed) name the build and every file its page fetches; all but
// the page and the manifest are named by their content, so one build's files never stand in
// for another's.
//
// The page is asked of the network first, so a visit with a network gets the newest build, and
// that build's worker replaces this one and drops this build's files. Without a network the
// page and every other file come from the kept copy.
"use strict";
const kCachePrefix = "salon-";
const kCache = kCachePrefix + kBuild;
const kPage = "salon.html";

self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(kCache)
                      .then(function(cache) { return cache.addAll(kFiles); })
                      .then(function() { return self.skipWaiting(); }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys()
                      .then(function(names) {
                        return Promise.all(names.filter(function(name) {
                          return name.startsWith(kCachePrefix) && name !== kCache;
                        }).map(function(name) { return caches.delete(name); }));
                      })
                      .then(function() { return self.clients.claim(); }));
});

function pageFromNetwork(request) {
  return fetch(request).catch(function() {
    return caches.open(kCache).then(function(cache) { return cache.match(kPage); })
        .then(function(kept) { return kept || Response.error(); });
  });
}

function keptOrFetched(request) {
  return caches.open(kCache)
      .then(function(cache) { return cache.match(request); })
      .then(function(kept) { return kept || fetch(request); });
}

self.addEventListener("fetch", function(event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin)
    return;
  event.respondWith(request.mode === "navigate" ? pageFromNetwork(request) : keptOrFetched(request));
});
