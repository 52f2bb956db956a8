import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";

import { Phone } from "../../../../platform/web/phone/phone.js";
import { MIN_PULSE_MS } from "../../../../platform/web/phone/torch.js";
import { FakeStorage, fakeBrowser, logBook, settle } from "./fakeBrowser.mjs";

function phoneIn(options = {}) {
  const fake = fakeBrowser(options);
  const book = logBook();
  const phone = new Phone({ log: book.log, env: fake.env });
  return { fake, book, phone };
}

const PERMISSIONS = "quelmar.phone.permissions";

describe("vibration", () => {
  test("one call a frame with the frame's pattern", () => {
    const { fake, phone } = phoneIn();
    assert.equal(phone.vibrate([{ amplitude: 1, frequency: 1, durationMs: 50 }, { ms: 50 }]), true);
    assert.equal(phone.vibrate([]), true, "nothing asked is not a failure");
    assert.deepEqual(fake.calls.vibrate, [[50]]);
  });

  test("a browser that blocks or lacks vibration gets false, with one log line", async (t) => {
    const cases = [
      ["no navigator.vibrate", { vibrate: false }, "not offered"],
      ["blocked until a tap", { vibrate: () => false }, "blocked"],
      [
        "throws",
        {
          vibrate: () => {
            throw new TypeError("bad");
          },
        },
        "refused",
      ],
    ];
    for (const [name, options, line] of cases) {
      await t.test(name, () => {
        const { phone, book } = phoneIn(options);
        assert.equal(phone.vibrate([{ ms: 50 }]), false);
        assert.equal(phone.vibrate([{ ms: 50 }]), false);
        assert.equal(book.count(line), 1);
      });
    }
  });

  test("stopVibration ends a running buzz", () => {
    const { fake, phone } = phoneIn();
    assert.equal(phone.stopVibration(), true);
    assert.deepEqual(fake.calls.vibrate, [0]);
  });
});

describe("torch", () => {
  test("the camera is not asked on load nor by a pulse outside a tap, but at the next tap", async () => {
    const { fake, phone } = phoneIn();
    fake.tap(phone);
    assert.equal(fake.calls.cameraAsks, 0, "no pulse yet, nothing to ask");
    assert.equal(phone.torchPulse(0.1), false);
    assert.equal(fake.calls.cameraAsks, 0);
    fake.tap(phone);
    assert.equal(fake.calls.cameraAsks, 1);
    await settle();
    assert.equal(phone.status().torch, "ready");
  });

  test("a pulse inside a tap asks at once", () => {
    const { fake, phone } = phoneIn();
    fake.env.userActivation.isActive = true;
    assert.equal(phone.torchPulse(0.1), false, "the flash stands in while the user decides");
    assert.equal(fake.calls.cameraAsks, 1);
  });

  test("pulses switch the torch on, and off when the last of them ends", async () => {
    const { fake, phone } = phoneIn({ storage: new FakeStorage({ [PERMISSIONS]: '{"camera":"granted"}' }) });
    phone.gameViewShown(true);
    await settle();
    assert.equal(fake.calls.cameraAsks, 1, "a camera allowed before opens with the game view");
    assert.equal(phone.torchPulse(0.1), true);
    await settle();
    fake.advance(50);
    assert.equal(phone.torchPulse(0.1), true);
    await settle();
    fake.advance(99);
    await settle();
    assert.deepEqual(fake.calls.constraints, [true], "still on: the second pulse runs to 150 ms");
    fake.advance(1);
    await settle();
    assert.deepEqual(fake.calls.constraints, [true, false]);
  });

  test("a pulse shorter than the LED can show is lengthened", async () => {
    const { fake, phone } = phoneIn({ storage: new FakeStorage({ [PERMISSIONS]: '{"camera":"granted"}' }) });
    phone.gameViewShown(true);
    await settle();
    phone.torchPulse(0.01);
    await settle();
    fake.advance(MIN_PULSE_MS - 1);
    await settle();
    assert.deepEqual(fake.calls.constraints, [true]);
    fake.advance(1);
    await settle();
    assert.deepEqual(fake.calls.constraints, [true, false]);
  });

  test("answers that turn the torch off, and which of them last for the install", async (t) => {
    const cases = [
      ["refused", "refuse", "camera refused", true],
      ["no back camera", "missing", "no back camera", true],
      ["a camera without a torch", "no-torch", "no torch", true],
      ["a busy camera", "busy", "camera failed", false],
    ];
    for (const [name, camera, line, remembered] of cases) {
      await t.test(name, async () => {
        const storage = new FakeStorage();
        const first = phoneIn({ camera, storage });
        first.phone.torchPulse(0.1);
        first.fake.tap(first.phone);
        await settle();
        assert.equal(first.phone.status().torch, "off");
        assert.equal(first.phone.torchPulse(0.1), false);
        assert.equal(first.book.count(line), 1, first.book.lines.join("\n"));
        if (camera === "no-torch") assert.equal(first.fake.calls.trackStops, 1, "the stream is let go");

        const next = phoneIn({ camera, storage });
        next.phone.torchPulse(0.1);
        next.fake.tap(next.phone);
        assert.equal(next.fake.calls.cameraAsks, remembered ? 0 : 1);
      });
    }
  });

  test("the camera is let go when the page is hidden or the game view goes, and comes back without asking", async () => {
    const { fake, phone } = phoneIn({ storage: new FakeStorage({ [PERMISSIONS]: '{"camera":"granted"}' }) });
    phone.gameViewShown(true);
    await settle();
    phone.torchPulse(0.1);
    fake.setHidden(true);
    assert.equal(fake.calls.trackStops, 1);
    assert.equal(phone.status().torch, "idle");
    fake.setHidden(false);
    await settle();
    assert.equal(fake.calls.cameraAsks, 2, "back in view with a game view up, the camera is opened again");
    phone.gameViewShown(false);
    assert.equal(fake.calls.trackStops, 2);
    fake.advance(1000);
    await settle();
    assert.equal(fake.timers.length, 0, "no torch timer outlives the stream");
  });

  test("a track that refuses the torch turns the torch off with a warning", async () => {
    const { fake, phone, book } = phoneIn({ storage: new FakeStorage({ [PERMISSIONS]: '{"camera":"granted"}' }) });
    fake.constraintsFail = true;
    phone.gameViewShown(true);
    await settle();
    assert.equal(phone.torchPulse(0.1), true);
    await settle();
    assert.equal(phone.status().torch, "off");
    assert.equal(fake.calls.trackStops, 1);
    assert.equal(book.count("would not switch"), 1);
    assert.equal(phone.torchPulse(0.1), false);
  });

  test("no camera interface: the flash, from the first pulse", () => {
    const { phone, book } = phoneIn({ camera: null });
    assert.equal(phone.torchPulse(0.1), false);
    assert.equal(phone.torchPulse(0.1), false);
    assert.equal(book.count("no camera access"), 1);
  });
});

describe("permissions", () => {
  test("nothing is asked on load; each tap asks the next one waiting: motion, camera, notifications", async () => {
    const storage = new FakeStorage({ [PERMISSIONS]: '{"reminders":"booked"}' });
    const { fake, phone } = phoneIn({ motionPermission: "granted", storage });
    phone.onShake(() => {});
    phone.torchPulse(0.1);
    assert.deepEqual([fake.calls.motionAsks, fake.calls.cameraAsks, fake.calls.notificationAsks], [0, 0, 0]);
    fake.tap(phone);
    await settle();
    assert.deepEqual([fake.calls.motionAsks, fake.calls.cameraAsks, fake.calls.notificationAsks], [1, 0, 0]);
    fake.tap(phone);
    await settle();
    assert.deepEqual([fake.calls.motionAsks, fake.calls.cameraAsks, fake.calls.notificationAsks], [1, 1, 0]);
    fake.tap(phone);
    await settle();
    assert.deepEqual([fake.calls.motionAsks, fake.calls.cameraAsks, fake.calls.notificationAsks], [1, 1, 1]);
    fake.tap(phone);
    await settle();
    assert.deepEqual([fake.calls.motionAsks, fake.calls.cameraAsks, fake.calls.notificationAsks], [1, 1, 1]);
    assert.equal(phone.status().motion, "listening");
  });

  test("on a touch screen the ask waits for the finger to lift, once a tap; a key asks at once", async () => {
    const { fake, phone } = phoneIn();
    phone.torchPulse(0.1);
    phone.userGesture(); // pointerdown
    phone.userGesture(); // and a second handler of the same tap
    assert.equal(fake.calls.cameraAsks, 0, "not yet: the browser does not count the tap until the finger lifts");
    fake.window.dispatch("pointerup");
    fake.window.dispatch("click");
    assert.equal(fake.calls.cameraAsks, 1);
    assert.equal(fake.window.listeners.pointerup.length, 0, "the wait for the lift is over");

    const keyboard = phoneIn();
    keyboard.phone.torchPulse(0.1);
    keyboard.fake.env.userActivation.isActive = true; // keydown counts at once
    keyboard.phone.userGesture();
    assert.equal(keyboard.fake.calls.cameraAsks, 1);
  });

  test("notifications are not asked before any reminder was booked", async () => {
    const { fake, phone } = phoneIn();
    fake.tap(phone);
    await settle();
    assert.equal(fake.calls.notificationAsks, 0);
  });

  test("refused motion and notifications stay refused for the install, with one log line each", async () => {
    const storage = new FakeStorage({ [PERMISSIONS]: '{"reminders":"booked"}' });
    const first = phoneIn({ motionPermission: "denied", notificationAnswer: "denied", storage });
    first.phone.onShake(() => {});
    first.fake.tap(first.phone);
    await settle();
    first.fake.tap(first.phone);
    await settle();
    assert.equal(first.phone.status().motion, "off");
    assert.equal(first.book.count("motion refused"), 1);
    assert.equal(first.book.count("notifications refused"), 1);

    const next = phoneIn({ motionPermission: "granted", notification: "default", storage });
    next.phone.onShake(() => {});
    next.fake.tap(next.phone);
    next.fake.tap(next.phone);
    await settle();
    assert.deepEqual([next.fake.calls.motionAsks, next.fake.calls.notificationAsks], [0, 0]);
    assert.equal(next.book.count("motion refused earlier"), 1);
  });

  test("a dismissed notification prompt counts as a refusal", async () => {
    const storage = new FakeStorage({ [PERMISSIONS]: '{"reminders":"booked"}' });
    const first = phoneIn({ notificationAnswer: "dismissed", storage });
    first.fake.tap(first.phone);
    await settle();
    const next = phoneIn({ storage });
    next.fake.tap(next.phone);
    await settle();
    assert.equal(next.fake.calls.notificationAsks, 0);
  });

  test("storage that refuses writes keeps answers for the visit, with one warning", async () => {
    const { fake, phone, book } = phoneIn({ camera: "refuse", storage: new FakeStorage({}, { fail: true }) });
    phone.torchPulse(0.1);
    fake.tap(phone);
    await settle();
    phone.torchPulse(0.1);
    fake.tap(phone);
    assert.equal(fake.calls.cameraAsks, 1);
    assert.equal(book.count("cannot keep answers"), 1);
  });

  test("unreadable stored answers start afresh", () => {
    const { phone, book } = phoneIn({ storage: new FakeStorage({ [PERMISSIONS]: "{not json" }) });
    assert.equal(phone.status().torch, "idle");
    assert.equal(book.count("unreadable"), 1);
  });
});

describe("shake", () => {
  const samples = (name) => JSON.parse(readFileSync(new URL(`../fixtures/${name}.json`, import.meta.url))).samples;
  const motionEvent = (s) => ({ timeStamp: s.t, accelerationIncludingGravity: { x: s.x, y: s.y, z: s.z }, acceleration: null });

  test("devicemotion reaches the shake callbacks once a shake, and a failing callback spoils no other", () => {
    const { fake, phone, book } = phoneIn();
    let shakes = 0;
    phone.onShake(() => {
      throw new Error("boom");
    });
    phone.onShake(() => shakes++);
    for (const s of samples("lift")) fake.window.dispatch("devicemotion", motionEvent(s));
    assert.equal(shakes, 0);
    const end = samples("lift").at(-1).t + 1000;
    for (const s of samples("shake-square")) fake.window.dispatch("devicemotion", motionEvent({ ...s, t: s.t + end }));
    assert.equal(shakes, 1);
    assert.equal(book.count("shake handler failed"), 1);
  });

  test("a sensor without gravity readings is used as it is; events without readings are ignored", () => {
    const { fake, phone } = phoneIn();
    let shakes = 0;
    phone.onShake(() => shakes++);
    fake.window.dispatch("devicemotion", { timeStamp: 0, accelerationIncludingGravity: { x: null, y: null, z: null }, acceleration: null });
    for (const s of samples("shake-square")) {
      fake.window.dispatch("devicemotion", { timeStamp: s.t, accelerationIncludingGravity: null, acceleration: { x: s.x, y: 0, z: 0 } });
    }
    assert.equal(shakes, 1);
  });

  test("no motion sensor: one log line, the S key stays the shake", () => {
    const { phone, book } = phoneIn({ motion: false });
    phone.onShake(() => {});
    phone.onShake(() => {});
    assert.equal(phone.status().motion, "off");
    assert.equal(book.count("no motion sensor"), 1);
  });
});

describe("wake lock, full screen and visibility", () => {
  test("the screen is kept awake while a game view is up, and again after the page comes back", async () => {
    const { fake, phone } = phoneIn();
    phone.gameViewShown(true);
    await settle();
    assert.equal(fake.calls.wakeLocks.length, 1);
    assert.equal(phone.status().wakeLock, true);
    fake.setHidden(true);
    fake.calls.wakeLocks[0].released = true; // the browser lets it go with the page
    fake.setHidden(false);
    await settle();
    assert.equal(fake.calls.wakeLocks.length, 2);
    phone.gameViewShown(false);
    await settle();
    assert.equal(fake.calls.wakeLocks[1].released, true);
    assert.equal(phone.status().wakeLock, false);
  });

  test("a lock granted after the game view went is let go at once", async () => {
    const { fake, phone } = phoneIn();
    phone.gameViewShown(true);
    phone.gameViewShown(false);
    await settle();
    assert.equal(fake.calls.wakeLocks[0].released, true);
  });

  test("a refused or missing wake lock logs once and play goes on", async (t) => {
    for (const [name, wakeLock, line] of [
      ["refused", "refuse", "wake lock: refused"],
      ["missing", null, "wake lock: not offered"],
    ]) {
      await t.test(name, async () => {
        const { phone, book } = phoneIn({ wakeLock });
        phone.gameViewShown(true);
        await settle();
        phone.gameViewShown(false);
        phone.gameViewShown(true);
        await settle();
        assert.equal(book.count(line), 1);
      });
    }
  });

  test("full screen through the Fullscreen API, false where it is refused or missing", async () => {
    const granted = phoneIn();
    assert.equal(await granted.phone.fullscreen(true), true);
    assert.equal(await granted.phone.fullscreen(true), true, "already full screen");
    assert.equal(await granted.phone.fullscreen(false), true);
    assert.deepEqual(granted.fake.calls.fullscreen, [["request", { navigationUI: "hide" }], ["exit"]]);
    assert.equal(await phoneIn({ fullscreen: "refuse" }).phone.fullscreen(true), false);
    assert.equal(await phoneIn({ fullscreen: null }).phone.fullscreen(true), false);
  });

  test("visibility callbacks hear each change once, and the worker is told when the page hides", () => {
    const messages = [];
    const { fake, phone, book } = phoneIn({ serviceWorker: { controller: { postMessage: (m) => messages.push(m) } } });
    const seen = [];
    phone.onVisibility(() => {
      throw new Error("boom");
    });
    phone.onVisibility((hidden) => seen.push(hidden));
    fake.setHidden(true);
    fake.setHidden(true);
    fake.setHidden(false);
    assert.deepEqual(seen, [true, false]);
    assert.deepEqual(messages, [{ type: "quelmar-page-hidden" }]);
    assert.equal(book.count("a handler failed"), 2);
  });
});

describe("reminders and the service worker", () => {
  test("bookings without IndexedDB are not stored, said once", async () => {
    const { phone, book } = phoneIn();
    assert.equal(await phone.storeReminders([{ id: 1, fireTimeMs: 5, title: "t", text: "x" }]), -1);
    assert.equal(await phone.storeReminders([]), -1);
    assert.equal(book.count("no IndexedDB"), 1);
  });

  test("registering the worker: null and a log line where there are no workers or the browser refuses", async () => {
    const none = phoneIn();
    assert.equal(await none.phone.registerServiceWorker(), null);
    assert.equal(none.book.count("no service workers"), 1);

    const refusing = phoneIn({ serviceWorker: { register: () => Promise.reject(Object.assign(new Error("bad script"), { name: "TypeError" })) } });
    assert.equal(await refusing.phone.registerServiceWorker(), null);
    assert.equal(refusing.book.count("not registered (TypeError: bad script)"), 1);

    const registered = [];
    const working = phoneIn({ serviceWorker: { register: (url) => (registered.push(url), Promise.resolve({ scope: "http://127.0.0.1/" })) } });
    assert.deepEqual(await working.phone.registerServiceWorker(), { scope: "http://127.0.0.1/" });
    assert.deepEqual(registered, ["http://127.0.0.1/sw.js"]);
  });
});
