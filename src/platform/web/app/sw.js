// Keeps one build of the lesson for use without a network. Every file's address carries its
// hash, and a build installs whole or not at all, so a page never mixes files of two builds.
// The page itself is asked of the server first: once the lesson has been closed, the next
// visit opens whatever the server holds now, and the kept build only when it cannot answer.
const cacheName = @CACHE@;
const files = @FILES@;
const patience = 4000; // ms before a silent network gives way to the kept page

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })));
    // The lesson asks for nothing once loaded, so an open page loses nothing to the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tolvane-kansu-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function kept(request) {
  const cache = await caches.open(cacheName);
  return cache.match(request.mode === 'navigate' ? './' : request);
}

async function page(request) {
  const network = fetch(request, { cache: 'no-cache' });
  const late = new Promise((resolve) => setTimeout(resolve, patience));
  try {
    const answer = await Promise.race([network, late]);
    if (answer?.ok) return answer;
  } catch {
    // no network: the kept page below
  }
  const own = await kept(request);
  return own ?? network;
}

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') e.respondWith(page(request));
  else e.respondWith(kept(request).then((hit) => hit ?? fetch(request)));
});
