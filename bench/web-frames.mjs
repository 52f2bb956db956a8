// The page's figures in Debian's chromium, headless, in a 390 x 844 viewport at DPR 3 (make web first):
// the first painted frame from navigation (a cold visit, then warm ones from the browser's cache), the
// gzip size of what is fetched before the first frame, and the main-thread time of a frame on home and
// in an automatic hold of the gun view (tests/web/scripts/home_then_auto_fire.script).
//   node bench/web-frames.mjs [build/web]
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..");
const require = createRequire(path.join(repo, "tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const webDir = path.resolve(process.argv[2] || path.join(repo, "build/web"));

const server = http.createServer((request, response) => {
  const file = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const root = file.startsWith("/tests/") ? repo : webDir;
  const full = path.join(root, path.normalize(file.endsWith("/") ? file + "index.html" : file));
  if (!full.startsWith(root) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json", ".mp4": "video/mp4" };
  response.writeHead(200, { "Content-Type": types[path.extname(full)] || "application/octet-stream", "Cache-Control": "max-age=3600" });
  fs.createReadStream(full).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}`;
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
  "--user-data-dir=" + fs.mkdtempSync(path.join(os.tmpdir(), "quelmar-bench-"))];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args: flags,
  defaultViewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });

// Before the first frame: the page, its scripts, the program and the first asset group.
const index = JSON.parse(fs.readFileSync(path.join(webDir, "assets.json")));
const first = ["index.html", "page.js", "audio-worklet.js", "quelmar.js", "quelmar.wasm", "assets.json", index.groups[0].file];
const gzipBytes = first.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 6 }).length, 0);
const restGzip = index.groups.slice(1).reduce((sum, group) => sum + group.gzipBytes, 0);

const page = await browser.newPage();
const firstFrames = [];
for (let visit = 0; visit < 6; visit++) {
  await page.goto(base + "/index.html" + (visit === 0 ? "?fresh=1" : ""));
  await page.waitForFunction(() => window.quelmar && window.quelmar.firstFrameMs !== null, { timeout: 30000 });
  firstFrames.push(await page.evaluate(() => window.quelmar.firstFrameMs));
}

await page.goto(base + "/index.html?script=tests/web/scripts/home_then_auto_fire.script&fresh=1");
const waitMark = (text) => page.waitForFunction((t) => window.quelmar && window.quelmar.trace().includes(`"text":"${t}"`), { timeout: 60000, polling: 50 }, text);
await waitMark("home");
await page.evaluate(() => window.quelmar.frameStats());
await waitMark("gun");
const home = await page.evaluate(() => window.quelmar.frameStats());
await waitMark("hold");
await page.evaluate(() => window.quelmar.frameStats());
await waitMark("end");
const hold = await page.evaluate(() => window.quelmar.frameStats());
await browser.close();
server.close();

const per = (stats) => `${(stats.totalMs / Math.max(1, stats.frames)).toFixed(2)} ms a frame (longest ${stats.maxMs.toFixed(1)} ms, ${stats.frames} frames)`;
console.log(`first painted frame: cold ${firstFrames[0].toFixed(0)} ms; warm ${firstFrames.slice(1).map((ms) => ms.toFixed(0)).join(", ")} ms`);
console.log(`before the first frame: ${(gzipBytes / 1048576).toFixed(2)} MiB gzip; the other groups ${(restGzip / 1048576).toFixed(2)} MiB gzip, after it`);
console.log(`main thread on home: ${per(home)}`);
console.log(`main thread in an automatic hold: ${per(hold)}`);
