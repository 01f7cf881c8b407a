// Keeps the whole site for a visit without the network. The build fills in SITE (web/tools/web_site.js):
// the build's name, made from the content of every file, and the list of files. Each build has a
// cache of its own: a new build's worker fills its cache, takes over, and removes the caches of the
// builds before it, so a page never mixes the files of two builds.
'use strict';

const SITE = { build: 'unbuilt', files: [] }; // filled in by the build
const CACHE = 'vxlorva-' + SITE.build;

// A file that cannot be had now (the server answers 404, the network drops) does not keep the rest
// from being kept: the worker installs with what came, and keeps a missing file once a later
// visit's request for it is answered.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.allSettled(SITE.files.map((file) => cache.add(new Request(file, { cache: 'no-cache' })))))
    .then(() => self.registration.active ? undefined : self.skipWaiting()));
});

// A new build's worker waits while an older one serves a page, until the page says it may take
// over (at once where the reader has not started yet, else when the person chooses Reload).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('vxlorva-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files come from the cache (the folder itself is index.html, whatever the query
// string says); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let file = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (file === '') file = 'index.html';
  if (!SITE.files.includes(file)) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(file);
    if (kept) return kept;
    const answer = await fetch(request);
    if (answer.ok) await cache.put(file, answer.clone());
    return answer;
  }));
});
