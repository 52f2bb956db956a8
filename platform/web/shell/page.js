// The page around the app: sizes the canvas to the viewport in device pixels (the screen the app sees),
// loads the program and its asset groups, keeps the data folder in IndexedDB, steps the app on animation
// frames, copies the rectangles it repainted onto the canvas, sends its sound to an audio worklet, hands
// touches, keys and the back button to it, and passes what it asks of the device to the phone features.
//
// Query: ?script=FILE plays a script at real speed, &fresh=1 starts with empty storage,
// &remote-config=FILE overrides the remote configuration. window.quelmar reports on the run.

import { createPhone, wirePhone } from "./phone-wiring.js";

const params = new URLSearchParams(location.search);
const TRACE_PATH = "/run/trace.jsonl";
const DATA_DIR = "/data";
const RATE = 44100;
const BLOCK_FRAMES = 512;
const RUNNING = -1;

let Module = null;
let started = false;
let status = RUNNING;
const pageLines = []; // trace lines the page writes itself (before the app runs, or about its end)
let resolveDone;

const quelmar = {
  done: new Promise((resolve) => (resolveDone = resolve)),
  firstFrameMs: null,
  // The trace so far: JSON lines in the form of the program's --trace.
  trace() {
    let text = "";
    if (Module && started) {
      Module._quelmar_flush_trace();
      try {
        text = Module.FS.readFile(TRACE_PATH, { encoding: "utf8" });
      } catch (error) {
        text = "";
      }
    }
    return pageLines.slice(0, startLines).join("") + text + pageLines.slice(startLines).join("");
  },
  // A file the run wrote (a script's screenshot, say), base64; null when there is none.
  file(name) {
    if (!Module) return null;
    try {
      const bytes = Module.FS.readFile(name.startsWith("/") ? name : "/" + name);
      let binary = "";
      for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(binary);
    } catch (error) {
      return null;
    }
  },
  // The largest sample level the mixer has produced so far, 0..1.
  audioPeak() {
    return Module && started ? Module._quelmar_audio_peak() : 0;
  },
  status() {
    return status;
  },
  // For tests: the screen rectangle of the object a script PATH names ({x, y, width, height} in the
  // canvas's pixels, from the top left), or null.
  rect(objectPath) {
    if (!Module || !started) return null;
    const pointer = Module.ccall("quelmar_object_rect", "number", ["string"], [objectPath]);
    if (!pointer) return null;
    const at = pointer >> 2;
    const [x, y, width, height] = Module.HEAPF32.subarray(at, at + 4);
    return { x, y, width, height };
  },
  // For benchmarks: main-thread time spent on the app's frames since the last call (ms in all, the
  // longest, and how many animation frames), and starts counting again.
  frameStats() {
    const stats = { ...frameStats };
    Object.assign(frameStats, { frames: 0, totalMs: 0, maxMs: 0 });
    return stats;
  },
  // For tests: whether the view or popup of that name is fully visible.
  visible(name) {
    return Boolean(Module && started && Module.ccall("quelmar_visible", "number", ["string"], [name]));
  },
};
window.quelmar = quelmar;
let startLines = 0; // page lines written before the app's trace began
const frameStats = { frames: 0, totalMs: 0, maxMs: 0 };
let gameViewShown = false;

function now() {
  return performance.now();
}

// A log line: into the app's log (and so its trace) once it runs, else into the page's own lines.
function log(level, text) {
  const levels = { info: 0, warning: 1, error: 2 };
  if (Module && started && status === RUNNING) {
    Module.ccall("quelmar_log", null, ["number", "string"], [levels[level] ?? 0, text]);
  } else {
    pageLines.push(JSON.stringify({ time: 0, type: "log", level, text }) + "\n");
    if (!started) startLines = pageLines.length;
  }
  (level === "error" ? console.error : level === "warning" ? console.warn : console.log)("quelmar: " + text);
}

// --- The screen ------------------------------------------------------------------------------------------

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });

function screenSize() {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  return { width, height };
}

let imageData = null;
let imageBuffer = null;
let imagePointer = 0;

function paint() {
  const width = Module._quelmar_frame_width();
  const height = Module._quelmar_frame_height();
  const pointer = Module._quelmar_frame_pixels();
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    imageData = null;
  }
  // The view goes stale when the program's memory grows or the frame moves.
  if (!imageData || imageBuffer !== Module.HEAPU8.buffer || imagePointer !== pointer) {
    imageData = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4), width, height);
    imageBuffer = Module.HEAPU8.buffer;
    imagePointer = pointer;
  }
  const damage = Module._quelmar_damage() >> 2;
  const count = Module.HEAP32[damage];
  for (let i = 0; i < count; i++) {
    const at = damage + 1 + i * 4;
    const [x, y, w, h] = [Module.HEAP32[at], Module.HEAP32[at + 1], Module.HEAP32[at + 2], Module.HEAP32[at + 3]];
    context.putImageData(imageData, 0, 0, x, y, w, h);
  }
  if (quelmar.firstFrameMs === null && count > 0) {
    quelmar.firstFrameMs = now();
    onFirstFrame();
  }
}

// The window's stand-in for vibration where the browser has none: the picture shakes.
let shakeUntil = 0;
function shakePicture(ms) {
  shakeUntil = Math.max(shakeUntil, now() + ms);
}
function moveForShake() {
  const t = now();
  if (t < shakeUntil) {
    const dx = Math.sin(t * 0.09) * 4;
    const dy = Math.cos(t * 0.07) * 2;
    canvas.style.transform = `translate(${dx.toFixed(1)}px, ${dy.toFixed(1)}px)`;
  } else if (canvas.style.transform) {
    canvas.style.transform = "";
  }
}

// --- Sound -----------------------------------------------------------------------------------------------

let audio = null; // the AudioContext
let sendBlock = null; // posts one block of interleaved samples to the output
let sendControl = null; // posts a message to the worklet ({clear}: see startSoundAtOnce)
const fallbackQueue = []; // the ScriptProcessor's blocks, where there is no worklet

async function openAudio() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) {
    log("warning", "[Web] this browser has no Web Audio; the app runs silent");
    return;
  }
  try {
    audio = new Context({ sampleRate: RATE, latencyHint: "interactive" });
  } catch (error) {
    audio = new Context();
  }
  if (audio.audioWorklet) {
    try {
      await audio.audioWorklet.addModule("audio-worklet.js");
      const node = new AudioWorkletNode(audio, "quelmar-output", { outputChannelCount: [2] });
      node.connect(audio.destination);
      sendBlock = (block) => node.port.postMessage(block, [block.buffer]);
      sendControl = (message) => node.port.postMessage(message);
      node.port.onmessage = (event) => {
        if (event.data?.consumed === undefined) return;
        const pace = outputPace;
        // A report sent before the worklet took a clear counts less than the page already knows of.
        if (event.data.consumed >= pace.consumed) {
          pace.consumed = event.data.consumed;
          pace.consumedAtFrame = event.data.frame ?? outputFrame();
        }
        if (event.data.underruns > pace.underruns) {
          pace.underruns = event.data.underruns;
          // Ran dry while paced (a busy main thread): keep more queued for a while. Running dry before
          // the app runs (the page still loading) says nothing about the frames to come.
          if (pace.on) pace.cushion = Math.min(MAX_CUSHION_FRAMES, pace.cushion + CUSHION_STEP_FRAMES);
          pace.steadySince = pace.consumed;
        } else if (pace.cushion > START_CUSHION_FRAMES && pace.consumed - pace.steadySince > CUSHION_SETTLE_FRAMES) {
          // A second without running dry: the cushion comes back halfway to where it started.
          const excess = Math.floor((pace.cushion - START_CUSHION_FRAMES) / 2 / 128) * 128;
          pace.cushion = START_CUSHION_FRAMES + excess;
          pace.steadySince = pace.consumed;
        }
        topUpSound();
      };
      outputPace = { consumed: 0, consumedAtFrame: 0, sent: 0, loudUntil: 0, underruns: 0, cushion: START_CUSHION_FRAMES, steadySince: 0, on: false };
      return;
    } catch (error) {
      log("warning", "[Web] the audio worklet did not start (" + error + "); using a script processor");
    }
  }
  const processor = audio.createScriptProcessor(BLOCK_FRAMES, 0, 2);
  let offset = 0;
  processor.onaudioprocess = (event) => {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    let written = 0;
    while (written < left.length && fallbackQueue.length > 0) {
      const block = fallbackQueue[0];
      const count = Math.min(block.length / 2 - offset, left.length - written);
      for (let i = 0; i < count; i++) {
        left[written + i] = block[(offset + i) * 2];
        right[written + i] = block[(offset + i) * 2 + 1];
      }
      written += count;
      offset += count;
      if (offset * 2 >= block.length) {
        fallbackQueue.shift();
        offset = 0;
      }
    }
    left.fill(0, written);
    right.fill(0, written);
  };
  processor.connect(audio.destination);
  sendBlock = (block) => {
    fallbackQueue.push(block);
    while (fallbackQueue.length > 16) fallbackQueue.shift();
  };
}

// With the worklet playing, the mixer is paced by what it has taken: the page mixes only enough to keep
// `cushion` frames queued ahead of it, so a tap's sound waits behind a few render quanta, not behind
// however far the page's clock has run ahead of the speaker's. The cushion grows when the worklet runs
// dry. Otherwise (no worklet, or a context that does not play) the mixer runs on the page's clock, so
// sounds end on time; its blocks reach the speaker only while the context runs.
const START_CUSHION_FRAMES = 640;
const CUSHION_STEP_FRAMES = 256;
const MAX_CUSHION_FRAMES = 4096;
const CUSHION_SETTLE_FRAMES = RATE;
let outputPace = null; // the worklet's pacing: frames consumed and sent (loud up to loudUntil), underruns, cushion
// The output's frame now: the context's clock, which runs on while the page's main thread is too busy to
// hear the worklet's reports.
function outputFrame() {
  return Math.round(audio.currentTime * audio.sampleRate);
}
// What the worklet has taken by now: its last report, and since then as many frames as the output has
// played (never more than was sent).
function consumedNow() {
  const pace = outputPace;
  return Math.min(pace.sent, pace.consumed + Math.max(0, outputFrame() - pace.consumedAtFrame));
}
// Within this many frames of the output's clock the estimate may be early.
const ESTIMATE_SLACK_FRAMES = 128;
// Silent for this long (or the page hidden), the audio context is suspended, so the browser's audio
// threads rest; the next sound (or touch) resumes it, and that sound starts from its beginning.
const SLEEP_AFTER_MS = 5000;
let audioAsleep = false;
let audioWaking = false;
let lastSoundMs = 0;
// A paint holds the main thread, and the worklet's reports wait behind it, so what the page knows of the
// queue is a paint old: before a paint, while a sound plays, twice as much more is queued as recent paints
// took (the longest of late, halving each second; at least a frame's worth), lest the worklet run dry in
// the middle of the sound. Silence needs no cover: a sound that starts clears it.
const MAX_PAINT_COVER_MS = 100;
const MIN_PAINT_COVER_MS = 16;
let paintCoverMs = 0;
let paintCoverAt = 0;
function notePaint(ms) {
  const t = now();
  const faded = paintCoverMs * Math.pow(0.5, (t - paintCoverAt) / 1000);
  paintCoverMs = Math.min(MAX_PAINT_COVER_MS, Math.max(ms, faded));
  paintCoverAt = t;
}
function paintCoverFrames() {
  return Math.ceil((2 * Math.max(MIN_PAINT_COVER_MS, paintCoverMs) * RATE) / 1000);
}
function sendSound(painting = false) {
  const paced = outputPace !== null && (audio.state === "running" || audioAsleep);
  if (outputPace && paced !== outputPace.on) {
    outputPace.on = paced;
    outputPace.sent = outputPace.consumed;
    outputPace.consumedAtFrame = outputFrame();
    outputPace.loudUntil = outputPace.consumed;
    Module._quelmar_pace_sound(paced ? 1 : 0);
  }
  if (!paced) {
    postSound();
    return;
  }
  const playing = Module._quelmar_sound_playing() !== 0;
  if (playing) lastSoundMs = now();
  if (audioAsleep) {
    if (playing) wakeAudio();
    return;
  }
  // A sound that starts while only silence is queued goes out now, not behind that silence.
  if (playing && outputPace.loudUntil + ESTIMATE_SLACK_FRAMES <= consumedNow()) startSoundAtOnce();
  topUpSound(painting && playing ? paintCoverFrames() : 0);
  if (!playing && now() - lastSoundMs > SLEEP_AFTER_MS) sleepAudio();
}
// Everything queued in the worklet is silence: it drops it, and the stream goes on from what was sent.
function startSoundAtOnce() {
  if (outputPace.sent <= outputPace.consumed) return;
  sendControl({ clear: outputPace.sent });
  outputPace.consumed = outputPace.sent;
  outputPace.consumedAtFrame = outputFrame();
}
function sleepAudio() {
  if (audioAsleep || !outputPace?.on || audio.state !== "running" || outputPace.loudUntil > outputPace.consumed) return;
  audioAsleep = true;
  sendControl({ clear: outputPace.sent });
  outputPace.consumed = outputPace.sent;
  outputPace.consumedAtFrame = outputFrame();
  audio.suspend().catch(() => {});
}
function wakeAudio() {
  if (!audioAsleep || audioWaking || audio.state === "closed") return;
  audioWaking = true;
  lastSoundMs = now();
  audio
    .resume()
    .catch(() => {})
    .finally(() => {
      audioAsleep = false;
      audioWaking = false;
      // Left on the page's clock meanwhile if the browser would not resume it.
      if (status === RUNNING) sendSound();
    });
}
function topUpSound(extraFrames = 0) {
  if (!outputPace?.on || audioAsleep || status !== RUNNING) return;
  const frames = consumedNow() + outputPace.cushion + extraFrames - outputPace.sent;
  if (frames <= 0) return;
  Module._quelmar_mix(frames);
  outputPace.sent += frames;
  if (Module._quelmar_sound_loud()) outputPace.loudUntil = outputPace.sent;
  postSound();
}
function postSound() {
  const frames = Module._quelmar_sound_frames();
  if (frames === 0 || !sendBlock || !audio || audio.state !== "running") return;
  const samples = new Float32Array(Module.HEAPF32.buffer, Module._quelmar_sound(), frames * 2);
  for (let first = 0; first < frames; first += BLOCK_FRAMES) {
    const count = Math.min(BLOCK_FRAMES, frames - first);
    sendBlock(samples.slice(first * 2, (first + count) * 2));
  }
}

function resumeAudio() {
  // A touch is likely to sound: the context wakes now rather than at its first sound.
  if (audioAsleep) wakeAudio();
  // Only where the browser holds the context until a touch; one that allows autoplay is running already.
  else if (audio && audio.state === "suspended") audio.resume().catch(() => {});
}

// --- The phone's features (platform/web/phone), with plain stand-ins where they are missing -----------

let phone = null;
let passPhoneState = null; // once a frame: what changed in the app for the phone layer (phone-wiring.js)
const fallbackPhone = {
  vibrate(requests) {
    if (!navigator.vibrate) return false;
    const ms = Math.max(...requests.map((r) => (r.ms !== undefined ? r.ms : r.durationMs)));
    return navigator.vibrate(Math.round(ms));
  },
  torchPulse() {
    return false;
  },
  onShake() {},
  userGesture() {},
  gameViewShown() {},
  fullscreen() {
    return Promise.resolve(false);
  },
  onVisibility(callback) {
    document.addEventListener("visibilitychange", () => callback(document.hidden));
  },
  storeReminders() {},
  registerServiceWorker() {},
};

async function loadPhone() {
  try {
    phone = await createPhone({ fresh: params.get("fresh") === "1", log: (level, text) => log(level, text) });
  } catch (error) {
    phone = fallbackPhone;
  }
}

function passDeviceRequests() {
  const text = Module.UTF8ToString(Module._quelmar_device_requests());
  if (!text) return;
  const requests = JSON.parse(text);
  if (requests.stop) phone.stopVibration?.();
  if (requests.vibrate.length > 0) {
    let vibrated = false;
    try {
      vibrated = phone.vibrate(requests.vibrate);
    } catch (error) {
      vibrated = false;
    }
    if (!vibrated) {
      shakePicture(Math.max(...requests.vibrate.map((r) => (r.ms !== undefined ? r.ms : r.durationMs))));
    }
  }
  for (const seconds of requests.torch) {
    // The app's own flash is painted in the frame either way.
    try {
      phone.torchPulse(seconds);
    } catch (error) {
      /* the flash stands in */
    }
  }
}

// The reminders the app has booked (the trace's notification lines), for the phone's worker to show.
let remindersPassed = "";
function passReminders() {
  const bookings = new Map();
  for (const line of quelmar.trace().split("\n")) {
    if (!line.includes('"notification"')) continue;
    const entry = JSON.parse(line);
    if (entry.op === "send") {
      bookings.set(entry.id, { id: entry.id, channel: entry.channel, fireTimeMs: new Date(entry.fireTime).getTime(),
        title: entry.title, text: entry.text });
    } else if (entry.op === "cancel") {
      bookings.delete(entry.id);
    }
  }
  const list = [...bookings.values()];
  const key = JSON.stringify(list);
  if (list.length === 0 || key === remindersPassed) return;
  remindersPassed = key;
  try {
    Promise.resolve(phone.storeReminders(list)).catch(() => {});
  } catch (error) {
    /* reminders stay in the app's own storage */
  }
}

// --- Input -----------------------------------------------------------------------------------------------

let pushHistoryOnGesture = false;

function gesture() {
  resumeAudio();
  try {
    phone.userGesture();
  } catch (error) {
    /* nothing to ask */
  }
  if (pushHistoryOnGesture) {
    pushHistoryOnGesture = false;
    history.pushState({ quelmar: "app" }, "");
  }
}

function screenPoint(event) {
  const box = canvas.getBoundingClientRect();
  return [
    ((event.clientX - box.left) * canvas.width) / Math.max(1, box.width),
    ((event.clientY - box.top) * canvas.height) / Math.max(1, box.height),
  ];
}

function finger(event) {
  return event.pointerType === "mouse" ? 0 : (event.pointerId % 1000) + 1;
}

const down = new Set();
function installInput() {
  canvas.addEventListener("pointerdown", (event) => {
    gesture();
    if (event.pointerType === "mouse" && event.button !== 0) return;
    event.preventDefault();
    canvas.setPointerCapture?.(event.pointerId);
    down.add(event.pointerId);
    Module._quelmar_pointer(0, finger(event), ...screenPoint(event));
    inputFrame();
  });
  canvas.addEventListener("pointermove", (event) => {
    if (!down.has(event.pointerId)) return;
    Module._quelmar_pointer(1, finger(event), ...screenPoint(event));
  });
  const up = (event) => {
    if (!down.delete(event.pointerId)) return;
    Module._quelmar_pointer(2, finger(event), ...screenPoint(event));
    inputFrame();
  };
  canvas.addEventListener("pointerup", up);
  canvas.addEventListener("pointercancel", up);
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  window.addEventListener("keydown", (event) => {
    gesture();
    if (event.repeat || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === "Escape" || event.key === "Backspace" || event.key === "GoBack") {
      event.preventDefault();
      Module._quelmar_back();
    } else if (event.key === "s" || event.key === "S") {
      Module._quelmar_shake();
    }
  });
  // The browser's back button is the device's back key: the page keeps an entry of its own above the
  // one it was opened at, and puts it back after the next touch (an entry pushed without one would be
  // skipped by the browser's back button).
  history.replaceState({ quelmar: "base" }, "");
  history.pushState({ quelmar: "app" }, "");
  window.addEventListener("popstate", (event) => {
    if (event.state && event.state.quelmar === "app") return;
    Module._quelmar_back();
    pushHistoryOnGesture = true;
  });
  phone.onShake(() => Module._quelmar_shake());
  // The app's pause writes its end-of-session snapshot; a hidden page gets no frames and may be closed
  // without another word, so what it wrote goes to storage at once.
  phone.onVisibility((hidden) => {
    Module._quelmar_hidden(hidden ? 1 : 0);
    if (hidden) {
      flushData();
      // A hidden page runs no frames to notice the silence.
      if (outputPace?.on && Module._quelmar_sound_playing() === 0) sleepAudio();
    }
  });
}

// --- Files: the asset groups and the data folder --------------------------------------------------------

function makeFolders(FS, path) {
  const parts = path.split("/").slice(1, -1);
  let folder = "";
  for (const part of parts) {
    folder += "/" + part;
    try {
      FS.mkdir(folder);
    } catch (error) {
      /* already there */
    }
  }
}

async function fetchGroup(group) {
  const response = await fetch(group.file);
  if (!response.ok) throw new Error(group.file + ": " + response.status + " " + response.statusText);
  const bytes = new Uint8Array(await response.arrayBuffer());
  for (const [path, offset, size] of group.files) {
    makeFolders(Module.FS, path);
    Module.FS.writeFile(path, bytes.subarray(offset, offset + size));
  }
}

let laterGroups = null;
function loadLaterGroups(index) {
  if (!laterGroups) {
    laterGroups = (async () => {
      for (const group of index.groups.slice(1)) {
        try {
          await fetchGroup(group);
          if (started && status === RUNNING) Module._quelmar_assets_arrived();
        } catch (error) {
          log("error", "[Web] cannot load the asset group " + group.name + ": " + error.message);
        }
      }
    })();
  }
  return laterGroups;
}

function syncData(populate) {
  return new Promise((resolve, reject) => Module.FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
}

let persistent = false;
let syncWanted = false;
let syncing = false;

async function openStorage() {
  const FS = Module.FS;
  FS.mkdir(DATA_DIR);
  try {
    if (!window.indexedDB) throw new Error("this browser has no IndexedDB");
    FS.mount(Module.IDBFS, {}, DATA_DIR);
    await syncData(true);
    persistent = true;
  } catch (error) {
    log("warning", "[Web] storage is refused (" + (error.message || error) + "); the app runs without keeping its data");
    try {
      FS.unmount(DATA_DIR);
    } catch (ignored) {
      /* not mounted */
    }
    persistent = false;
  }
  if (params.get("fresh") === "1") {
    const clear = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        if (FS.isDir(FS.stat(path).mode)) {
          clear(path);
          FS.rmdir(path);
        } else {
          FS.unlink(path);
        }
      }
    };
    clear(DATA_DIR);
    if (persistent) await syncData(false).catch(() => {});
  }
  // Saves are written whole (a temp file, then a rename): a rename or a removal in the data folder is a
  // finished change, and only then is the folder written to IndexedDB (one transaction, so a tab closed
  // meanwhile keeps the last whole files).
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (to.startsWith(DATA_DIR + "/")) syncWanted = true;
  };
  const unlink = FS.unlink;
  FS.unlink = (path) => {
    unlink(path);
    if (path.startsWith(DATA_DIR + "/") && !path.endsWith(".tmp")) syncWanted = true;
  };
}

function flushData() {
  if (!persistent || !syncWanted || syncing) return;
  syncWanted = false;
  syncing = true;
  syncData(false)
    .catch((error) => {
      log("warning", "[Web] storage refused a save (" + (error.message || error) + "); the data is kept for this visit only");
      persistent = false;
    })
    .finally(() => (syncing = false));
}

async function fetchInput(name, path, what) {
  const url = new URL(name, location.href);
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new Error("cannot read the " + what + " '" + name + "': " + error.message);
  }
  if (!response.ok) throw new Error("cannot read the " + what + " '" + name + "': " + response.status + " " + response.statusText);
  makeFolders(Module.FS, path);
  Module.FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
}

// --- Clips: the browser's video element decodes them (platform/web/WebVideoCodec.cpp asks for pictures)

const clips = []; // { path, video, canvas, context, ready }

function installVideo(index) {
  for (const group of index.groups) {
    for (const [file] of group.files) {
      if (!file.endsWith(".mp4")) continue;
      const video = document.createElement("video");
      video.preload = "auto";
      video.playsInline = true;
      video.muted = false;
      if (!video.canPlayType('video/mp4; codecs="avc1.64001f, mp4a.40.2"')) {
        log("warning", "[Web] this browser cannot play " + file + " (H.264 and AAC); the explosion shows no clip");
      }
      const ready = new Promise((resolve) => {
        video.addEventListener("loadeddata", resolve, { once: true });
        video.addEventListener("error", resolve, { once: true });
        setTimeout(resolve, 10000);
      });
      // Served as a file of its own beside the packed groups.
      video.src = file.slice(1);
      document.body.appendChild(video);
      const canvas = document.createElement("canvas");
      clips.push({ path: file, video, canvas, context: canvas.getContext("2d", { willReadFrequently: true }), ready });
    }
  }
  Module.quelmarVideo = {
    open(file) {
      const index = clips.findIndex((clip) => clip.path === file);
      if (index < 0) return 0;
      const { video } = clips[index];
      if (video.error) return video.error.code === 2 ? -1 : -2;
      if (video.readyState < 2) return -3;
      return index + 1;
    },
    play(id) {
      const clip = clips[id - 1];
      if (clip) clip.video.play().catch((error) => log("warning", "[Web] the clip's sound did not start: " + error.message));
    },
    close(id) {
      const clip = clips[id - 1];
      if (!clip) return;
      clip.video.pause();
      clip.video.currentTime = 0;
    },
    frame(id, pixels, width, height) {
      const clip = clips[id - 1];
      if (!clip || clip.video.readyState < 2) return 0;
      try {
        if (clip.canvas.width !== width || clip.canvas.height !== height) {
          clip.canvas.width = width;
          clip.canvas.height = height;
        }
        clip.context.drawImage(clip.video, 0, 0, width, height);
        Module.HEAPU8.set(clip.context.getImageData(0, 0, width, height).data, pixels);
        return 1;
      } catch (error) {
        return 0;
      }
    },
    error(id) {
      const clip = clips[id - 1];
      return clip && clip.video.error ? clip.video.error.code : 0;
    },
  };
}

// --- The run ---------------------------------------------------------------------------------------------

// A touch is handled at once (its frame runs now, up to a frame early; the next animation frame paints
// it): the sound it starts and the vibration it asks for leave before any painting.
function inputFrame() {
  if (status !== RUNNING || !Module._quelmar_input_frame(now())) return;
  sendSound();
  passDeviceRequests();
}

let assetIndex = null;
function onFirstFrame() {
  loadLaterGroups(assetIndex);
  try {
    phone.registerServiceWorker();
  } catch (error) {
    /* no offline start */
  }
}

function frame() {
  if (status !== RUNNING) return;
  const began = now();
  const unpainted = Module._quelmar_tick(began);
  // The sound goes first: a tap's sound waits for no painting.
  sendSound(unpainted !== 0);
  if (unpainted) {
    const painting = now();
    if (Module._quelmar_paint()) paint();
    notePaint(now() - painting);
  }
  passDeviceRequests();
  passPhoneState?.();
  moveForShake();
  flushData();
  // A game view keeps the screen awake (looked at a few times a second).
  if (frameStats.frames % 15 === 0) {
    const shown = Module._quelmar_game_view_shown() !== 0;
    if (shown !== gameViewShown) {
      gameViewShown = shown;
      try {
        phone.gameViewShown(shown);
      } catch (error) {
        /* no wake lock */
      }
    }
  }
  if (frameStats.frames % 1800 === 180) passReminders();
  const spent = now() - began;
  frameStats.frames++;
  frameStats.totalMs += spent;
  frameStats.maxMs = Math.max(frameStats.maxMs, spent);
  const code = Module._quelmar_status();
  if (code !== RUNNING) {
    Module._quelmar_flush_trace();
    const text = Module.UTF8ToString(Module._quelmar_status_text());
    status = code;
    if (text) pageLines.push(JSON.stringify({ time: 0, type: "log", level: "error", text: "quelmar: " + text }) + "\n");
    flushData();
    resolveDone(code);
    return;
  }
  requestAnimationFrame(frame);
}

async function main() {
  const audioReady = openAudio();
  const phoneReady = loadPhone();
  const indexReady = fetch("assets.json").then((response) => {
    if (!response.ok) throw new Error("assets.json: " + response.status);
    return response.json();
  });
  Module = await createQuelmarModule({
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  assetIndex = await indexReady;
  await Promise.all([fetchGroup(assetIndex.groups[0]), openStorage(), phoneReady]);
  // Every later file is there from the start, empty until its group arrives, so the catalogue knows it.
  for (const group of assetIndex.groups.slice(1)) {
    for (const [path] of group.files) {
      makeFolders(Module.FS, path);
      Module.FS.writeFile(path, new Uint8Array(0));
    }
  }
  const options = { screenWidth: 0, screenHeight: 0, dataDir: DATA_DIR, tracePath: TRACE_PATH };
  makeFolders(Module.FS, TRACE_PATH);
  try {
    if (params.get("script")) {
      await fetchInput(params.get("script"), "/run/script.txt", "script");
      options.scriptPath = "/run/script.txt";
    }
    if (params.get("remote-config")) {
      await fetchInput(params.get("remote-config"), "/run/remote-config.json", "remote-config file");
      options.remoteConfigPath = "/run/remote-config.json";
    }
  } catch (error) {
    log("error", "quelmar: " + error.message);
    status = 2;
    resolveDone(2);
    return;
  }
  installVideo(assetIndex);
  // A script sees every asset (and its clip loaded) from its first line, so it runs the same on any network.
  if (options.scriptPath) {
    await loadLaterGroups(assetIndex);
    await Promise.all(clips.map((clip) => clip.ready));
  }
  await audioReady.catch(() => {});
  installInput();
  passPhoneState = wirePhone({ phone, Module, log });
  const size = screenSize();
  options.screenWidth = size.width;
  options.screenHeight = size.height;
  options.pixelRatio = window.devicePixelRatio || 1;
  canvas.width = size.width;
  canvas.height = size.height;
  startLines = pageLines.length;
  const code = Module.ccall("quelmar_start", "number", ["string"], [JSON.stringify(options)]);
  started = true;
  if (code !== RUNNING) {
    const text = Module.UTF8ToString(Module._quelmar_status_text());
    pageLines.push(JSON.stringify({ time: 0, type: "log", level: "error", text: "quelmar: " + text }) + "\n");
    status = code;
    resolveDone(code);
    return;
  }
  requestAnimationFrame(frame);
}

main().catch((error) => {
  log("error", "quelmar: the page could not start: " + (error && error.message ? error.message : error));
  status = 2;
  resolveDone(2);
});
