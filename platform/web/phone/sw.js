// The app's service worker, served from the site's root beside index.html (its scope is the whole app).
//
// Offline: on install it caches every file of its build, listed in build-files.json, under a cache named
// after the build; a list of another build fails the install, so a worker only ever serves its own
// build's files. On activate the caches of other builds are dropped. A navigation to the page, with any
// query string, is answered with the cached page; the build's files come from the cache (ranges too,
// for the video element); other same-origin files are fetched and kept as they come, and served from the
// cache when the network is gone.
//
// Reminders: the page keeps the app's bookings in IndexedDB; whenever the worker runs (the page hidden,
// a periodic wake-up, activation) and no window of the app is visible, it shows the latest booking that
// has come due, once; earlier due ones are passed over, as a phone shows one reminder, not a pile.
//
// The build line below is rewritten by the build (stamp-build.mjs), so each build is a new worker.
const BUILD = "dev";

const CACHE_PREFIX = "quelmar-";
const CACHE = CACHE_PREFIX + BUILD;
const FILES_LIST = "build-files.json";
const DB_NAME = "quelmar-phone";
const DB_VERSION = 1;
const BOOKINGS = "bookings";
const SHOWN = "shown";
const REMINDER_SYNC_TAG = "quelmar-reminders";
const ICON = "phone/icon-192.png";

function scopeUrl(path) {
  return new URL(path, self.registration ? self.registration.scope : self.location.href).href;
}

// ---- install and activate

self.addEventListener("install", (event) => {
  event.waitUntil(precache());
});

async function precache() {
  const response = await fetch(new Request(scopeUrl(FILES_LIST), { cache: "no-store" }));
  if (!response.ok) throw new Error(`${FILES_LIST}: HTTP ${response.status}`);
  const list = await response.clone().json();
  if (!list || list.build !== BUILD || !Array.isArray(list.files)) {
    throw new Error(`${FILES_LIST} is of build ${list && list.build}, this worker is of build ${BUILD}`);
  }
  const cache = await caches.open(CACHE);
  // "reload" skips the HTTP cache, which may still hold files of an earlier build.
  await cache.addAll(list.files.map((file) => new Request(scopeUrl(file), { cache: "reload" })));
  await cache.put(scopeUrl(FILES_LIST), response);
}

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
      // A reminder that cannot be looked at now waits for the next wake-up; activation goes on.
      await checkReminders().catch(() => {});
    })(),
  );
});

// ---- fetch

let buildPaths = null;

// The paths of this build's files, from the list cached at install.
async function buildFilePaths() {
  if (buildPaths) return buildPaths;
  const cache = await caches.open(CACHE);
  const listed = await cache.match(scopeUrl(FILES_LIST));
  const list = listed ? await listed.json() : { files: [] };
  // The list itself is served from the cache too: were it fetched and kept afresh, a later build's list
  // would take its place and this worker would mistake whose files are whose.
  buildPaths = new Set([...list.files, FILES_LIST].map((file) => new URL(scopeUrl(file)).pathname));
  return buildPaths;
}

// True for the URLs that mean the app's page: the scope itself or its index.html, whatever the query.
function isAppPage(url, scope) {
  const root = new URL(scope).pathname;
  return url.pathname === root || url.pathname === root + "index.html";
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  // DevTools' own cache probes; answering them throws in chromium.
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate" && isAppPage(url, self.registration.scope)) {
    event.respondWith(appPage(request));
  } else {
    event.respondWith(sameOrigin(request, url));
  }
});

async function appPage(request) {
  const cache = await caches.open(CACHE);
  const cached = (await cache.match(scopeUrl("index.html"))) || (await cache.match(scopeUrl("./")));
  return cached || fetch(request);
}

async function sameOrigin(request, url) {
  const cache = await caches.open(CACHE);
  const paths = await buildFilePaths();
  if (paths.has(url.pathname)) {
    const cached = await cache.match(request, { ignoreSearch: true });
    if (cached) return ranged(request, cached);
    return fetch(request);
  }
  try {
    const response = await fetch(request);
    if (response.status === 200 && response.type === "basic" && !request.headers.has("range")) {
      await cache.put(request, response.clone());
    }
    return response;
  } catch (error) {
    const cached = await cache.match(request);
    if (cached) return ranged(request, cached);
    throw error;
  }
}

// The byte range [start, end] a Range header asks of `size` bytes; null for the whole, "bad" when it
// cannot be met.
function parseRange(header, size) {
  if (!header) return null;
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === "" && match[2] === "")) return "bad";
  let start;
  let end;
  if (match[1] === "") {
    const suffix = Number(match[2]);
    if (suffix === 0) return "bad";
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === "" ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  if (start >= size || end < start) return "bad";
  return { start, end };
}

async function ranged(request, response) {
  const header = request.headers.get("range");
  if (!header || response.status !== 200) return response;
  const body = await response.blob();
  const range = parseRange(header, body.size);
  if (range === null) return response;
  if (range === "bad") {
    return new Response(null, { status: 416, headers: { "Content-Range": `bytes */${body.size}` } });
  }
  const headers = new Headers(response.headers);
  headers.set("Content-Range", `bytes ${range.start}-${range.end}/${body.size}`);
  headers.set("Content-Length", String(range.end - range.start + 1));
  headers.set("Accept-Ranges", "bytes");
  return new Response(body.slice(range.start, range.end + 1), { status: 206, statusText: "Partial Content", headers });
}

// ---- reminders

// Of the bookings, the one to show at `now` and the keys to record as dealt with: every booking due and
// not yet dealt with; the latest of them is shown.
function pickDue(bookings, shownKeys, now) {
  const due = bookings
    .filter((b) => typeof b.fireTimeMs === "number" && b.fireTimeMs <= now && !shownKeys.has(b.key))
    .sort((a, b) => a.fireTimeMs - b.fireTimeMs);
  return { show: due.length > 0 ? due[due.length - 1] : null, mark: due.map((b) => b.key) };
}

function openDb() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(BOOKINGS)) db.createObjectStore(BOOKINGS, { keyPath: "key" });
      if (!db.objectStoreNames.contains(SHOWN)) db.createObjectStore(SHOWN, { keyPath: "key" });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function requestResult(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Runs one check at a time, so two wake-ups close together cannot show the same booking twice.
let checking = Promise.resolve();

function checkReminders() {
  const run = checking.then(showDueReminder, showDueReminder);
  checking = run.catch(() => {});
  return run;
}

async function showDueReminder() {
  if (typeof Notification === "undefined" || Notification.permission !== "granted") return { shown: null, why: "no permission" };
  const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  if (windows.some((client) => client.visibilityState === "visible")) return { shown: null, why: "app visible" };
  const db = await openDb();
  try {
    const tx = db.transaction([BOOKINGS, SHOWN], "readonly");
    const bookings = await requestResult(tx.objectStore(BOOKINGS).getAll());
    const shownKeys = new Set(await requestResult(tx.objectStore(SHOWN).getAllKeys()));
    const now = Date.now();
    const { show, mark } = pickDue(bookings, shownKeys, now);
    if (!show) return { shown: null, why: "nothing due" };
    // Recorded before showing: a worker stopped in between loses one reminder rather than showing it twice.
    await new Promise((resolve, reject) => {
      const write = db.transaction(SHOWN, "readwrite");
      for (const key of mark) write.objectStore(SHOWN).put({ key, at: now, shown: key === show.key });
      write.oncomplete = () => resolve();
      write.onerror = () => reject(write.error);
      write.onabort = () => reject(write.error || new Error("transaction aborted"));
    });
    await self.registration.showNotification(show.title, {
      body: show.text,
      tag: show.channel || "quelmar",
      icon: scopeUrl(ICON),
      badge: scopeUrl(ICON),
      timestamp: show.fireTimeMs,
      data: { key: show.key, url: self.registration.scope },
    });
    return { shown: show.key, why: "due" };
  } finally {
    db.close();
  }
}

self.addEventListener("periodicsync", (event) => {
  if (event.tag === REMINDER_SYNC_TAG) event.waitUntil(checkReminders());
});

self.addEventListener("message", (event) => {
  const type = event.data && event.data.type;
  if (type === "quelmar-page-hidden" || type === "quelmar-check-reminders") {
    const port = event.ports && event.ports[0];
    event.waitUntil(
      checkReminders().then(
        (result) => port && port.postMessage(result),
        (error) => port && port.postMessage({ shown: null, why: String(error) }),
      ),
    );
  } else if (type === "quelmar-build" && event.ports && event.ports[0]) {
    event.ports[0].postMessage({ build: BUILD });
  }
});

self.addEventListener("notificationclick", (event) => {
  event.notification.close();
  event.waitUntil(
    (async () => {
      const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
      if (windows.length > 0 && "focus" in windows[0]) return windows[0].focus();
      return self.clients.openWindow(self.registration.scope);
    })(),
  );
});
