import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";
import vm from "node:vm";

const SOURCE = readFileSync(new URL("../../../../platform/web/phone/sw.js", import.meta.url), "utf8");
const ORIGIN = "http://app.test";

// The Cache Storage API over maps, fetching through the worker's own fetch like the browser does.
class FakeCache {
  constructor(fetcher) {
    this.entries = new Map();
    this.fetcher = fetcher;
  }
  async addAll(requests) {
    const responses = [];
    for (const request of requests) {
      const response = await this.fetcher(request);
      if (!response.ok) throw new TypeError(`${request.url}: ${response.status}`);
      responses.push([request.url, response]);
    }
    for (const [url, response] of responses) this.entries.set(url, response);
  }
  async put(request, response) {
    this.entries.set(typeof request === "string" ? request : request.url, response);
  }
  async match(request, { ignoreSearch = false } = {}) {
    const wanted = new URL(typeof request === "string" ? request : request.url);
    if (ignoreSearch) wanted.search = "";
    for (const [url, response] of this.entries) {
      const key = new URL(url);
      if (ignoreSearch) key.search = "";
      if (key.href === wanted.href) return response.clone();
    }
    return undefined;
  }
  async keys() {
    return [...this.entries.keys()].map((url) => ({ url }));
  }
}

// Loads sw.js (stamped with `build`) into its own global scope, with a network that serves `site`
// (path -> body) until it is switched off.
function loadWorker({ build = "b1", site = {} } = {}) {
  const network = { online: true, site, fetched: [] };
  const fetcher = async (request) => {
    const url = new URL(typeof request === "string" ? request : request.url);
    network.fetched.push(url.pathname + url.search);
    if (!network.online) throw new TypeError("Failed to fetch");
    const body = network.site[url.pathname];
    const response = body === undefined ? new Response("missing", { status: 404 }) : new Response(body, { status: 200 });
    // What a browser's fetch of its own origin gives.
    return Object.defineProperty(response, "type", { value: "basic" });
  };
  const store = new Map();
  const caches = {
    open: async (name) => {
      if (!store.has(name)) store.set(name, new FakeCache(fetcher));
      return store.get(name);
    },
    keys: async () => [...store.keys()],
    delete: async (name) => store.delete(name),
  };
  const listeners = {};
  const scope = {
    caches,
    fetch: fetcher,
    Request,
    Response,
    Headers,
    URL,
    Blob,
    Promise,
    Set,
    Map,
    Error,
    TypeError,
    JSON,
    Math,
    Number,
    String,
    Array,
    Date,
    location: new URL(`${ORIGIN}/sw.js`),
    registration: { scope: `${ORIGIN}/` },
    clients: { claim: async () => {}, matchAll: async () => [] },
    addEventListener: (type, listener) => (listeners[type] = listener),
  };
  scope.self = scope;
  vm.createContext(scope);
  vm.runInContext(SOURCE.replace(/^const BUILD = "[^"]*";$/m, `const BUILD = "${build}";`), scope);

  // Runs one event through its listener, resolving to what it asked to wait for, or its response.
  const dispatch = async (type, fields = {}) => {
    let waited;
    let responded;
    const event = {
      ...fields,
      waitUntil: (promise) => (waited = promise),
      respondWith: (promise) => (responded = promise),
    };
    listeners[type](event);
    if (responded) return responded;
    return waited;
  };
  return { scope, network, store, dispatch };
}

const list = (build, files) => JSON.stringify({ build, files });
const SITE = (build) => ({
  "/build-files.json": list(build, ["index.html", "quelmar.wasm", "data/clip.mp4"]),
  "/index.html": `<title>${build}</title>`,
  "/quelmar.wasm": `wasm of ${build}`,
  "/data/clip.mp4": "0123456789",
});

function fetchEvent(path, { mode = "cors", headers = {} } = {}) {
  return { request: { method: "GET", url: `${ORIGIN}${path}`, mode, headers: new Headers(headers) } };
}

describe("pure parts", () => {
  test("byte ranges of a cached file", async (t) => {
    const { scope } = loadWorker();
    const cases = [
      ["no header", null, null],
      ["a closed range", "bytes=2-5", { start: 2, end: 5 }],
      ["an open range", "bytes=7-", { start: 7, end: 9 }],
      ["a suffix", "bytes=-3", { start: 7, end: 9 }],
      ["a suffix longer than the file", "bytes=-30", { start: 0, end: 9 }],
      ["an end past the file", "bytes=8-100", { start: 8, end: 9 }],
      ["a start past the file", "bytes=10-", "bad"],
      ["backwards", "bytes=5-2", "bad"],
      ["an empty suffix", "bytes=-0", "bad"],
      ["not bytes", "items=1-2", "bad"],
      ["several ranges", "bytes=0-1,4-5", "bad"],
    ];
    for (const [name, header, expected] of cases) {
      await t.test(name, () => assert.deepEqual(JSON.parse(JSON.stringify(scope.parseRange(header, 10))), expected));
    }
  });

  test("the reminder to show: the latest due one, each due one recorded once", async (t) => {
    const { scope } = loadWorker();
    const b = (key, fireTimeMs) => ({ key, fireTimeMs });
    const cases = [
      ["nothing booked", [], [], 100, null, []],
      ["nothing due yet", [b("d1", 200)], [], 100, null, []],
      ["one due", [b("d1", 90), b("d3", 200)], [], 100, "d1", ["d1"]],
      ["due exactly now", [b("d1", 100)], [], 100, "d1", ["d1"]],
      ["several due: the latest shown, all recorded", [b("d3", 80), b("d1", 40), b("d5", 95)], [], 100, "d5", ["d1", "d3", "d5"]],
      ["already shown", [b("d1", 90)], ["d1"], 100, null, []],
      ["a booking without a time", [{ key: "x" }, b("d1", 90)], [], 100, "d1", ["d1"]],
    ];
    for (const [name, bookings, shown, now, show, mark] of cases) {
      await t.test(name, () => {
        const picked = scope.pickDue(bookings, new Set(shown), now);
        assert.equal(picked.show?.key ?? null, show);
        assert.deepEqual([...picked.mark], mark);
      });
    }
  });

  test("the page is the scope and its index.html, whatever the query", () => {
    const { scope } = loadWorker();
    const page = (path) => scope.isAppPage(new URL(`${ORIGIN}${path}`), `${ORIGIN}/`);
    assert.deepEqual(
      ["/", "/index.html", "/?script=a.json&fresh=1", "/index.html?x=1", "/other.html", "/phone/index.html"].map(page),
      [true, true, true, true, false, false],
    );
  });
});

describe("install and activate", () => {
  test("install caches every listed file of its own build", async () => {
    const worker = loadWorker({ build: "b1", site: SITE("b1") });
    await worker.dispatch("install");
    const cache = worker.store.get("quelmar-b1");
    assert.deepEqual(
      (await cache.keys()).map((r) => new URL(r.url).pathname).sort(),
      ["/build-files.json", "/data/clip.mp4", "/index.html", "/quelmar.wasm"],
    );
  });

  test("install fails on another build's list, or a listed file that is missing, and leaves no cache", async (t) => {
    const cases = [
      ["a list of another build", { ...SITE("b2") }],
      ["a missing file", { ...SITE("b1"), "/quelmar.wasm": undefined }],
      ["no list", { ...SITE("b1"), "/build-files.json": undefined }],
      ["a list that is not one", { ...SITE("b1"), "/build-files.json": '{"build":"b1"}' }],
    ];
    for (const [name, site] of cases) {
      await t.test(name, async () => {
        const worker = loadWorker({ build: "b1", site });
        await assert.rejects(worker.dispatch("install"));
        const cache = worker.store.get("quelmar-b1");
        assert.equal(cache ? (await cache.keys()).length : 0, 0);
      });
    }
  });

  test("activate drops the caches of other builds and keeps everything else", async () => {
    const worker = loadWorker({ build: "b2", site: SITE("b2") });
    for (const name of ["quelmar-b1", "quelmar-b0", "someone-else"]) await worker.scope.caches.open(name);
    await worker.dispatch("install");
    await worker.dispatch("activate");
    assert.deepEqual([...worker.store.keys()].sort(), ["quelmar-b2", "someone-else"]);
  });
});

describe("fetch", () => {
  async function installed() {
    const worker = loadWorker({ build: "b1", site: SITE("b1") });
    await worker.dispatch("install");
    await worker.dispatch("activate");
    return worker;
  }

  test("a navigation with any query string gets the cached page, even offline", async () => {
    const worker = await installed();
    worker.network.online = false;
    for (const path of ["/index.html?script=s.json&fresh=1", "/?from=home"]) {
      const response = await worker.dispatch("fetch", fetchEvent(path, { mode: "navigate" }));
      assert.equal(await response.text(), "<title>b1</title>");
    }
  });

  test("the build's files come from its cache whatever the network now holds", async () => {
    const worker = await installed();
    worker.network.site = SITE("b2");
    const response = await worker.dispatch("fetch", fetchEvent("/quelmar.wasm?v=9"));
    assert.equal(await response.text(), "wasm of b1");
  });

  test("the worker's own list stays its build's, whatever the page fetches", async () => {
    const worker = await installed();
    worker.network.site = SITE("b2");
    const listed = await worker.dispatch("fetch", fetchEvent("/build-files.json"));
    assert.equal(JSON.parse(await listed.text()).build, "b1");
    const kept = await worker.store.get("quelmar-b1").match(`${ORIGIN}/build-files.json`);
    assert.equal(JSON.parse(await kept.text()).build, "b1");
  });

  test("a range of a cached file is a 206 of those bytes; a range it cannot meet is a 416", async () => {
    const worker = await installed();
    worker.network.online = false;
    const part = await worker.dispatch("fetch", fetchEvent("/data/clip.mp4", { headers: { Range: "bytes=2-4" } }));
    assert.equal(part.status, 206);
    assert.equal(part.headers.get("Content-Range"), "bytes 2-4/10");
    assert.equal(await part.text(), "234");
    const bad = await worker.dispatch("fetch", fetchEvent("/data/clip.mp4", { headers: { Range: "bytes=20-" } }));
    assert.equal(bad.status, 416);
  });

  test("other same-origin files come from the network while it is there, kept for when it is not", async () => {
    const worker = await installed();
    worker.network.site["/scripts/a.json"] = '{"v":1}';
    assert.equal(await (await worker.dispatch("fetch", fetchEvent("/scripts/a.json"))).text(), '{"v":1}');
    worker.network.site["/scripts/a.json"] = '{"v":2}';
    assert.equal(await (await worker.dispatch("fetch", fetchEvent("/scripts/a.json"))).text(), '{"v":2}', "fresh while online");
    worker.network.online = false;
    assert.equal(await (await worker.dispatch("fetch", fetchEvent("/scripts/a.json"))).text(), '{"v":2}');
    await assert.rejects(worker.dispatch("fetch", fetchEvent("/scripts/never.json")));
  });

  test("a file the server does not have is not kept", async () => {
    const worker = await installed();
    const missing = await worker.dispatch("fetch", fetchEvent("/scripts/none.json"));
    assert.equal(missing.status, 404);
    assert.equal(await worker.store.get("quelmar-b1").match(`${ORIGIN}/scripts/none.json`), undefined);
  });

  test("other origins and other methods are left to the browser", () => {
    const worker = loadWorker();
    let responded = false;
    const event = (request) => ({ request, respondWith: () => (responded = true) });
    worker.dispatch("fetch", event({ method: "POST", url: `${ORIGIN}/x`, mode: "cors", headers: new Headers() }));
    worker.dispatch("fetch", event({ method: "GET", url: "https://elsewhere.test/x", mode: "cors", headers: new Headers() }));
    assert.equal(responded, false);
  });
});

describe("the page and the worker agree", () => {
  test("on the reminder database and the wake-up tag", async () => {
    const store = await import("../../../../platform/web/phone/reminderStore.js");
    const { REMINDER_SYNC_TAG } = await import("../../../../platform/web/phone/phone.js");
    const constant = (name) => new RegExp(`^const ${name} = ("[^"]*"|\\d+);$`, "m").exec(SOURCE)?.[1];
    assert.equal(constant("DB_NAME"), JSON.stringify(store.DB_NAME));
    assert.equal(constant("DB_VERSION"), String(store.DB_VERSION));
    assert.equal(constant("BOOKINGS"), JSON.stringify(store.BOOKINGS));
    assert.equal(constant("SHOWN"), JSON.stringify(store.SHOWN));
    assert.equal(constant("REMINDER_SYNC_TAG"), JSON.stringify(REMINDER_SYNC_TAG));
  });
});
