// The page's service worker: keeps one copy of the page per version, so that the page starts
// and plays without the network after one visit. The build names the version after the page's
// contents and lists its files; a new version is fetched whole into a cache of its own and
// waits until the page asks it to take over (its Reload), then the old versions' caches are
// deleted. The first version of all takes over at once: there is nothing to mix it with.
const VERSION = 'unbuilt';
const FILES = ['./'];
const CACHE = `quillfin-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Fresh from the server, not from the browser's HTTP cache, so a version is never mixed.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
      if (!self.registration.active) await self.skipWaiting();
    })(),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('quillfin-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// The cached copy first; whatever is not cached (the single pictures the tests read, a
// document opened in a new tab) comes from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(request, { ignoreSearch: true });
      return hit || fetch(request);
    })(),
  );
});
