// Decides from accelerometer samples when the phone is being shaken, as a phone's own shake callback
// would: a few hard pushes back and forth in quick succession make one shake. Lifting the phone, putting
// it down (with the knock on the table) or walking with it do not.
//
// Samples are {t (ms), x, y, z (m/s²), includesGravity}. With gravity included (devicemotion's
// accelerationIncludingGravity) the detector keeps its own estimate of gravity from the calm samples and
// works on what is left; the axes' signs do not matter, so any browser's convention works.

export const GRAVITY = 9.81;

export const DEFAULTS = Object.freeze({
  // Acceleration beyond gravity that counts as a hard push (m/s²). A hand shake reaches 20 to 40, a
  // brisk lift or put-down stays under 10 away from the knock.
  thresholdMs2: 13,
  // Direction changes between hard pushes needed for a shake, and the time they must fall in.
  reversals: 3,
  windowMs: 600,
  // After a shake, the time before the next one can start: a shake gesture is one event.
  cooldownMs: 750,
  // Samples whose magnitude is this close to gravity are calm and refine the gravity estimate; the
  // estimate follows them with this time constant, quick enough for a phone turned in the hand.
  calmBandMs2: 2.5,
  gravityTimeConstantMs: 200,
});

export class ShakeDetector {
  constructor(options = {}) {
    this.options = { ...DEFAULTS, ...options };
    this.reset();
  }

  reset() {
    this._gravity = null;
    this._lastT = null;
    this._lastPush = null; // {t, x, y, z} of the latest hard push
    this._reversalTimes = [];
    this._coolUntil = -Infinity;
  }

  // Feeds one sample; true when it completes a shake.
  push(sample) {
    if (sample === null || typeof sample !== "object") return false;
    const { t, x, y, z } = sample;
    if (![t, x, y, z].every((v) => typeof v === "number" && Number.isFinite(v))) return false;
    if (this._lastT !== null && t < this._lastT) return false;
    const dt = this._lastT === null ? 0 : t - this._lastT;
    this._lastT = t;

    const linear = sample.includesGravity === false ? { x, y, z } : this._withoutGravity(x, y, z, dt);
    const o = this.options;
    const strength = Math.hypot(linear.x, linear.y, linear.z);
    if (t < this._coolUntil || strength < o.thresholdMs2) return false;

    const last = this._lastPush;
    this._lastPush = { t, ...linear };
    if (last === null) return false;
    if (last.x * linear.x + last.y * linear.y + last.z * linear.z >= 0) return false;

    const times = this._reversalTimes.filter((at) => t - at <= o.windowMs);
    times.push(t);
    this._reversalTimes = times;
    if (times.length < o.reversals) return false;

    this._reversalTimes = [];
    this._lastPush = null;
    this._coolUntil = t + o.cooldownMs;
    return true;
  }

  _withoutGravity(x, y, z, dt) {
    const o = this.options;
    const magnitude = Math.hypot(x, y, z);
    if (Math.abs(magnitude - GRAVITY) < o.calmBandMs2) {
      if (this._gravity === null) {
        this._gravity = { x, y, z };
      } else {
        const k = dt / (o.gravityTimeConstantMs + dt);
        const g = this._gravity;
        g.x += k * (x - g.x);
        g.y += k * (y - g.y);
        g.z += k * (z - g.z);
      }
    }
    if (this._gravity !== null) {
      const g = this._gravity;
      return { x: x - g.x, y: y - g.y, z: z - g.z };
    }
    // No calm sample yet: take gravity as lying along whatever is measured.
    if (magnitude === 0) return { x: 0, y: 0, z: 0 };
    const keep = 1 - GRAVITY / magnitude;
    return { x: x * keep, y: y * keep, z: z * keep };
  }
}
