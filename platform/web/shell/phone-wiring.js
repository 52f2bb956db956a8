// Joins the phone layer (phone/phone.js) to the running app: makes the Phone (a fresh start forgets its
// stored answers and bookings, as a fresh install would), and once a frame passes on what changed in the
// app that the phone cares about: a game view up or gone (wake lock, camera made ready), the gun view's
// full-screen layout (the Fullscreen API) and the reminders the first launch booked (kept for the service
// worker; the notification permission is then asked at a later tap).

const PERMISSIONS_KEY = "quelmar.phone.permissions";
const REMINDER_DB = "quelmar-phone";

// A fresh install has no answers and no bookings. Resolves once both are gone (or cannot be).
function forgetPhoneStorage(log) {
  try {
    localStorage.removeItem(PERMISSIONS_KEY);
  } catch (error) {
    /* no storage: nothing was kept */
  }
  if (!window.indexedDB) return Promise.resolve();
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.deleteDatabase(REMINDER_DB);
    } catch (error) {
      resolve();
      return;
    }
    request.onsuccess = () => resolve();
    request.onerror = () => {
      log("warning", "[Web] the phone layer's bookings could not be cleared for a fresh start");
      resolve();
    };
    // The service worker may hold the database open; it is deleted once it lets go.
    request.onblocked = () => resolve();
  });
}

// The Phone for the page; `fresh` forgets what the phone layer kept.
export async function createPhone({ fresh, log }) {
  if (fresh) await forgetPhoneStorage(log);
  const { Phone } = await import("./phone/phone.js");
  return new Phone({ log });
}

// "YYYY-MM-DDTHH:MM:SS" of the local calendar as milliseconds since 1970 (UTC), through the browser's
// own calendar, so a booking at 21:00 rings at 21:00 whatever the zone and its summer time.
export function localTimeToMs(text) {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})$/.exec(text ?? "");
  if (!match) return NaN;
  const [year, month, day, hour, minute, second] = match.slice(1).map(Number);
  const date = new Date(2000, 0, 1);
  date.setFullYear(year, month - 1, day);
  date.setHours(hour, minute, second, 0);
  return date.getTime();
}

export function bookingsForPhone(reminders) {
  return reminders.map((r) => ({ id: r.id, channel: r.channel, fireTimeMs: localTimeToMs(r.fireTime), title: r.title, text: r.text }));
}

// Returns the function the page calls once a frame, after the frame's device requests.
export function wirePhone({ phone, Module, log }) {
  let fullscreen = false;
  // For tests and anyone watching: what each phone feature is doing.
  if (window.quelmar) {
    window.quelmar.phoneStatus = () => (phone.status ? phone.status() : {});
    // The program's memory in bytes (its wasm memory), for the tab's memory figure.
    window.quelmar.wasmMemoryBytes = () => Module.HEAPU8.buffer.byteLength;
    window.quelmar.heapInUseBytes = () => Module._quelmar_heap_in_use();
  }
  return function passPhoneState() {
    const text = Module.UTF8ToString(Module._quelmar_phone_state());
    if (!text) return;
    const changes = JSON.parse(text);
    if ("gameView" in changes) phone.gameViewShown(changes.gameView);
    if ("fullscreen" in changes && changes.fullscreen !== fullscreen) {
      fullscreen = changes.fullscreen;
      // The app lays itself out full screen either way; the browser's full screen is on top of that.
      Promise.resolve(phone.fullscreen(fullscreen)).catch(() => {});
    }
    if (changes.reminders) {
      Promise.resolve(phone.storeReminders(bookingsForPhone(changes.reminders)))
        .then((stored) => {
          if (stored >= 0) log("info", `[Web] ${stored} reminder(s) kept for the service worker`);
        })
        .catch((error) => log("warning", "[Web] the reminders were not kept: " + (error?.message ?? error)));
    }
  };
}
