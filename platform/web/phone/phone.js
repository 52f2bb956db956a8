// The phone's own features for the page, through the browser's interfaces: vibration, the torch, shakes
// from the motion sensor, a screen wake lock, full screen, the page going to the background and back,
// the reminders for the service worker, and the worker itself. Each feature is detected; where one is
// missing or refused the method says so (false) and the caller uses its stand-in (the window's screen
// shake, the on-screen flash, the S key), with one log line. Permissions are asked only inside a tap
// (userGesture), never on load, and a refusal is kept for the install.

import { PermissionMemory } from "./permissionMemory.js";
import { normaliseBookings, writeBookings } from "./reminderStore.js";
import { ShakeDetector } from "./shakeDetector.js";
import { Torch } from "./torch.js";
import { vibrationPattern } from "./vibrationPattern.js";

// The worker's tag for the browser's periodic wake-ups (where it offers them).
export const REMINDER_SYNC_TAG = "quelmar-reminders";
const REMINDER_SYNC_INTERVAL_MS = 12 * 60 * 60 * 1000;

function localStorageOrNull() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

// The browser's objects, gathered so tests can hand in their own.
export function browserEnvironment() {
  const nav = globalThis.navigator;
  return {
    window: globalThis.window,
    document: globalThis.document,
    navigator: nav,
    mediaDevices: nav?.mediaDevices,
    userActivation: nav?.userActivation,
    storage: localStorageOrNull(),
    indexedDB: globalThis.indexedDB,
    Notification: globalThis.Notification,
    DeviceMotionEvent: globalThis.DeviceMotionEvent,
    screen: globalThis.screen,
    setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
    clearTimeout: (id) => globalThis.clearTimeout(id),
    now: () => globalThis.performance.now(),
    serviceWorkerUrl: new URL("../sw.js", import.meta.url).href,
  };
}

export class Phone {
  // log(level, text) with level "info", "warning" or "error"; `env` replaces the browser's objects.
  constructor({ log, env } = {}) {
    this._log = typeof log === "function" ? log : () => {};
    this._env = env ?? browserEnvironment();
    this._memory = new PermissionMemory(this._env.storage, this._log);
    this._torch = new Torch({ env: this._env, memory: this._memory, log: this._log });
    this._detector = new ShakeDetector();
    this._shakeCallbacks = [];
    this._visibilityCallbacks = [];
    this._motion = "idle"; // idle | waiting (for a tap) | asking | listening | off
    this._notifications = "idle"; // idle | asking | done
    this._gameView = false;
    this._gestureArmed = false; // waiting for the end of a tap to ask
    this._wakeLock = null;
    this._wakeLockAsking = false;
    this._logged = new Set();
    this._hidden = this._env.document?.visibilityState === "hidden";
    this._env.document?.addEventListener?.("visibilitychange", () => this._visibilityChanged());
  }

  // ---- vibration

  // One frame's haptic requests as one vibration; false when the browser has none (or blocks it).
  vibrate(requests) {
    const nav = this._env.navigator;
    if (typeof nav?.vibrate !== "function") {
      this._once("vibrate", "info", "vibration: not offered by this browser; the screen shake stands in");
      return false;
    }
    const pattern = vibrationPattern(requests);
    if (pattern.length === 0) return true;
    let accepted = false;
    try {
      accepted = nav.vibrate(pattern) !== false;
    } catch (error) {
      this._once("vibrate-error", "warning", `vibration: refused (${error?.name ?? error})`);
    }
    if (!accepted) this._once("vibrate-blocked", "info", "vibration: blocked until the page is tapped; the screen shake stands in");
    return accepted;
  }

  // Ends a running vibration (a held trigger let go).
  stopVibration() {
    const nav = this._env.navigator;
    if (typeof nav?.vibrate !== "function") return false;
    try {
      nav.vibrate(0);
    } catch {
      return false;
    }
    return true;
  }

  // ---- torch

  torchPulse(seconds) {
    return this._torch.pulse(seconds);
  }

  // ---- shake

  onShake(callback) {
    if (typeof callback !== "function") return;
    this._shakeCallbacks.push(callback);
    if (this._motion !== "idle") return;
    const Motion = this._env.DeviceMotionEvent;
    if (typeof Motion !== "function" || typeof this._env.window?.addEventListener !== "function") {
      this._motion = "off";
      this._log("info", "shake: no motion sensor in this browser; the S key shakes");
      return;
    }
    if (typeof Motion.requestPermission === "function") {
      if (this._memory.get("motion") === "refused") {
        this._motion = "off";
        this._log("info", "shake: motion refused earlier; the S key shakes");
      } else {
        this._motion = "waiting";
      }
      return;
    }
    this._listenToMotion();
  }

  _listenToMotion() {
    this._motion = "listening";
    this._env.window.addEventListener("devicemotion", (event) => this._motionEvent(event));
  }

  _motionEvent(event) {
    const withGravity = event.accelerationIncludingGravity;
    const linear = event.acceleration;
    const source = withGravity && withGravity.x !== null ? withGravity : linear;
    if (!source || source.x === null || source.x === undefined) return;
    const sample = { t: event.timeStamp, x: source.x, y: source.y, z: source.z, includesGravity: source === withGravity };
    if (!this._detector.push(sample)) return;
    for (const callback of this._shakeCallbacks) {
      try {
        callback();
      } catch (error) {
        this._log("error", `shake: a shake handler failed: ${error?.message ?? error}`);
      }
    }
  }

  _askMotion() {
    this._motion = "asking";
    let answer;
    try {
      answer = Promise.resolve(this._env.DeviceMotionEvent.requestPermission());
    } catch (error) {
      answer = Promise.reject(error);
    }
    answer.then(
      (state) => {
        if (state === "granted") {
          this._log("info", "shake: motion allowed");
          this._listenToMotion();
        } else {
          this._memory.set("motion", "refused");
          this._motion = "off";
          this._log("info", "shake: motion refused; the S key shakes");
        }
      },
      (error) => {
        // Not answered (asked outside a tap, say): ask again at the next tap.
        this._motion = "waiting";
        this._once("motion-error", "warning", `shake: motion permission not asked (${error?.name ?? error})`);
      },
    );
  }

  // ---- permissions, inside a tap

  // From every pointerdown and keydown: asks the next permission that is waiting, one a tap, since
  // browsers show one prompt at a time. A finger on a touch screen counts as a tap for the browser only
  // when it lifts (pointerup, touchend), and some prompts need that, so the ask waits for it then.
  userGesture() {
    if (this._gestureArmed) return;
    const win = this._env.window;
    if (this._env.userActivation?.isActive || typeof win?.addEventListener !== "function") {
      this._askNextPermission();
      return;
    }
    this._gestureArmed = true;
    const types = ["pointerup", "touchend", "click", "keyup"];
    const lifted = () => {
      for (const type of types) win.removeEventListener?.(type, lifted, true);
      this._gestureArmed = false;
      this._askNextPermission();
    };
    for (const type of types) win.addEventListener(type, lifted, true);
  }

  _askNextPermission() {
    if (this._motion === "waiting") {
      this._askMotion();
      return;
    }
    if (this._torch.userGesture()) return;
    if (this._notificationsWanted()) this._askNotifications();
  }

  _notificationsWanted() {
    const N = this._env.Notification;
    return (
      this._notifications === "idle" &&
      this._memory.get("reminders") === "booked" &&
      this._memory.get("notifications") !== "refused" &&
      typeof N?.requestPermission === "function" &&
      N.permission === "default"
    );
  }

  _askNotifications() {
    this._notifications = "asking";
    let answer;
    try {
      answer = Promise.resolve(this._env.Notification.requestPermission());
    } catch (error) {
      answer = Promise.reject(error);
    }
    answer.then(
      (state) => {
        this._notifications = "done";
        if (state === "granted") {
          this._log("info", "reminders: notifications allowed");
          this._askPeriodicWakeUps();
        } else {
          this._memory.set("notifications", "refused");
          this._log("info", "reminders: notifications refused; no reminder will be shown");
        }
      },
      (error) => {
        this._notifications = "idle";
        this._once("notify-error", "warning", `reminders: permission not asked (${error?.name ?? error})`);
      },
    );
  }

  // ---- wake lock and full screen

  gameViewShown(shown) {
    this._gameView = Boolean(shown);
    if (this._gameView) {
      this._acquireWakeLock();
      this._torch.prepare();
    } else {
      this._releaseWakeLock();
      this._torch.stop();
    }
  }

  _acquireWakeLock() {
    const wakeLock = this._env.navigator?.wakeLock;
    if (typeof wakeLock?.request !== "function") {
      this._once("wakelock", "info", "wake lock: not offered by this browser; the screen may dim in play");
      return;
    }
    if (this._hidden || this._wakeLockAsking || (this._wakeLock && !this._wakeLock.released)) return;
    this._wakeLockAsking = true;
    Promise.resolve()
      .then(() => wakeLock.request("screen"))
      .then(
        (lock) => {
          this._wakeLockAsking = false;
          if (!this._gameView || this._hidden) {
            lock.release?.().catch?.(() => {});
            return;
          }
          this._wakeLock = lock;
        },
        (error) => {
          this._wakeLockAsking = false;
          this._once("wakelock-refused", "info", `wake lock: refused (${error?.name ?? error}); the screen may dim in play`);
        },
      );
  }

  _releaseWakeLock() {
    const lock = this._wakeLock;
    this._wakeLock = null;
    if (lock && !lock.released) Promise.resolve(lock.release?.()).catch(() => {});
  }

  // Full screen through the Fullscreen API; false where there is none or it was refused (the caller
  // keeps its own full-screen layout either way).
  async fullscreen(on) {
    const doc = this._env.document;
    const element = doc?.documentElement;
    const request = element?.requestFullscreen ?? element?.webkitRequestFullscreen;
    const exit = doc?.exitFullscreen ?? doc?.webkitExitFullscreen;
    if (typeof request !== "function" || typeof exit !== "function") {
      this._once("fullscreen", "info", "full screen: not offered by this browser");
      return false;
    }
    const current = doc.fullscreenElement ?? doc.webkitFullscreenElement ?? null;
    try {
      if (on) {
        if (!current) await request.call(element, { navigationUI: "hide" });
        // Phones may turn a full-screen page; the app is portrait only. Not every browser can lock.
        Promise.resolve(this._env.screen?.orientation?.lock?.("portrait")).catch(() => {});
      } else if (current) {
        await exit.call(doc);
      }
      return true;
    } catch (error) {
      this._log("info", `full screen: refused (${error?.name ?? error})`);
      return false;
    }
  }

  // ---- background and foreground

  onVisibility(callback) {
    if (typeof callback === "function") this._visibilityCallbacks.push(callback);
  }

  _visibilityChanged() {
    const hidden = this._env.document?.visibilityState === "hidden";
    if (hidden === this._hidden) return;
    this._hidden = hidden;
    this._detector.reset();
    if (hidden) {
      this._torch.stop();
      this._wakeLock = null; // the browser lets it go with the page
      // With no window of the app in view, the worker may show a reminder that has come due.
      this._env.navigator?.serviceWorker?.controller?.postMessage?.({ type: "quelmar-page-hidden" });
    } else if (this._gameView) {
      this._acquireWakeLock();
      this._torch.prepare();
    }
    for (const callback of this._visibilityCallbacks) {
      try {
        callback(hidden);
      } catch (error) {
        this._log("error", `visibility: a handler failed: ${error?.message ?? error}`);
      }
    }
  }

  // ---- reminders and the service worker

  // Keeps the app's bookings ([{id, channel, fireTimeMs, title, text}]) for the worker; resolves to the
  // number stored, or -1 when the browser refused the write (the earlier bookings stay).
  async storeReminders(bookings) {
    const { records, rejected } = normaliseBookings(bookings);
    if (rejected > 0) this._log("warning", `reminders: ${rejected} malformed booking(s) left out`);
    if (!this._env.indexedDB) {
      this._once("idb", "info", "reminders: no IndexedDB in this browser; no reminder will be shown");
      return -1;
    }
    try {
      await writeBookings(this._env.indexedDB, records);
    } catch (error) {
      this._log("warning", `reminders: bookings not stored (${error?.name ?? error}); the earlier ones stay`);
      return -1;
    }
    if (records.length > 0) this._memory.set("reminders", "booked");
    return records.length;
  }

  // Registers sw.js (at the site's root, beside index.html) for offline play and reminders; resolves to
  // the registration, or null where the browser has no service workers or refused it.
  async registerServiceWorker(url = this._env.serviceWorkerUrl) {
    const container = this._env.navigator?.serviceWorker;
    if (typeof container?.register !== "function") {
      this._log("info", "offline: no service workers in this browser (or not a secure page); the page needs the network");
      return null;
    }
    try {
      const registration = await container.register(url);
      this._registration = registration;
      this._log("info", `offline: service worker registered for ${registration.scope}`);
      if (this._env.Notification?.permission === "granted") this._askPeriodicWakeUps();
      return registration;
    } catch (error) {
      this._log("warning", `offline: service worker not registered (${error?.name ?? error}: ${error?.message ?? ""})`);
      return null;
    }
  }

  // Where the browser offers periodic wake-ups (an installed app, mostly), the worker uses them to show
  // reminders without the app being opened.
  _askPeriodicWakeUps() {
    const container = this._env.navigator?.serviceWorker;
    if (!container?.ready) return;
    Promise.resolve(container.ready)
      .then((registration) => registration.periodicSync?.register(REMINDER_SYNC_TAG, { minInterval: REMINDER_SYNC_INTERVAL_MS }))
      .catch((error) => this._once("periodic", "info", `reminders: no periodic wake-ups (${error?.name ?? error}); the worker shows reminders when it next runs`));
  }

  // ---- state, for traces and tests

  status() {
    return {
      vibration: typeof this._env.navigator?.vibrate === "function",
      torch: this._torch.state,
      motion: this._motion,
      wakeLock: Boolean(this._wakeLock && !this._wakeLock.released),
      notifications: this._env.Notification?.permission ?? "unavailable",
      hidden: this._hidden,
    };
  }

  _once(key, level, text) {
    if (this._logged.has(key)) return;
    this._logged.add(key);
    this._log(level, text);
  }
}
