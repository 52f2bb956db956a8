// The page in Debian's chromium, headless, with a phone's viewport (390 x 844 at DPR 3) and touch, served
// from 127.0.0.1 by a plain static server. Scripts play in the page and must hold the same marks, sounds
// and bridge calls in the same order as the same scripts headless; a screenshot at rest must be the
// headless one; a real touch opens a mode list; a reload keeps the language and the gun background; a
// shot raises the mixer's level; bad input ends the run with the program's status and its reason.
//
//   node test-web.mjs --web build/web --quelmar build/release/platform/desktop/quelmar \
//                     --trace-check build/release/tests/quelmar_trace_check [--only NAME]

import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, value, i, all) => (i % 2 === 0 ? [...pairs, [value.replace(/^--/, ""), all[i + 1]]] : pairs), []),
);
const webDir = path.resolve(args.web || path.join(repo, "build/web"));
const quelmar = path.resolve(args.quelmar || path.join(repo, "build/release/platform/desktop/quelmar"));
const traceCheck = path.resolve(args["trace-check"] || path.join(repo, "build/release/tests/quelmar_trace_check"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quelmar-web-"));
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SCREEN = "1170x2532";

// --- A plain static server: build/web at /, the repository's tests at /tests/ ---------------------------

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".mp4": "video/mp4", ".webm": "video/webm", ".png": "image/png" };
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let file = decodeURIComponent(url.pathname);
    const root = file.startsWith("/tests/") ? repo : webDir;
    if (file.endsWith("/")) file += "index.html";
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      response.writeHead(404);
      response.end("not found");
      return;
    }
    const stat = fs.statSync(full);
    const range = request.headers.range && /bytes=(\d*)-(\d*)/.exec(request.headers.range);
    const type = types[path.extname(full)] || "application/octet-stream";
    if (range) {
      const start = range[1] ? Number(range[1]) : 0;
      const end = range[2] ? Number(range[2]) : stat.size - 1;
      response.writeHead(206, { "Content-Type": type, "Content-Range": `bytes ${start}-${end}/${stat.size}`,
        "Content-Length": end - start + 1, "Accept-Ranges": "bytes" });
      fs.createReadStream(full, { start, end }).pipe(response);
      return;
    }
    response.writeHead(200, { "Content-Type": type, "Content-Length": stat.size, "Accept-Ranges": "bytes" });
    fs.createReadStream(full).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- Chromium -------------------------------------------------------------------------------------------

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

async function launch() {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
    "--user-data-dir=" + fs.mkdtempSync(path.join(work, "profile-"))];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args: flags, defaultViewport: VIEWPORT });
}

// --- Runs -----------------------------------------------------------------------------------------------

let base = "";
let browser = null;

async function newPage() {
  const page = await browser.newPage();
  await page.emulate({ viewport: VIEWPORT, userAgent: await browser.userAgent() });
  page.on("pageerror", (error) => console.log("  page error: " + error.message));
  return page;
}

// Plays `query` in a page until window.quelmar.done; returns its status, trace and the page (open).
async function playInPage(query, { timeoutSeconds = 120, page = null } = {}) {
  page = page || (await newPage());
  await page.goto(base + "/index.html" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.quelmar !== undefined);
  const status = await page.evaluate(
    (ms) => Promise.race([window.quelmar.done, new Promise((resolve) => setTimeout(() => resolve("timeout"), ms))]),
    timeoutSeconds * 1000,
  );
  const trace = await page.evaluate(() => window.quelmar.trace());
  return { status, trace, page };
}

function runHeadless(script, folder, prelude) {
  fs.mkdirSync(folder, { recursive: true });
  const data = path.join(folder, "data");
  if (prelude) spawnSync(quelmar, ["--headless", "--screen", SCREEN, "--data-dir", data, "--script", prelude], { cwd: folder });
  const result = spawnSync(quelmar, ["--headless", "--screen", SCREEN, "--data-dir", data, "--trace",
    path.join(folder, "trace.jsonl"), "--script", script], { cwd: folder, encoding: "utf8" });
  return { status: result.status, trace: fs.readFileSync(path.join(folder, "trace.jsonl"), "utf8"), stderr: result.stderr };
}

function lines(trace) {
  return trace.split("\n").filter((line) => line.trim() !== "").map((line) => JSON.parse(line));
}

// What must match between the page and headless: marks, sounds and bridge calls, in order, without times.
// A call repeated back to back counts once: the app polls some (the consent flow) on wall time.
function essentials(trace) {
  const entries = lines(trace)
    .filter((line) => line.type === "mark" || line.type === "sound" || line.type === "call")
    .map((line) => (line.type === "mark" ? "mark " + line.text : line.type === "sound" ? `sound ${line.clip} ${line.group}` : "call " + line.name));
  return entries.filter((entry, i) => !(entry.startsWith("call ") && entry === entries[i - 1]));
}

function checkTrace(script, trace, label) {
  const file = path.join(work, label + ".trace.jsonl");
  fs.writeFileSync(file, trace);
  const result = spawnSync(traceCheck, [script, file], { encoding: "utf8" });
  if (result.status !== 0) throw new Error(`the page's trace of ${path.basename(script)} misses what it expects (${file}):\n${result.stdout}${result.stderr}`);
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) {
      return `at entry ${i}: page "${a[i]}", headless "${b[i]}"\n  page:     ${a.slice(Math.max(0, i - 3), i + 4).join(" | ")}\n  headless: ${b.slice(Math.max(0, i - 3), i + 4).join(" | ")}`;
    }
  }
  return "";
}

// Mean absolute difference of two PNGs (base64) per channel, 0..255, decoded by the browser itself.
async function meanDifference(page, first, second) {
  return page.evaluate(async (a, b) => {
    const decode = async (base64) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: "image/png" }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return 255;
    let sum = 0;
    for (let i = 0; i < x.data.length; i++) if (i % 4 !== 3) sum += Math.abs(x.data[i] - y.data[i]);
    return sum / ((x.data.length / 4) * 3);
  }, first, second);
}

// --- The checks -----------------------------------------------------------------------------------------

const E2E = "tests/e2e";
// Scripts that play in the page as they do headless: their expectations hold and their marks, sounds and
// calls come in the same order.
const SAME_AS_HEADLESS = [
  "window/gun_shot_in_window.script",
  "launch_to_welcome.script",
  "taser_hold_release.script",
  "clipper_play_once_and_loop.script",
  "bomb_countdown_explodes.script",
  "back_buttons_click.script",
];

const checks = [];
function check(name, body) {
  checks.push({ name, body });
}

for (const script of SAME_AS_HEADLESS) {
  check("plays like headless: " + script, async () => {
    const file = path.join(repo, E2E, script);
    const native = runHeadless(file, path.join(work, "native-" + path.basename(script)));
    if (native.status !== 0) throw new Error(`headless run failed (${native.status}): ${native.stderr}`);
    const { status, trace, page } = await playInPage(`?script=${E2E}/${script}&fresh=1`);
    await page.close();
    if (status !== 0) throw new Error(`the page ended with status ${status}:\n${lines(trace).filter((l) => l.type === "log" && l.level !== "info").map((l) => l.text).join("\n")}`);
    checkTrace(file, trace, path.basename(script));
    const difference = firstDifference(essentials(trace), essentials(native.trace));
    if (difference) throw new Error("the page's marks, sounds and calls differ from headless " + difference);
  });
}

check("a screenshot at rest is the headless one", async () => {
  const script = path.join(repo, E2E, "window/gun_shot_in_window.script");
  const native = runHeadless(script, path.join(work, "native-shot"));
  const { status, page } = await playInPage(`?script=${E2E}/window/gun_shot_in_window.script&fresh=1`);
  if (status !== 0) throw new Error("the page ended with status " + status);
  const shot = await page.evaluate(() => window.quelmar.file("gun-shot.png"));
  if (!shot) throw new Error("the page wrote no gun-shot.png");
  const headless = fs.readFileSync(path.join(work, "native-shot", "gun-shot.png")).toString("base64");
  const difference = await meanDifference(page, shot, headless);
  await page.close();
  if (!(difference < 0.5)) throw new Error(`mean difference ${difference.toFixed(3)} of 255`);
  void native;
});

check("a real touch on the canvas opens a mode list", async () => {
  const page = await newPage();
  await page.goto(base + "/index.html?script=tests/web/scripts/to_home.script&fresh=1&remote-config=tests/web/scripts/no-interstitials.json");
  await page.waitForFunction(() => window.quelmar && window.quelmar.trace().includes('"text":"home"'), { timeout: 30000 });
  const box = await page.evaluate(() => window.quelmar.rect("SelectModeView/Gun"));
  if (!box) throw new Error("no rectangle for SelectModeView/Gun");
  // Screen pixels to CSS pixels of the page.
  await page.touchscreen.tap((box.x + box.width / 2) / VIEWPORT.deviceScaleFactor, (box.y + box.height / 2) / VIEWPORT.deviceScaleFactor);
  await page.waitForFunction(() => window.quelmar.visible("SelectPreviewItemView"), { timeout: 5000 });
  await page.close();
});

check("a reload keeps the chosen language and gun background", async () => {
  const page = await newPage();
  let run = await playInPage(`?script=${E2E}/gun_background_second_launch.prelude&fresh=1`, { page });
  if (run.status !== 0) throw new Error("the first visit ended with status " + run.status);
  run = await playInPage(`?script=${E2E}/gun_background_second_launch.script`, { page });
  if (run.status !== 0) {
    throw new Error("the second visit ended with status " + run.status + ": " + lines(run.trace).filter((l) => l.type === "log" && l.level === "error").map((l) => l.text).join("; "));
  }
  checkTrace(path.join(repo, E2E, "gun_background_second_launch.script"), run.trace, "second-launch");
  await page.close();
});

check("a shot raises the mixer's level above 0.1", async () => {
  const { status, page } = await playInPage(`?script=${E2E}/window/gun_shot_in_window.script&fresh=1`);
  if (status !== 0) throw new Error("the page ended with status " + status);
  const peak = await page.evaluate(() => window.quelmar.audioPeak());
  await page.close();
  if (!(peak > 0.1)) throw new Error("audioPeak() is " + peak);
});

check("bad input ends the run with the program's status and its reason in the trace", async () => {
  const cases = [
    ["?script=tests/web/scripts/no-such.script&fresh=1", 2, "cannot read the script"],
    ["?script=tests/web/scripts/bad.script&fresh=1", 2, "line 2"],
    ["?script=tests/web/scripts/fails.script&fresh=1", 1, "no view 'NoSuchView'"],
    ["?script=tests/web/scripts/fails.script&fresh=1&remote-config=tests/web/scripts/bad-remote-config.json", 2, "--remote-config"],
  ];
  for (const [query, wanted, text] of cases) {
    const { status, trace, page } = await playInPage(query, { timeoutSeconds: 30 });
    await page.close();
    if (status !== wanted) throw new Error(`${query}: status ${status}, not ${wanted}`);
    const logged = lines(trace).filter((l) => l.type === "log").map((l) => l.text);
    if (!logged.some((l) => l.includes(text))) throw new Error(`${query}: no log line says "${text}" (${logged.slice(-3).join("; ")})`);
  }
});

// --- Main -----------------------------------------------------------------------------------------------

const server = await serve();
base = `http://127.0.0.1:${server.address().port}`;
browser = await launch();
let failed = 0;
const started = Date.now();
for (const { name, body } of checks) {
  if (args.only && !name.includes(args.only)) continue;
  const t = Date.now();
  try {
    await body();
    console.log(`ok    ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)\n      ${String(error.message || error).replace(/\n/g, "\n      ")}`);
  }
}
await browser.close();
server.close();
console.log(`test-web: ${failed === 0 ? "all passed" : failed + " failed"} in ${((Date.now() - started) / 1000).toFixed(0)} s (work folder ${work})`);
process.exit(failed === 0 ? 0 : 1);
