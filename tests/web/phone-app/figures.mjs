// The phone walk-through and figures of the page (not a test): pictures of each mode in a 390x844
// viewport at DPR 3 (saved at 390 px wide under docs/screenshots/phone/), the tab's memory after the
// four lists and an explosion, the start from the home screen offline (warm), idle CPU at home, and the
// time from a tap to the first sound leaving the audio worklet.
//
//   node tests/web/phone-app/figures.mjs [--pictures DIR] [--only walk,start,idle,tap]
//   (QUELMAR_WEB: the page, build/web)

import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { REPO, launchChromium } from "../phone/browser.mjs";
import { StaticServer } from "../phone/server.mjs";

const WEB = resolve(process.env.QUELMAR_WEB ?? join(REPO, "build", "web"));
const argPictures = process.argv.indexOf("--pictures");
const PICTURES = argPictures > 0 ? resolve(process.argv[argPictures + 1]) : null;
const argOnly = process.argv.indexOf("--only");
const ONLY = argOnly > 0 ? new Set(process.argv[argOnly + 1].split(",")) : null;
const wanted = (part) => !ONLY || ONLY.has(part);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const site = mkdtempSync(join(tmpdir(), "quelmar-figures-"));
for (const name of readdirSync(WEB)) symlinkSync(join(WEB, name), join(site, name));
symlinkSync(join(REPO, "tests", "web", "phone-app"), join(site, "phone-app"));
const server = await new StaticServer(site).start();
const browser = await launchChromium(["--autoplay-policy=no-user-gesture-required"]);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = {};

async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  return page;
}
// Marks are read from the trace's new part only, so polling stays cheap.
const markReached = (page, text) =>
  page.waitForFunction(
    (text) => {
      if (!window.quelmar) return false;
      if (window.quelmar.status() !== -1) return true;
      const trace = window.quelmar.trace();
      const found = trace.indexOf(`"text":"${text}"`, window.markFrom ?? 0);
      if (found < 0) return false;
      window.markFrom = found;
      return true;
    },
    { polling: 50, timeout: 90000 },
    text,
  );

// 1. The walk-through: a picture at each mark, then the tab's memory.
if (wanted("walk")) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${server.origin}/index.html?fresh=1&script=phone-app/walkthrough.script`);
  // The program's allocations, sampled through the walk: the wasm memory is their high-water mark plus
  // the allocator's gaps.
  await page.evaluate(() => {
    window.heapPeak = 0;
    setInterval(() => (window.heapPeak = Math.max(window.heapPeak, window.quelmar?.heapInUseBytes?.() ?? 0)), 100);
  });
  const shots = ["home", "list-gun", "gun-firing", "list-stun-gun", "stun-gun-held", "list-bomb", "bomb-countdown", "bomb-explosion", "list-hair-clipper", "clipper-playing"];
  if (PICTURES) mkdirSync(PICTURES, { recursive: true });
  for (const mark of shots) {
    await markReached(page, mark);
    console.error("at " + mark);
    if (PICTURES) {
      const full = join(site, `${mark}.png`);
      await page.screenshot({ path: full });
      execFileSync("convert", [full, "-resize", "390x", "-strip", "-define", "png:compression-level=9", join(PICTURES, `${mark}.png`)]);
    }
  }
  await markReached(page, "end");
  const session = await page.createCDPSession();
  await session.send("HeapProfiler.collectGarbage");
  const heap = await session.send("Runtime.getHeapUsage");
  const wasm = await page.evaluate(() => window.quelmar.wasmMemoryBytes());
  const heapPeak = await page.evaluate(() => window.heapPeak);
  results.memory = { jsHeapMB: heap.usedSize / 2 ** 20, wasmMB: wasm / 2 ** 20, totalMB: (heap.usedSize + wasm) / 2 ** 20, allocationsPeakMB: heapPeak / 2 ** 20 };
  const status = await page.evaluate(() => window.quelmar.status());
  if (status !== -1) results.walkStatus = status;
  await context.close();
}

// 2. Start from the home screen, offline, warm: the page visited once online, the server stopped.
if (wanted("start")) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${server.origin}/index.html?fresh=1&script=phone-app/to_home.script`);
  await markReached(page, "home");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await server.stop();
  const starts = [];
  for (let i = 0; i < 7; i++) {
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.quelmar?.firstFrameMs !== null, { polling: 10, timeout: 30000 });
    starts.push(await page.evaluate(() => window.quelmar.firstFrameMs));
  }
  results.offlineStartMs = { median: median(starts), all: starts.map((v) => Math.round(v)) };
  await server.start();
  await context.close();
}

// 3. Idle at home: CPU of the browser's processes (the page's renderer, the GPU and audio helpers) on
// home itself (a later start opens on the app-open ad, which would be measured instead), from 7 s after
// the last touch (the audio context rests after 5 s of silence).
if (wanted("idle")) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${server.origin}/index.html?fresh=1&script=phone-app/to_home.script`);
  await markReached(page, "home");
  await new Promise((resolve) => setTimeout(resolve, 7000));
  const cpu = () => {
    const ticks = {};
    // This browser's processes: its own and every one below it.
    const all = execFileSync("ps", ["-eo", "pid=,ppid="]).toString().trim().split("\n").map((line) => line.trim().split(/\s+/).map(Number));
    const pids = [browser.process().pid];
    for (let grew = true; grew; ) {
      grew = false;
      for (const [pid, ppid] of all) if (pids.includes(ppid) && !pids.includes(pid)) (pids.push(pid), (grew = true));
    }
    for (const pid of pids) {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
        const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, "utf8").replace(/\0/g, " "))?.[1] ?? "browser";
        ticks[type] = (ticks[type] ?? 0) + Number(stat[11]) + Number(stat[12]);
      } catch {
        /* gone */
      }
    }
    return ticks;
  };
  const seconds = 10;
  const first = cpu();
  const t0 = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const last = cpu();
  const elapsed = (Date.now() - t0) / 1000;
  const hz = 100;
  results.idleCpuPercent = Object.fromEntries(Object.keys(last).map((type) => [type, (100 * (last[type] - (first[type] ?? 0))) / hz / elapsed]));
  results.idleCpuPercent.all = Object.values(results.idleCpuPercent).reduce((a, b) => a + b, 0);
  results.idleCpuPercent.loadAverage = Number(readFileSync("/proc/loadavg", "utf8").split(" ")[0]);
  if (!(await page.evaluate(() => window.quelmar.visible("SelectModeView")))) results.idleNotAtHome = true;
  await context.close();
}

// 4. Tap to sound: a real touch on the trigger to the first block with sound leaving the worklet, by
// the worklet's own clock (the wall clock when its block went out) and as the page hears of it (its
// message waits for whatever the page's main thread is doing).
if (wanted("tap")) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.evaluateOnNewDocument(() => {
    // A module added before the page's own wraps every processor it registers: the worklet says when
    // a block with sound follows silence.
    const watcher = `
      const register = registerProcessor;
      registerProcessor = (name, Processor) => register(name, class extends Processor {
        constructor(...args) { super(...args); this.silentFrames = 1e9; this.gaps = 0; }
        process(inputs, outputs, parameters) {
          const keep = super.process(inputs, outputs, parameters);
          const left = outputs[0][0];
          let loud = false;
          for (let i = 0; i < left.length; i++) if (Math.abs(left[i]) > 1e-4) { loud = true; break; }
          // Ran dry right after a block with sound: a gap heard in the middle of a sound.
          if (this.silentFrames === 0 && this.queued === 0 && !this.playing) this.port.postMessage({ gaps: ++this.gaps });
          if (loud && this.silentFrames > 2205) this.port.postMessage({ soundAt: currentTime, wallMs: Date.now() });
          this.silentFrames = loud ? 0 : this.silentFrames + left.length;
          return keep;
        }
      });`;
    const url = URL.createObjectURL(new Blob([watcher], { type: "text/javascript" }));
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = async function (module, options) {
      await addModule.call(this, url);
      return addModule.call(this, module, options);
    };
    const Node = window.AudioWorkletNode;
    window.soundStarts = [];
    window.soundWallStarts = [];
    window.soundGaps = 0;
    window.AudioWorkletNode = class extends Node {
      constructor(...args) {
        super(...args);
        this.port.addEventListener("message", (event) => {
          if (event.data?.soundAt === undefined) return;
          window.soundStarts.push(performance.now());
          window.soundWallStarts.push(event.data.wallMs - performance.timeOrigin);
        });
        this.port.addEventListener("message", (event) => event.data?.gaps !== undefined && (window.soundGaps = event.data.gaps));
        this.port.start();
      }
    };
    window.taps = [];
    addEventListener("pointerdown", (event) => window.taps.push(event.timeStamp), true);
  });
  await page.goto(`${server.origin}/index.html?fresh=1&script=phone-app/to_gun.script`);
  await markReached(page, "gun");
  const rect = await page.evaluate(() => window.quelmar.rect("GunGameView/fireAera"));
  const [x, y] = [(rect.x + rect.width / 2) / 3, (rect.y + rect.height / 2) / 3];
  const delays = [];
  const workletDelays = [];
  for (let i = 0; i < 10; i++) {
    await new Promise((resolve) => setTimeout(resolve, 1500)); // the shot before has died away
    const before = await page.evaluate(() => window.soundStarts.length);
    await page.touchscreen.tap(x, y);
    await page.waitForFunction((n) => window.soundStarts.length > n, { timeout: 5000 }, before).catch(() => {});
    const delay = await page.evaluate(
      (n) => (window.soundStarts.length > n ? [window.soundStarts[n] - window.taps.at(-1), window.soundWallStarts[n] - window.taps.at(-1)] : null),
      before,
    );
    if (delay !== null) (delays.push(delay[0]), workletDelays.push(delay[1]));
  }
  const summary = (values) => ({ median: values.length ? median(values) : null, max: values.length ? Math.max(...values) : null, all: values.map((v) => Math.round(v)) });
  results.tapToSoundMs = { atWorklet: summary(workletDelays), heardByPage: summary(delays) };
  results.tapToSoundMs.gapsInSound = await page.evaluate(() => window.soundGaps);
  await context.close();
}

await browser.close();
await server.stop();
rmSync(site, { recursive: true, force: true });
console.log(JSON.stringify(results, null, 2));
