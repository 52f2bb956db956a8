// The reminders the app booked, kept in IndexedDB where the service worker finds them when it next runs.
// The worker (sw.js) opens the same database with the same names and version; it records there which
// bookings it has shown, so each is shown at most once. Bookings are replaced in one transaction: a
// refused write (quota, private mode) leaves the earlier ones as they were.

export const DB_NAME = "quelmar-phone";
export const DB_VERSION = 1;
export const BOOKINGS = "bookings";
export const SHOWN = "shown";

// A booking's key: a rebooked id at another time is another booking.
export function bookingKey(booking) {
  return `${booking.channel}|${booking.id}|${booking.fireTimeMs}`;
}

// The well-formed bookings as records, and how many were not.
export function normaliseBookings(bookings) {
  const records = [];
  let rejected = 0;
  for (const b of Array.isArray(bookings) ? bookings : []) {
    const ok =
      b !== null &&
      typeof b === "object" &&
      (typeof b.id === "number" || typeof b.id === "string") &&
      typeof b.fireTimeMs === "number" &&
      Number.isFinite(b.fireTimeMs) &&
      typeof b.title === "string" &&
      b.title.length > 0 &&
      (b.text === undefined || typeof b.text === "string") &&
      (b.channel === undefined || typeof b.channel === "string");
    if (!ok) {
      rejected++;
      continue;
    }
    const record = { id: b.id, channel: b.channel ?? "", fireTimeMs: b.fireTimeMs, title: b.title, text: b.text ?? "" };
    records.push({ key: bookingKey(record), ...record });
  }
  return { records, rejected };
}

export function openReminderDb(indexedDB) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(BOOKINGS)) db.createObjectStore(BOOKINGS, { keyPath: "key" });
      if (!db.objectStoreNames.contains(SHOWN)) db.createObjectStore(SHOWN, { keyPath: "key" });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("reminder database blocked by another tab"));
  });
}

// Replaces the stored bookings with `records`; resolves when the transaction has committed.
export async function writeBookings(indexedDB, records) {
  const db = await openReminderDb(indexedDB);
  try {
    await new Promise((resolve, reject) => {
      const tx = db.transaction(BOOKINGS, "readwrite");
      let refused = null;
      // A failing request aborts the whole transaction; the abort is where the outcome is known.
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(refused ?? tx.error ?? new Error("transaction aborted"));
      const store = tx.objectStore(BOOKINGS);
      try {
        store.clear();
        for (const record of records) store.put(record);
      } catch (error) {
        // A put refused on the spot would otherwise let the clear commit on its own.
        refused = error;
        tx.abort();
      }
    });
  } finally {
    db.close();
  }
}
