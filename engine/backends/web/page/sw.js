// The game's offline copy. `make web` writes VERSION and FILES (each file's SHA-256) above this
// text, so every build is a new worker. A version is kept whole in its own cache: installing
// checks every file against its digest (a server that changed half-way fails the install and
// the old copy stays), and the old cache goes only when the new one takes over. The saves live
// in IndexedDB, which this worker never touches.
'use strict';
const CACHE = 'tiko-' + VERSION;
const scope = new URL(self.registration.scope);

function keyOf(path) { return new URL(path, scope).href; }

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// What the worker does shows in the pages' own consoles, where a person (or a test) looks.
async function tell(message) {
  for (const client of await self.clients.matchAll({includeUncontrolled: true})) {
    client.postMessage(Object.assign({version: VERSION}, message));
  }
}

async function fetchChecked(cache, path) {
  // no-cache: asks the server again (a 304 reuses the bytes the page just fetched).
  const response = await fetch(keyOf(path), {cache: 'no-cache'});
  if (!response.ok) throw new Error(path + ': ' + response.status);
  const body = await response.clone().arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', body));
  if (digest !== FILES[path]) throw new Error(path + ' is not the file of version ' + VERSION);
  await cache.put(keyOf(path), response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await tell({type: 'log', text: 'keeping a copy'});
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(FILES).map((path) => fetchChecked(cache, path)));
    } catch (e) {
      await caches.delete(CACHE);
      await tell({type: 'install-failed', error: String(e)});
      throw e;
    }
    // The first copy may take over at once: nothing older serves the page.
    const keys = await caches.keys();
    const first = !keys.some((k) => k.startsWith('tiko-') && k !== CACHE);
    await tell({type: 'log', text: first ? 'kept, the first copy' : 'kept, waiting its turn'});
    if (first) self.skipWaiting();
  })());
});

async function dropOtherVersions() {
  for (const key of await caches.keys()) {
    if (key.startsWith('tiko-') && key !== CACHE) await caches.delete(key);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await dropOtherVersions();
    await self.clients.claim();
    await tell({type: 'log', text: 'serving'});
  })());
});

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'take-over') event.waitUntil(self.skipWaiting());
  else if (message.type === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  let path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length)
                                                     : null;
  if (path === '') path = 'index.html';
  if (path === null || !(path in FILES)) return;  // not part of the game: the network as usual
  // The page's address carries its command line (?script=...); the file is the same.
  // A worker replaced by the next version may still be asked by the page it served: its cache
  // is gone then, and must not be made again empty (that would leave a copy of no version).
  event.respondWith((async () => {
    const hit = await caches.match(keyOf(path), {cacheName: CACHE});
    return hit || fetch(request);
  })());
});
