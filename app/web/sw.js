// Keeps the game's files in the browser so that it starts with the network off.
// One cache per build, filled whole before this worker takes over; files are
// answered only from the cache of the build that controls the page, so an old page
// never gets a new build's file or the other way round. A new build waits until
// every tab of the old one has closed, then replaces the old cache in one step.
'use strict';
const build = /*BUILD*/null;
const cacheName = 'zorvanta-' + build.version;
const scope = new URL('./', self.location).href;
const precached = new Set(build.files.map(name => new URL(name, scope).href));

self.addEventListener('install', event => {
  // A file that fails leaves the whole build out: the old one stays in charge.
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(build.files)));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith('zorvanta-') && name !== cacheName).map(name => caches.delete(name)))));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  // The page itself at any address inside the scope (a start address with a query, say).
  const page = request.mode === 'navigate' && url.href.startsWith(scope);
  if (!page && !precached.has(url.href)) return;
  event.respondWith(caches.open(cacheName).then(cache =>
    cache.match(page ? new URL('index.html', scope).href : url.href).then(found => found || fetch(request))));
});
