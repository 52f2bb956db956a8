// The phone's torch through the browser: a back-camera track with the `torch` capability, switched on for
// each pulse and off again when it ends. The camera is asked for once, at the first pulse (inside the tap
// that caused it, or at the next tap); a refusal, or a camera without a torch, is remembered for the
// install and the caller's on-screen flash stands in from then on. The stream is stopped whenever the
// page is hidden or no game view is up, so the camera is never held in the background.

// Torch LEDs take tens of milliseconds to light; a shorter pulse may never be seen.
export const MIN_PULSE_MS = 80;

const REMEMBERED_OFF = new Set(["refused", "no-torch", "unavailable"]);

export class Torch {
  // env: {mediaDevices, userActivation, setTimeout, clearTimeout, now}; memory: PermissionMemory.
  constructor({ env, memory, log }) {
    this._env = env;
    this._memory = memory;
    this._log = log;
    this._state = "idle"; // idle | opening | ready | off
    this._offReason = null;
    this._pending = false; // a pulse wanted the camera and no tap has asked yet
    this._stream = null;
    this._track = null;
    this._onUntil = 0;
    this._applied = false;
    this._applying = false;
    this._timer = null;
    this._loggedOff = false;
    this._opening = 0; // counts openings, so a stream that arrives after a stop is let go

    const answer = memory.get("camera");
    if (REMEMBERED_OFF.has(answer)) this._turnOff(`torch: camera ${answer === "refused" ? "refused" : "without torch"} earlier`);
    else if (typeof env.mediaDevices?.getUserMedia !== "function") this._turnOff("torch: no camera access in this browser");
  }

  get state() {
    return this._state;
  }

  // Switches the torch on for `seconds`; false when the on-screen flash must stand in for this pulse.
  pulse(seconds) {
    if (this._state === "off") {
      if (!this._loggedOff) {
        this._loggedOff = true;
        this._log("info", `${this._offReason}; the on-screen flash stands in`);
      }
      return false;
    }
    const ms = Math.max(MIN_PULSE_MS, Number.isFinite(seconds) ? seconds * 1000 : 0);
    this._onUntil = Math.max(this._onUntil, this._env.now() + ms);
    if (this._state === "ready") {
      this._sync();
      return true;
    }
    if (this._state === "opening") return this._memory.get("camera") === "granted";
    // Idle: a camera allowed before opens without a prompt; otherwise ask now if this pulse came from a
    // tap, else at the next tap.
    if (this._memory.get("camera") === "granted" || this._env.userActivation?.isActive) {
      this._open();
      return this._memory.get("camera") === "granted";
    }
    this._pending = true;
    return false;
  }

  // From a tap: asks for the camera if a pulse is waiting for it.
  userGesture() {
    if (!this._pending || this._state !== "idle") return false;
    this._pending = false;
    this._open();
    return true;
  }

  // Opens the camera ahead of the first pulse, where it was allowed before (a game view coming up).
  prepare() {
    if (this._state === "idle" && this._memory.get("camera") === "granted") this._open();
  }

  // Lets the camera go (the page hidden, the game view gone); the next pulse opens it again.
  stop() {
    this._opening++;
    this._env.clearTimeout(this._timer);
    this._timer = null;
    this._onUntil = 0;
    this._applied = false;
    for (const track of this._stream?.getTracks?.() ?? []) track.stop();
    this._stream = null;
    this._track = null;
    if (this._state === "ready" || this._state === "opening") this._state = "idle";
  }

  _open() {
    this._state = "opening";
    const opening = ++this._opening;
    const constraints = { video: { facingMode: "environment" }, audio: false };
    let request;
    try {
      request = Promise.resolve(this._env.mediaDevices.getUserMedia(constraints));
    } catch (error) {
      request = Promise.reject(error);
    }
    request.then(
      (stream) => this._opened(stream, opening),
      (error) => this._failed(error, opening),
    );
  }

  _opened(stream, opening) {
    if (opening !== this._opening) {
      for (const track of stream?.getTracks?.() ?? []) track.stop();
      return;
    }
    const track = stream?.getVideoTracks?.()[0];
    const capabilities = typeof track?.getCapabilities === "function" ? track.getCapabilities() : {};
    if (!track || !capabilities?.torch) {
      for (const t of stream?.getTracks?.() ?? []) t.stop();
      this._memory.set("camera", "no-torch");
      this._turnOff("torch: this camera has no torch");
      this._log("info", "torch: this camera has no torch; the on-screen flash stands in");
      this._loggedOff = true;
      return;
    }
    const first = this._memory.get("camera") !== "granted";
    this._memory.set("camera", "granted");
    if (first) this._log("info", "torch: camera allowed; pulses light the torch");
    this._stream = stream;
    this._track = track;
    this._state = "ready";
    this._sync();
  }

  _failed(error, opening) {
    if (opening !== this._opening) return;
    const name = error?.name ?? String(error);
    if (name === "NotAllowedError" || name === "SecurityError") {
      this._memory.set("camera", "refused");
      this._turnOff("torch: camera refused");
    } else if (name === "NotFoundError" || name === "OverconstrainedError") {
      this._memory.set("camera", "unavailable");
      this._turnOff("torch: no back camera");
    } else {
      // Busy or failing hardware: off for this visit only.
      this._turnOff(`torch: camera failed (${name})`);
    }
    this._loggedOff = true;
    this._log("info", `${this._offReason}; the on-screen flash stands in`);
  }

  _turnOff(reason) {
    this._state = "off";
    this._offReason = reason;
    this._pending = false;
  }

  // Brings the torch to what the pulses ask for now, one constraint change at a time.
  _sync() {
    if (this._state !== "ready") return;
    const now = this._env.now();
    const wanted = now < this._onUntil;
    this._env.clearTimeout(this._timer);
    this._timer = wanted ? this._env.setTimeout(() => this._sync(), this._onUntil - now) : null;
    if (this._applying || wanted === this._applied) return;
    this._applying = true;
    const track = this._track;
    let change;
    try {
      change = Promise.resolve(track.applyConstraints({ advanced: [{ torch: wanted }] }));
    } catch (error) {
      change = Promise.reject(error);
    }
    change.then(
      () => {
        this._applying = false;
        if (track !== this._track) return;
        this._applied = wanted;
        this._sync();
      },
      (error) => {
        this._applying = false;
        if (track !== this._track) return;
        this.stop();
        this._turnOff(`torch: the camera would not switch its torch (${error?.name ?? error})`);
        this._loggedOff = true;
        this._log("warning", `${this._offReason}; the on-screen flash stands in`);
      },
    );
  }
}
