// The phone layer in Debian's chromium: vibration, the torch and its refusal, shakes from devicemotion,
// the manifest, the service worker offline and across builds, and a reminder shown by the worker.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { buildSite, launchChromium, playMotion, recording, restamp, writeSiteFiles } from "./browser.mjs";
import { StaticServer } from "./server.mjs";

let browser;
let site;
let server;

before(async () => {
  site = await buildSite({ "data/asset.bin": assetBytes(1) });
  server = await new StaticServer(site).start();
  browser = await launchChromium(["--use-fake-device-for-media-stream"]);
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (site) rmSync(site, { recursive: true, force: true });
});

// 4 KiB whose every byte says which build it belongs to, and where.
function assetBytes(build) {
  return Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 7 + build * 31) & 0xff));
}

// A phone's screen: 390x844 CSS pixels at 3 device pixels each, with touch.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  return page;
}

// A finger on the screen: a real touch, which the page sees as pointerdown.
const tap = (page) => page.touchscreen.tap(40, 40);

// A page of a fresh, isolated browser context (its own storage, permissions and workers).
async function freshPage({ beforeLoad, query = "" } = {}) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(`${server.origin}/index.html${query}`);
  await page.waitForFunction(() => window.phoneReady === true);
  return { context, page };
}

async function setPermission(context, name, setting) {
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setPermission", {
    permission: { name },
    setting,
    origin: server.origin,
    browserContextId: context.id,
  });
  await session.detach();
}

const logOf = (page) => page.evaluate(() => window.phoneLog.slice());

describe("vibration", () => {
  test("a frame's requests are one navigator.vibrate call with the pattern", async () => {
    const { context, page } = await freshPage({
      beforeLoad: () => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => {
          window.vibrations.push(pattern);
          return true;
        };
      },
    });
    const results = await page.evaluate(() => [
      // A shot in Single: the recoil's haptic and the bridge's Vibrate(50), asked in the same frame.
      phone.vibrate([{ amplitude: 1, frequency: 1, durationMs: 50 }, { ms: 50 }]),
      // Three ticks of a held taser, one frame each.
      ...[0, 1, 2].map(() => phone.vibrate([{ amplitude: 0.8, frequency: 0.6, durationMs: 80 }])),
      // The bomb's blast.
      phone.vibrate([{ amplitude: 1, frequency: 1, durationMs: 800 }]),
    ]);
    assert.deepEqual(results, [true, true, true, true, true]);
    assert.deepEqual(await page.evaluate(() => window.vibrations), [[50], [80], [80], [80], [800]]);
    await context.close();
  });

  test("without navigator.vibrate the call says so once in the log and the caller shakes the screen", async () => {
    const { context, page } = await freshPage({ beforeLoad: () => delete Navigator.prototype.vibrate });
    assert.deepEqual(await page.evaluate(() => [phone.vibrate([{ ms: 50 }]), phone.vibrate([{ ms: 50 }])]), [false, false]);
    assert.equal((await logOf(page)).filter((line) => line.includes("vibration")).length, 1);
    await context.close();
  });
});

describe("torch", () => {
  // A camera whose track has a torch, recording what the page asks of it.
  const torchCamera = () => {
    window.torch = { asks: 0, constraints: [], stopped: 0 };
    const track = {
      kind: "video",
      getCapabilities: () => ({ torch: true }),
      applyConstraints: async (c) => void window.torch.constraints.push(c.advanced[0].torch),
      stop: () => window.torch.stopped++,
    };
    navigator.mediaDevices.getUserMedia = async () => {
      window.torch.asks++;
      return { getVideoTracks: () => [track], getTracks: () => [track] };
    };
  };

  test("with the camera refused the flash stands in, and the camera is never asked again", async () => {
    const context = await browser.createBrowserContext();
    await setPermission(context, "camera", "denied");
    const page = await phonePage(context);
    await page.evaluateOnNewDocument(() => {
      window.cameraAsks = 0;
      const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = (c) => {
        window.cameraAsks++;
        return ask(c);
      };
    });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.phoneReady === true);
    // The first pulse asks (within the tap that caused it, or at the next tap); the browser refuses.
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await tap(page);
    await page.waitForFunction(() => phone.status().torch === "off");
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await tap(page);
    assert.equal(await page.evaluate(() => window.cameraAsks), 1);
    assert.equal((await logOf(page)).filter((line) => line.includes("camera refused")).length, 1, (await logOf(page)).join("\n"));
    // The refusal is kept for the install: a new visit does not ask.
    await page.reload();
    await page.waitForFunction(() => window.phoneReady === true);
    await tap(page);
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await tap(page);
    assert.equal(await page.evaluate(() => window.cameraAsks), 0);
    await context.close();
  });

  test("a camera without a torch leaves the flash to the caller", async () => {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(server.origin, ["camera"]);
    const page = await phonePage(context);
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.phoneReady === true);
    await tap(page);
    await page.evaluate(() => phone.torchPulse(0.1));
    await page.waitForFunction(() => phone.status().torch === "off");
    assert.ok((await logOf(page)).some((line) => line.includes("no torch")), (await logOf(page)).join("\n"));
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await context.close();
  });

  test("a torch track is switched on for a pulse, off after it, and let go when the page is hidden", async () => {
    const { context, page } = await freshPage({ beforeLoad: torchCamera });
    await tap(page);
    await page.evaluate(() => phone.torchPulse(0.1));
    await page.waitForFunction(() => phone.status().torch === "ready");
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), true);
    await page.waitForFunction(() => window.torch.constraints.at(-1) === false);
    assert.deepEqual(await page.evaluate(() => window.torch.constraints), [true, false]);
    // Another tab to the front hides the page.
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    assert.deepEqual(await page.evaluate(() => [window.torch.stopped, window.visibility]), [1, [true]]);
    // Back in view, the next pulse opens the camera again, without a prompt, and lights the torch.
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), true);
    await page.waitForFunction(() => window.torch.constraints.length === 4);
    assert.deepEqual(await page.evaluate(() => [window.torch.asks, window.torch.constraints]), [2, [true, false, true, false]]);
    await context.close();
  });
});

describe("shake", () => {
  test("the test shake fires once and the recorded lifts fire nothing", async () => {
    const { context, page } = await freshPage();
    // Where the browser asks for motion, the first tap asks; never the load.
    assert.equal(await page.evaluate(() => phone.status().motion), "waiting");
    await tap(page);
    await page.waitForFunction(() => phone.status().motion === "listening");
    assert.equal(await playMotion(page, recording("lift").samples), 0);
    assert.equal(await playMotion(page, recording("lift-brisk").samples), 0);
    assert.equal(await playMotion(page, recording("shake-square").samples), 1);
    await context.close();
  });
});

describe("wake lock and full screen", () => {
  test("a game view keeps the screen awake, also after the page comes back; full screen comes and goes", async () => {
    const { context, page } = await freshPage();
    await page.evaluate(() => phone.gameViewShown(true));
    await page.waitForFunction(() => phone.status().wakeLock === true);
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    assert.equal(await page.evaluate(() => phone.status().wakeLock), false);
    await page.bringToFront();
    await page.waitForFunction(() => phone.status().wakeLock === true);
    await page.evaluate(() => phone.gameViewShown(false));
    assert.equal(await page.evaluate(() => phone.status().wakeLock), false);

    await tap(page);
    assert.deepEqual(await page.evaluate(async () => [await phone.fullscreen(true), document.fullscreenElement === document.documentElement]), [true, true]);
    assert.deepEqual(await page.evaluate(async () => [await phone.fullscreen(false), document.fullscreenElement]), [true, null]);
    assert.deepEqual((await logOf(page)).filter((line) => /wake lock|full screen/.test(line)), [], "nothing to report when both work");
    await context.close();
  });
});

describe("reminder storage", () => {
  test("bookings are replaced whole; a refused write leaves the earlier ones", async () => {
    const { context, page } = await freshPage();
    const result = await page.evaluate(async () => {
      const booking = (id) => ({ id, channel: "daily_channel", fireTimeMs: 1e12 + id, title: `t${id}`, text: "x" });
      const stored = [await phone.storeReminders([booking(1), booking(2)]), await phone.storeReminders([booking(3), booking(4)])];
      // The next write is refused half way, as a full disk refuses it.
      const put = IDBObjectStore.prototype.put;
      let puts = 0;
      IDBObjectStore.prototype.put = function (...args) {
        if (++puts === 2) throw new DOMException("full", "QuotaExceededError");
        return put.apply(this, args);
      };
      stored.push(await phone.storeReminders([booking(5), booking(6)]));
      IDBObjectStore.prototype.put = put;
      const db = await new Promise((resolve) => (indexedDB.open("quelmar-phone").onsuccess = (e) => resolve(e.target.result)));
      const ids = await new Promise((resolve) => {
        const request = db.transaction("bookings").objectStore("bookings").getAll();
        request.onsuccess = () => resolve(request.result.map((b) => b.id));
      });
      db.close();
      return { stored, ids };
    });
    assert.deepEqual(result, { stored: [2, 2, -1], ids: [3, 4] });
    assert.equal((await logOf(page)).filter((line) => line.includes("bookings not stored (QuotaExceededError)")).length, 1);
    await context.close();
  });
});

describe("manifest", () => {
  test("the page's manifest is found and valid, with both icons", async () => {
    const { context, page } = await freshPage();
    const session = await page.createCDPSession();
    const manifest = await session.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, "Quelmar");
    assert.equal(parsed.display, "standalone");
    assert.equal(parsed.orientation, "portrait");
    assert.equal(parsed.theme_color, "#160B3D");
    assert.equal(new URL(parsed.start_url, manifest.url).href, `${server.origin}/`);
    assert.equal(new URL(parsed.scope, manifest.url).href, `${server.origin}/`);
    for (const size of [192, 512]) {
      for (const purpose of ["any", "maskable"]) {
        const icon = parsed.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
        assert.ok(icon, `a ${size} px icon for ${purpose}`);
        const drawn = await page.evaluate(async (src) => {
          const response = await fetch(src);
          const bitmap = await createImageBitmap(await response.blob());
          return [response.status, bitmap.width, bitmap.height];
        }, new URL(icon.src, manifest.url).href);
        assert.deepEqual(drawn, [200, size, size]);
      }
    }
    await context.close();
  });
});

// The build id of the worker that controls the page.
function controllerBuild(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data.build);
        navigator.serviceWorker.controller.postMessage({ type: "quelmar-build" }, [channel.port2]);
      }),
  );
}

// The first bytes of data/asset.bin, and a range of it, as the page gets them.
function assetView(page) {
  return page.evaluate(async () => {
    const whole = new Uint8Array(await (await fetch("data/asset.bin")).arrayBuffer());
    const part = await fetch("data/asset.bin?v=2", { headers: { Range: "bytes=100-103" } });
    return {
      head: Array.from(whole.slice(0, 4)),
      status: part.status,
      contentRange: part.headers.get("Content-Range"),
      range: Array.from(new Uint8Array(await part.arrayBuffer())),
    };
  });
}

describe("service worker", () => {
  let context;
  let page;
  let firstBuild;

  before(async () => {
    context = await browser.createBrowserContext();
    page = await phonePage(context);
  });

  after(async () => {
    await context?.close();
  });

  test("installs, caches every file of its build and takes the page", async () => {
    await page.goto(`${server.origin}/index.html?first=1`);
    await page.waitForFunction(() => window.phoneReady === true);
    const scope = await page.evaluate(async () => (await phone.registerServiceWorker())?.scope);
    assert.equal(scope, `${server.origin}/`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const { build, files } = await page.evaluate(async () => (await fetch("build-files.json")).json());
    firstBuild = build;
    assert.equal(await controllerBuild(page), build);
    const cached = await page.evaluate(async (build) => {
      const cache = await caches.open(`quelmar-${build}`);
      return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
    }, build);
    for (const file of files) assert.ok(cached.includes(file), `${file} cached`);
    assert.ok(files.includes("index.html") && files.includes("phone/phone.js") && files.includes("data/asset.bin"));
    // With the worker in place chromium finds nothing missing for installing to the home screen (but for
    // this test's context being an incognito-like one).
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito"), []);
    await session.detach();
    // A file that is not part of the build is kept as it is fetched.
    writeSiteFiles(site, { "scripts/later.json": '{"later":true}' });
    assert.deepEqual(await page.evaluate(async () => (await fetch("scripts/later.json")).json()), { later: true });
  });

  test("with the server stopped, a reload with another query string plays from the cache", async () => {
    await server.stop();
    await page.goto(`${server.origin}/index.html?script=scripts/later.json&fresh=1`);
    await page.waitForFunction(() => window.phoneReady === true);
    assert.equal(await page.evaluate(() => document.getElementById("state").textContent), "ready ?script=scripts/later.json&fresh=1");
    assert.deepEqual(await page.evaluate(async () => (await fetch("scripts/later.json")).json()), { later: true });
    const asset = await assetView(page);
    const expected = assetBytes(1);
    assert.deepEqual(asset.head, Array.from(expected.subarray(0, 4)));
    assert.equal(asset.status, 206);
    assert.equal(asset.contentRange, "bytes 100-103/4096");
    assert.deepEqual(asset.range, Array.from(expected.subarray(100, 104)));
    // What was never fetched is not there: the failure reaches the page as a network error.
    assert.equal(await page.evaluate(() => fetch("scripts/never.json").then(() => "served", () => "failed")), "failed");
    // The root, too, is the page.
    await page.goto(`${server.origin}/?from=home-screen`);
    await page.waitForFunction(() => window.phoneReady === true);
  });

  test("a new build waits for the old one's pages to close; each worker serves only its own build", async () => {
    writeSiteFiles(site, { "data/asset.bin": assetBytes(2) });
    const { build: secondBuild } = await restamp(site);
    assert.notEqual(secondBuild, firstBuild);
    await server.start();
    await page.goto(`${server.origin}/index.html?second=1`);
    await page.waitForFunction(() => window.phoneReady === true);
    await page.evaluate(() => phone.registerServiceWorker().then((registration) => registration.update()));
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration.waiting !== null;
    });
    // The old worker still controls this page and gives it the old build's bytes.
    assert.equal(await controllerBuild(page), firstBuild);
    assert.deepEqual((await assetView(page)).head, Array.from(assetBytes(1).subarray(0, 4)));
    // Once its last page is gone the new build takes over, and the old build's cache is dropped. The
    // browser lets the old page go a moment after closing it; a page opened before that would still be
    // the old worker's, so the test waits (on a page of no site) for the handover first.
    const oldPage = page;
    page = await phonePage(context);
    const session = await page.createCDPSession();
    const handover = new Promise((resolve) => {
      const seen = new Map();
      session.on("ServiceWorker.workerVersionUpdated", ({ versions }) => {
        for (const version of versions) seen.set(version.versionId, version.status);
        const states = [...seen.values()];
        if (states.includes("redundant") && states.includes("activated")) resolve();
      });
    });
    await session.send("ServiceWorker.enable");
    await oldPage.close();
    await handover;
    await session.detach();
    await page.goto(`${server.origin}/index.html?third=1`);
    await page.waitForFunction(() => window.phoneReady === true && navigator.serviceWorker.controller !== null);
    assert.equal(await controllerBuild(page), secondBuild);
    assert.deepEqual((await assetView(page)).head, Array.from(assetBytes(2).subarray(0, 4)));
    const names = await page.evaluate(() => caches.keys());
    assert.deepEqual(names, [`quelmar-${secondBuild}`]);
  });

  test("a reminder due after a simulated day is shown by the worker once, never while the app is in view", async () => {
    await context.overridePermissions(server.origin, ["notifications"]);
    const DAY = 24 * 60 * 60 * 1000;
    const stored = await page.evaluate((DAY) => {
      const now = Date.now();
      return phone.storeReminders([
        { id: 1, channel: "channel_day_1", fireTimeMs: now + DAY - 3 * 60 * 60 * 1000, title: "Day one", text: "The taser is charged." },
        { id: 3, channel: "channel_day_3", fireTimeMs: now + 3 * DAY - 3 * 60 * 60 * 1000, title: "Day three", text: "The bomb is ticking." },
        { id: 9, channel: "daily_channel", title: "no time" },
      ]);
    }, DAY);
    assert.equal(stored, 2);
    assert.ok((await logOf(page)).some((line) => line.includes("1 malformed booking")));

    const target = await browser.waitForTarget((t) => t.type() === "service_worker" && t.url().startsWith(server.origin) && t.browserContext() === context);
    const worker = await target.worker();
    // Every notification the worker shows is recorded; `shown(n)` resolves once n have been.
    await worker.evaluate(() => {
      self.shownTitles = [];
      const waiters = [];
      self.shown = (n) => new Promise((resolve) => (self.shownTitles.length >= n ? resolve() : waiters.push([n, resolve])));
      const show = self.registration.showNotification.bind(self.registration);
      self.registration.showNotification = async (title, options) => {
        self.shownTitles.push(title);
        await show(title, options);
        for (const [n, resolve] of waiters) if (self.shownTitles.length >= n) resolve();
      };
      // The worker's clock, moved on by hand: a simulated day passes in a moment.
      const realNow = Date.now.bind(Date);
      self.clockOffset = 0;
      Date.now = () => realNow() + self.clockOffset;
    });
    const setOffset = (ms) => worker.evaluate((ms) => (self.clockOffset = ms), ms);
    const check = () => worker.evaluate(() => checkReminders());
    const titles = () => worker.evaluate(() => self.shownTitles);

    // Nothing is due yet: neither in view nor in the background does anything show.
    assert.equal((await check()).why, "app visible");
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    assert.equal((await check()).why, "nothing due");

    // A day later the first reminder is due, but the app is in view: nothing.
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    await setOffset(DAY);
    assert.equal((await check()).why, "app visible");
    assert.deepEqual(await titles(), []);

    // The app goes to the background: the page tells the worker, which shows the reminder.
    await other.bringToFront();
    await worker.evaluate(() => self.shown(1));
    assert.deepEqual(await page.evaluate(() => window.visibility), [true, false, true]);

    // Two days more with the app's window closed; the browser wakes the worker (a periodic wake-up)
    // through the DevTools protocol, from a page of the same browser context.
    await page.close();
    await setOffset(3 * DAY);
    const session = await other.createCDPSession();
    const registrations = new Promise((resolve) => session.on("ServiceWorker.workerRegistrationUpdated", resolve));
    await session.send("ServiceWorker.enable");
    const { registrations: found } = await registrations;
    const registrationId = found.find((r) => r.scopeURL === `${server.origin}/`).registrationId;
    const wake = () => session.send("ServiceWorker.dispatchPeriodicSyncEvent", { origin: server.origin, registrationId, tag: "quelmar-reminders" });
    await wake();
    await worker.evaluate(() => self.shown(2));
    await wake();
    assert.equal((await check()).why, "nothing due");
    assert.deepEqual(await titles(), ["Day one", "Day three"], "each reminder once");
    const shown = await worker.evaluate(async () => (await self.registration.getNotifications()).map((n) => [n.title, n.body, n.tag]));
    assert.deepEqual(shown.sort(), [
      ["Day one", "The taser is charged.", "channel_day_1"],
      ["Day three", "The bomb is ticking.", "channel_day_3"],
    ]);
    page = other;
  });
});
