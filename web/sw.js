// Keeps the game playable offline: the page and everything it loads are
// cached on install and served from the cache first. Each build names its
// own cache, so a new build replaces the old one on the next visit.
const CACHE = 'edgegunner-@EG_VERSION_HASH@';
const FILES = [
@EG_OFFLINE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('edgegunner-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's query (?autoplay=1&level=L) does not make it another file.
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
