// Keeps the game playable offline: the page and everything it loads are
// cached on install and served from the cache first. Each build names its
// own cache, so a new build replaces the old one on the next visit. Files
// the game fetches only when it needs them (files/) are cached as they are
// fetched, in a cache that outlives builds while they stay the same.
const CACHE = 'edgegunner-@EG_VERSION_HASH@';
const WHEN_NEEDED = 'edgegunner-files-@EG_WHEN_NEEDED_HASH@';
const FILES = [
@EG_OFFLINE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('edgegunner-') && n !== CACHE && n !== WHEN_NEEDED)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

async function keptOnceFetched(request) {
  const cache = await caches.open(WHEN_NEEDED);
  const hit = await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  if (event.request.url.startsWith(new URL('files/', self.registration.scope).href)) {
    event.respondWith(keptOnceFetched(event.request));
    return;
  }
  // The page's query (?autoplay=1&level=L) does not make it another file.
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
