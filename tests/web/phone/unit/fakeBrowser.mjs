// A stand-in for the browser's objects that the Phone module uses, with a hand-driven clock: tests set
// what each interface answers and read back what was asked of it.

// Storage like localStorage; `fail` makes every write throw as a full or private-mode storage does.
export class FakeStorage {
  constructor(entries = {}, { fail = false } = {}) {
    this.map = new Map(Object.entries(entries));
    this.fail = fail;
  }
  getItem(key) {
    return this.map.has(key) ? this.map.get(key) : null;
  }
  setItem(key, value) {
    if (this.fail) throw Object.assign(new Error("quota"), { name: "QuotaExceededError" });
    this.map.set(key, String(value));
  }
}

class Target {
  constructor() {
    this.listeners = {};
  }
  addEventListener(type, listener) {
    (this.listeners[type] ??= []).push(listener);
  }
  removeEventListener(type, listener) {
    this.listeners[type] = (this.listeners[type] ?? []).filter((l) => l !== listener);
  }
  dispatch(type, event = {}) {
    for (const listener of [...(this.listeners[type] ?? [])]) listener(event);
  }
}

function failure(name) {
  return Object.assign(new Error(name), { name });
}

// camera: "torch" | "no-torch" | "refuse" | "missing" | "busy" | null (no getUserMedia at all).
export function fakeBrowser({
  camera = "torch",
  vibrate = true,
  motionPermission = undefined, // a function's answer ("granted"/"denied"), or undefined where none is asked
  motion = true,
  notification = "default",
  notificationAnswer = "granted",
  wakeLock = "grant", // "grant" | "refuse" | null
  fullscreen = "grant", // "grant" | "refuse" | null
  storage = new FakeStorage(),
  serviceWorker = null,
} = {}) {
  const timers = [];
  const calls = { vibrate: [], cameraAsks: 0, constraints: [], trackStops: 0, motionAsks: 0, notificationAsks: 0, wakeLocks: [], fullscreen: [], messages: [] };
  const fake = { timers, calls, time: 0 };

  fake.advance = (ms) => {
    const end = fake.time + ms;
    for (;;) {
      timers.sort((a, b) => a.at - b.at || a.id - b.id);
      const next = timers[0];
      if (!next || next.at > end) break;
      timers.shift();
      fake.time = next.at;
      next.fn();
    }
    fake.time = end;
  };
  let nextTimer = 1;

  const track = {
    getCapabilities: () => (camera === "torch" ? { torch: true } : {}),
    applyConstraints: (c) => {
      if (fake.constraintsFail) return Promise.reject(failure("OverconstrainedError"));
      calls.constraints.push(c.advanced[0].torch);
      return Promise.resolve();
    },
    stop: () => calls.trackStops++,
  };
  const stream = { getVideoTracks: () => [track], getTracks: () => [track] };

  const document = new Target();
  document.visibilityState = "visible";
  document.documentElement = {
    requestFullscreen:
      fullscreen === null
        ? undefined
        : (options) => {
            calls.fullscreen.push(["request", options]);
            if (fullscreen === "refuse") return Promise.reject(failure("TypeError"));
            document.fullscreenElement = document.documentElement;
            return Promise.resolve();
          },
  };
  document.fullscreenElement = null;
  if (fullscreen !== null) {
    document.exitFullscreen = () => {
      calls.fullscreen.push(["exit"]);
      document.fullscreenElement = null;
      return Promise.resolve();
    };
  }
  fake.setHidden = (hidden) => {
    document.visibilityState = hidden ? "hidden" : "visible";
    document.dispatch("visibilitychange");
  };

  const navigator = {
    userActivation: { isActive: false },
    serviceWorker,
  };
  if (vibrate) {
    navigator.vibrate = (pattern) => {
      calls.vibrate.push(pattern);
      return typeof vibrate === "function" ? vibrate(pattern) : true;
    };
  }
  if (wakeLock !== null) {
    navigator.wakeLock = {
      request: (type) => {
        if (wakeLock === "refuse") return Promise.reject(failure("NotAllowedError"));
        const lock = {
          type,
          released: false,
          release: () => {
            lock.released = true;
            return Promise.resolve();
          },
        };
        calls.wakeLocks.push(lock);
        return Promise.resolve(lock);
      },
    };
  }
  const mediaDevices =
    camera === null
      ? undefined
      : {
          getUserMedia: () => {
            calls.cameraAsks++;
            if (camera === "refuse") return Promise.reject(failure("NotAllowedError"));
            if (camera === "missing") return Promise.reject(failure("NotFoundError"));
            if (camera === "busy") return Promise.reject(failure("NotReadableError"));
            return Promise.resolve(stream);
          },
        };
  navigator.mediaDevices = mediaDevices;

  let DeviceMotionEvent;
  if (motion) {
    DeviceMotionEvent = function DeviceMotionEvent() {};
    if (motionPermission !== undefined) {
      DeviceMotionEvent.requestPermission = () => {
        calls.motionAsks++;
        return Promise.resolve(motionPermission);
      };
    }
  }

  const Notification = {
    permission: notification,
    requestPermission: () => {
      calls.notificationAsks++;
      Notification.permission = notificationAnswer === "dismissed" ? "default" : notificationAnswer;
      return Promise.resolve(notificationAnswer === "dismissed" ? "default" : notificationAnswer);
    },
  };

  fake.window = new Target();
  // A finger on a touch screen: the page hears pointerdown (and calls userGesture), and the browser
  // counts the tap as one only when the finger lifts.
  fake.tap = (phone) => {
    navigator.userActivation.isActive = false;
    phone.userGesture();
    navigator.userActivation.isActive = true;
    fake.window.dispatch("pointerup");
    fake.window.dispatch("click");
    navigator.userActivation.isActive = false;
  };
  fake.document = document;
  fake.env = {
    window: fake.window,
    document,
    navigator,
    mediaDevices,
    userActivation: navigator.userActivation,
    storage,
    indexedDB: undefined,
    Notification,
    DeviceMotionEvent,
    screen: { orientation: { lock: () => Promise.resolve() } },
    setTimeout: (fn, ms) => {
      const id = nextTimer++;
      timers.push({ id, at: fake.time + Math.max(0, ms), fn });
      return id;
    },
    clearTimeout: (id) => {
      const at = timers.findIndex((t) => t.id === id);
      if (at >= 0) timers.splice(at, 1);
    },
    now: () => fake.time,
    serviceWorkerUrl: "http://127.0.0.1/sw.js",
  };
  return fake;
}

// Lets the promise chains started by a call run to their end.
export function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

// A Phone's log, gathered.
export function logBook() {
  const lines = [];
  const log = (level, text) => lines.push(`${level}: ${text}`);
  return { lines, log, count: (part) => lines.filter((line) => line.includes(part)).length };
}
