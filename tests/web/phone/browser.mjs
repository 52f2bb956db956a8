// Helpers for the browser tests of the phone layer: Debian's chromium driven by puppeteer-core, a site
// built the way `make web` lays one out (the page, phone/, sw.js and build-files.json at the root), and
// recorded motion played into a page as devicemotion events.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const REPO = join(here, "..", "..", "..");
const require = createRequire(join(REPO, "tests", "web", "package.json"));
const puppeteer = require("puppeteer-core");

export async function launchChromium(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "quelmar-chromium-"));
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args,
    // Our own profile directory, so the browser's storage starts empty and is thrown away after.
    userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return browser;
}

// A fresh site in a temporary folder: the test page, the phone layer in phone/, and whatever `files`
// (path -> contents) the test adds; stamped for the service worker unless `stamp` is false.
export async function buildSite(files = {}, { stamp = true } = {}) {
  const site = mkdtempSync(join(tmpdir(), "quelmar-site-"));
  cpSync(join(REPO, "platform", "web", "phone"), join(site, "phone"), { recursive: true });
  cpSync(join(here, "site", "index.html"), join(site, "index.html"));
  writeSiteFiles(site, files);
  if (stamp) await restamp(site);
  return site;
}

export function writeSiteFiles(site, files) {
  for (const [path, contents] of Object.entries(files)) {
    mkdirSync(dirname(join(site, path)), { recursive: true });
    writeFileSync(join(site, path), contents);
  }
}

export async function restamp(site) {
  const { stampBuild } = await import(join(REPO, "platform", "web", "phone", "stamp-build.mjs"));
  return stampBuild(site);
}

export function recording(name) {
  return JSON.parse(readFileSync(join(here, "fixtures", `${name}.json`), "utf8"));
}

// Plays recorded samples into the page as devicemotion events carrying the recording's own times, so
// the detector sees the recorded rhythm however fast the page runs. Resolves to the page's shake count.
export async function playMotion(page, samples, shakeCount = "window.shakes") {
  return page.evaluate(
    (samples, countExpression) => {
      // Each recording starts after the one before it, as sensor time only runs forward.
      const base = Math.max(performance.now(), window.motionClockEnd ?? 0) + 1000;
      window.motionClockEnd = base + samples[samples.length - 1].t;
      for (const s of samples) {
        const event = new DeviceMotionEvent("devicemotion", {
          accelerationIncludingGravity: { x: s.x, y: s.y, z: s.z },
          interval: 16,
        });
        Object.defineProperty(event, "timeStamp", { value: base + s.t });
        window.dispatchEvent(event);
      }
      return (0, eval)(countExpression);
    },
    samples,
    shakeCount,
  );
}
