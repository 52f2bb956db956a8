// The phone features in the running app (build/web), in Debian's chromium with a phone's viewport and
// touch, the page served by a plain static server on 127.0.0.1 that the tests stop and start: the app
// reloaded with the server gone plays every mode from the service worker's cache; a shot vibrates once,
// a held stun gun at its tick; shakes come from devicemotion and a lift fires nothing; a refused camera
// leaves the on-screen flash; a touch's sound goes to the worklet in the touch's own event, and the audio
// context rests while the page is hidden; the page going to the background is the app's pause; the first launch's
// bookings reach the worker, which shows the one due a simulated day later.
//
//   node --test --test-concurrency=1 tests/web/test-phone-app.mjs      (QUELMAR_WEB: the page, build/web)

import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

import { REPO, launchChromium, playMotion, recording } from "./phone/browser.mjs";
import { StaticServer } from "./phone/server.mjs";

const WEB = resolve(process.env.QUELMAR_WEB ?? join(REPO, "build", "web"));
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SCRIPTS = "phone-app"; // this folder's scripts, served beside the page
const DAY = 24 * 60 * 60 * 1000;

let browser;
let server;
let site;

// The build's files and the test scripts under one root, as a site holds them.
function makeSite() {
  const folder = mkdtempSync(join(tmpdir(), "quelmar-phone-app-"));
  for (const name of readdirSync(WEB)) symlinkSync(join(WEB, name), join(folder, name));
  symlinkSync(join(REPO, "tests", "web", "phone-app"), join(folder, SCRIPTS));
  return folder;
}

before(async () => {
  site = makeSite();
  server = await new StaticServer(site).start();
  browser = await launchChromium(["--use-fake-device-for-media-stream", "--autoplay-policy=no-user-gesture-required"]);
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (site) rmSync(site, { recursive: true, force: true });
});

async function setPermission(context, name, setting) {
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setPermission", { permission: { name }, setting, origin: server.origin, browserContextId: context.id });
  await session.detach();
}

// Every navigator.vibrate call, with the page's time; the browser's own vibrate answers.
function recordVibrations() {
  window.vibrations = [];
  const real = navigator.vibrate?.bind(navigator);
  navigator.vibrate = (pattern) => {
    window.vibrations.push({ t: performance.now(), pattern: Array.isArray(pattern) ? pattern : [pattern] });
    return real ? real(pattern) : true;
  };
}

async function phonePage(context, { beforeLoad } = {}) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  page.on("pageerror", (error) => console.log("  page error: " + error.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  return page;
}

// Opens the page with `query` and waits for the trace to hold `mark` (or for the run to end).
async function openApp(page, query, mark) {
  await page.goto(`${server.origin}/index.html${query}`);
  await page.waitForFunction(() => window.quelmar !== undefined);
  if (mark) await waitForMark(page, mark);
}

function traceOf(page) {
  return page.evaluate(() =>
    window.quelmar
      .trace()
      .split("\n")
      .filter((line) => line.trim() !== "")
      .map((line) => JSON.parse(line)),
  );
}

async function waitForMark(page, text, timeout = 60000) {
  await page.waitForFunction((text) => window.quelmar.trace().includes(`"text":"${text}"`) || window.quelmar.status() !== -1, { timeout, polling: 100 }, text);
  const trace = await traceOf(page);
  assert.ok(trace.some((line) => line.type === "mark" && line.text === text), `the run reached the mark "${text}": ${JSON.stringify(trace.filter((l) => l.level === "error"))}`);
}

// Waits while the page plays `frames` frames of its 60 a second (the page's own clock).
async function waitFrames(page, frames) {
  const start = await page.evaluate(() => performance.now());
  await page.waitForFunction((start, ms) => performance.now() - start >= ms, { polling: 16 }, start, (frames * 1000) / 60);
}

// A real touch on the centre of the object a script path names (the canvas's pixels are device pixels).
async function centre(page, path) {
  const rect = await page.evaluate((path) => window.quelmar.rect(path), path);
  assert.ok(rect, `${path} is on screen`);
  return [(rect.x + rect.width / 2) / PHONE.deviceScaleFactor, (rect.y + rect.height / 2) / PHONE.deviceScaleFactor];
}
async function touch(page, path) {
  const [x, y] = await centre(page, path);
  await page.touchscreen.tap(x, y);
}

const sounds = (trace, clip) => trace.filter((line) => line.type === "sound" && line.clip === clip).length;
const logs = (trace, pattern) => trace.filter((line) => line.type === "log" && pattern.test(line.text)).map((line) => line.text);
const GUN_SHOT = "Assets/SFX/GunSounds/Gun_1.wav";

describe("offline", () => {
  let context;
  let page;

  before(async () => {
    context = await browser.createBrowserContext();
    page = await phonePage(context);
  });
  after(async () => {
    await context?.close();
    if (!server.port || !(await serverUp())) await server.start();
  });
  const serverUp = () => fetch(`${server.origin}/index.html`).then(() => true, () => false);

  test("the manifest and the service worker of the app's page are found and valid", async () => {
    await openApp(page, `?fresh=1&script=${SCRIPTS}/walk.script`);
    assert.equal(await page.evaluate(() => window.quelmar.done), 0, "the walk through every mode ends well online");
    const session = await page.createCDPSession();
    const manifest = await session.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    assert.equal(manifest.url, `${server.origin}/phone/manifest.webmanifest`);
    const parsed = JSON.parse(manifest.data);
    assert.deepEqual([parsed.name, parsed.display, parsed.orientation], ["Quelmar", "standalone", "portrait"]);
    const themeColour = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
    assert.equal(themeColour.toLowerCase(), parsed.theme_color.toLowerCase(), "the page and the manifest name the same colour");
    await session.detach();

    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const list = await (await fetch("build-files.json", { cache: "no-store" })).json();
      const cache = await caches.open(`quelmar-${list.build}`);
      const missing = [];
      for (const file of list.files) if (!(await cache.match(file))) missing.push(file);
      return { scope: registration.scope, script: registration.active.scriptURL, files: list.files.length, missing, caches: await caches.keys() };
    });
    assert.equal(worker.scope, `${server.origin}/`);
    assert.equal(worker.script, `${server.origin}/sw.js`);
    assert.ok(worker.files > 10, "the build lists its files");
    assert.deepEqual(worker.missing, [], "every file of the build is cached");
    assert.equal(worker.caches.filter((name) => name.startsWith("quelmar-")).length, 1, "one build's cache");
  });

  test("with the server stopped, a reload reaches home and opens each mode from the cache", async () => {
    // The script and its run's files were fetched before the worker took the page: the page's next
    // fetches of them go through the worker, which keeps them.
    await page.evaluate(async (scripts) => {
      for (const file of [`${scripts}/walk.script`]) await (await fetch(file)).arrayBuffer();
    }, SCRIPTS);
    await server.stop();
    assert.equal(await serverUp(), false, "the server is gone");
    await openApp(page, `?fresh=1&script=${SCRIPTS}/walk.script&offline=1`);
    const status = await page.evaluate(() => window.quelmar.done);
    const trace = await traceOf(page);
    assert.equal(status, 0, JSON.stringify(trace.filter((line) => line.level === "error")));
    const marks = trace.filter((line) => line.type === "mark").map((line) => line.text);
    assert.deepEqual(marks, [
      "home",
      "list-gun",
      "game-gun",
      "list-stun-gun",
      "game-stun-gun",
      "list-bomb",
      "game-bomb",
      "list-hair-clipper",
      "game-hair-clipper",
    ]);
    assert.deepEqual(logs(trace, /cannot load|storage is refused|could not start/), [], "every asset group came from the cache");
    await server.start();
  });
});

describe("vibration, shake and torch in the gun view", () => {
  let context;
  let page;

  before(async () => {
    context = await browser.createBrowserContext();
    await setPermission(context, "camera", "denied");
    page = await phonePage(context, { beforeLoad: recordVibrations });
    await page.evaluateOnNewDocument(() => {
      window.cameraAsks = 0;
      const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = (constraints) => {
        window.cameraAsks++;
        return ask(constraints);
      };
    });
    await openApp(page, `?fresh=1&script=${SCRIPTS}/to_gun.script`, "gun");
  });
  after(() => context?.close());

  test("a shot in Single is one vibration of about 50 ms", async () => {
    const before = await page.evaluate(() => window.vibrations.length);
    const shotsBefore = sounds(await traceOf(page), GUN_SHOT);
    await touch(page, "GunGameView/fireAera");
    await waitFrames(page, 30);
    const trace = await traceOf(page);
    assert.equal(sounds(trace, GUN_SHOT), shotsBefore + 1, "one shot");
    const calls = await page.evaluate((before) => window.vibrations.slice(before), before);
    assert.equal(calls.length, 1, `one call: ${JSON.stringify(calls)}`);
    const length = calls[0].pattern.reduce((sum, ms) => sum + ms, 0);
    assert.ok(length >= 40 && length <= 60, `about 50 ms: ${calls[0].pattern}`);
  });

  test("with the camera refused the torch falls back to the on-screen flash and is not asked again", async () => {
    // The shot above asked for the camera (its first pulse); this one's tap is answered the same way.
    await touch(page, "GunGameView/fireAera");
    await waitFrames(page, 30);
    await touch(page, "GunGameView/fireAera");
    await waitFrames(page, 30);
    const trace = await traceOf(page);
    assert.ok(trace.filter((line) => line.type === "call" && line.name === "ActiveFlashLight").length >= 3, "each shot pulses the torch");
    assert.equal(await page.evaluate(() => window.cameraAsks), 1, "the camera is asked for once");
    assert.equal(await page.evaluate(() => window.quelmar.phoneStatus().torch), "off");
    const torchLines = logs(trace, /^torch:/);
    assert.ok(torchLines.length >= 1 && torchLines.every((line) => line.includes("on-screen flash")), JSON.stringify(torchLines));
  });

  test("in Shake mode a shake from the motion sensor fires once and a lift off the table fires nothing", async () => {
    await touch(page, "GunGameView/Shake");
    await page.waitForFunction(() => window.quelmar.phoneStatus().motion === "listening", { timeout: 5000 });
    await waitFrames(page, 10);
    const shots = async () => sounds(await traceOf(page), GUN_SHOT);
    const start = await shots();
    for (const lift of ["lift", "lift-brisk"]) {
      await playMotion(page, recording(lift).samples, "0");
      await waitFrames(page, 30);
      assert.equal(await shots(), start, `${lift} fires nothing`);
    }
    await playMotion(page, recording("shake-square").samples, "0");
    await waitFrames(page, 30);
    assert.equal(await shots(), start + 1, "the test shake fires once");
  });
});

describe("the stun gun held", () => {
  test("vibrates at its tick while the trigger is held and stops when it is let go", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, { beforeLoad: recordVibrations });
    await openApp(page, `?fresh=1&script=${SCRIPTS}/to_taser.script`, "stun-gun");
    const [x, y] = await centre(page, "TaserGameView/triggerButton");
    const before = await page.evaluate(() => window.vibrations.length);
    const hapticsBefore = (await traceOf(page)).filter((line) => line.type === "haptic").length;
    await page.touchscreen.touchStart(x, y);
    await waitFrames(page, 60);
    await page.touchscreen.touchEnd();
    await waitFrames(page, 20);
    const calls = await page.evaluate((before) => window.vibrations.slice(before), before);
    const buzzes = calls.filter((call) => call.pattern.some((ms) => ms > 0));
    const ticks = (await traceOf(page)).filter((line) => line.type === "haptic").slice(hapticsBefore);
    assert.ok(ticks.length >= 4, `the stun gun ticks while held: ${ticks.length}`);
    // One call a frame that ticked; frames the page caught up in one go are one call.
    assert.ok(buzzes.length <= ticks.length && buzzes.length >= ticks.length - 2, `a buzz a tick: ${buzzes.length} for ${ticks.length}`);
    // The page runs behind the wall clock when the machine is busy, and the game with it: the rhythm
    // is the ticks', kept by a call in each tick's own frame.
    for (const call of buzzes) assert.ok(call.pattern[0] >= 50 && call.pattern[0] <= 120, `a tick's buzz: ${call.pattern}`);
    assert.deepEqual(calls[calls.length - 1].pattern, [0], "letting go ends the vibration");
    await context.close();
  });
});

// What the page hands its audio worklet (blocks with sound, and the context's state then), and each
// suspend and resume of its audio context.
function recordSound() {
  window.loudBlocks = [];
  window.contextCalls = [];
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Float32Array && message.some((v) => Math.abs(v) > 1e-4)) window.loudBlocks.push(window.audioContext?.state);
    return post.call(this, message, ...rest);
  };
  for (const name of ["suspend", "resume"]) {
    const real = AudioContext.prototype[name];
    AudioContext.prototype[name] = function () {
      window.contextCalls.push(name);
      return real.call(this);
    };
  }
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      window.audioContext = this;
    }
  };
}

describe("sound", () => {
  let context;
  let page;

  before(async () => {
    context = await browser.createBrowserContext();
    page = await phonePage(context, { beforeLoad: recordSound });
    await openApp(page, `?fresh=1&script=${SCRIPTS}/to_gun.script`, "gun");
  });
  after(() => context?.close());

  test("a touch's shot is played and handed to the worklet in the touch's own event, before any painting", async () => {
    // Resting after a long quiet, the context would first wake (the next test): a shot wakes it here.
    if ((await page.evaluate(() => window.audioContext.state)) !== "running") {
      await touch(page, "GunGameView/fireAera");
      await waitFrames(page, 60);
    }
    // Listeners around the page's own: the first runs before it, the last right after it, in one task.
    await page.evaluate(() => {
      const shots = () =>
        window.quelmar
          .trace()
          .split("\n")
          .filter((line) => line.includes('"type":"sound"') && line.includes("Gun_1.wav")).length;
      window.atTouch = null;
      addEventListener("pointerdown", () => (window.beforeTouch = { shots: shots(), loud: window.loudBlocks.length }), { capture: true, once: true });
      document.getElementById("screen").addEventListener("pointerdown", () => (window.atTouch = { shots: shots(), loud: window.loudBlocks.length }), { once: true });
    });
    await touch(page, "GunGameView/fireAera");
    await page.waitForFunction(() => window.atTouch !== null);
    const { beforeTouch, atTouch } = await page.evaluate(() => ({ beforeTouch: window.beforeTouch, atTouch: window.atTouch }));
    assert.equal(atTouch.shots, beforeTouch.shots + 1, "the shot's frame ran in the touch's event");
    assert.ok(atTouch.loud > beforeTouch.loud, `its sound went to the worklet then: ${JSON.stringify([beforeTouch, atTouch])}`);
  });

  test("hidden, the audio context rests; the next touch wakes it and its shot is heard", async () => {
    await waitFrames(page, 90); // the shot above has died away
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    await page.waitForFunction(() => window.audioContext?.state === "suspended", { polling: 20, timeout: 5000 });
    await other.close();
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    await waitFrames(page, 10);
    const loudBefore = await page.evaluate(() => window.loudBlocks.length);
    assert.equal(await page.evaluate(() => window.audioContext.state), "suspended", "still resting before the touch");
    await touch(page, "GunGameView/fireAera");
    await page.waitForFunction(() => window.audioContext.state === "running", { polling: 20, timeout: 5000 });
    await page.waitForFunction((n) => window.loudBlocks.length > n, { polling: 20, timeout: 5000 }, loudBefore);
    const states = await page.evaluate((n) => window.loudBlocks.slice(n), loudBefore);
    assert.ok(states.every((state) => state === "running"), `the shot is mixed only once the context runs: ${states}`);
    assert.ok(sounds(await traceOf(page), GUN_SHOT) >= 2, "the shot played");
  });
});

describe("background", () => {
  // The preferences file as the page's storage (IndexedDB) holds it, or null.
  const storedPreferences = (page) =>
    page.evaluate(
      () =>
        new Promise((resolve) => {
          const open = indexedDB.open("/data");
          open.onerror = () => resolve(null);
          open.onsuccess = () => {
            const read = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/preferences.json");
            read.onsuccess = () => resolve(read.result ? new TextDecoder().decode(read.result.contents) : null);
            read.onerror = () => resolve(null);
          };
        }),
    );
  const SNAPSHOT = /"analytics_pending_end_v1":\s*1/;
  const sessionSeconds = (text) => Number(/"analytics_pending_end_time":\s*(\d+)/.exec(text ?? "")?.[1] ?? -1);

  test("the page going behind another tab is the app's pause (its snapshot kept at once), and back its resume", async () => {
    // The script's pause writes the end-of-session snapshot.
    const scripted = await browser.createBrowserContext();
    const scriptPage = await phonePage(scripted);
    await openApp(scriptPage, `?fresh=1&script=${SCRIPTS}/pause_at_home.script`);
    assert.equal(await scriptPage.evaluate(() => window.quelmar.done), 0);
    const written = Buffer.from(await scriptPage.evaluate(() => window.quelmar.file("data/preferences.json")), "base64").toString();
    assert.match(written, SNAPSHOT, "the script's pause writes the snapshot");
    await scripted.close();

    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await openApp(page, `?fresh=1&script=${SCRIPTS}/to_home.script`, "home");
    await waitFrames(page, 30);
    // The snapshot of the session's first second; the pause's is of the whole session so far.
    const early = sessionSeconds(await storedPreferences(page));
    assert.ok(early < 5, `the snapshot before the pause is an early one: ${early}`);
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    // No frame runs while the page is hidden: the snapshot reaches storage from the pause itself.
    let stored = null;
    for (let i = 0; i < 100 && sessionSeconds(stored) <= early + 3; i++) stored = await storedPreferences(page);
    assert.match(stored, SNAPSHOT);
    assert.ok(sessionSeconds(stored) > early + 3, `the pause's snapshot, of the whole session so far, is stored: ${stored}`);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    await waitFrames(page, 30);
    const trace = await traceOf(page);
    assert.deepEqual(trace.filter((line) => line.level === "error"), []);
    assert.ok(await page.evaluate(() => window.quelmar.visible("SelectModeView")), "home again after the resume");
    await context.close();
  });
});

describe("reminders", () => {
  test("the first launch's bookings reach the worker, which shows the one due a day later once the app is hidden", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await openApp(page, `?fresh=1&script=${SCRIPTS}/to_home.script`, "home");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const bookings = await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open("quelmar-phone");
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const read = open.result.transaction("bookings").objectStore("bookings").getAll();
            read.onsuccess = () => resolve(read.result);
            read.onerror = () => reject(read.error);
          };
        }),
    );
    const trace = await traceOf(page);
    const booked = trace.filter((line) => line.type === "notification" && line.op === "send");
    assert.equal(bookings.length, booked.length, "every booking of the first launch is kept for the worker");
    assert.ok(bookings.length >= 30, `the first launch books its reminders: ${bookings.length}`);
    const now = Date.now();
    const first = bookings.reduce((a, b) => (a.fireTimeMs < b.fireTimeMs ? a : b));
    assert.ok(first.fireTimeMs > now && first.fireTimeMs < now + 2 * DAY, `the first is due within two days: ${new Date(first.fireTimeMs)}`);

    // Allowed through the protocol (the layer would ask on a tap; the browser answers at once).
    await context.overridePermissions(server.origin, ["notifications"]);
    const target = await browser.waitForTarget((t) => t.type() === "service_worker" && t.url().startsWith(server.origin) && t.browserContext() === context);
    const worker = await target.worker();
    await worker.evaluate((offset) => {
      self.shownTitles = [];
      const show = self.registration.showNotification.bind(self.registration);
      self.registration.showNotification = async (title, options) => {
        self.shownTitles.push(title);
        await show(title, options);
      };
      const realNow = Date.now.bind(Date);
      Date.now = () => realNow() + offset;
    }, first.fireTimeMs - now + 60 * 1000);
    assert.equal((await worker.evaluate(() => checkReminders())).why, "app visible", "never while the app is in view");
    const other = await phonePage(context);
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { polling: 20 });
    await worker.evaluate(() => new Promise((resolve) => (function wait() { self.shownTitles.length > 0 ? resolve() : setTimeout(wait, 20); })()));
    assert.deepEqual(await worker.evaluate(() => self.shownTitles), [first.title]);
    const shown = await worker.evaluate(async () => (await self.registration.getNotifications()).map((n) => [n.title, n.body, n.tag]));
    assert.deepEqual(shown, [[first.title, first.text, first.channel]]);
    await context.close();
  });
});
