// The phone layer in Debian's chromium: vibration, the torch and its refusal, shakes from devicemotion,
// the manifest, the service worker offline and across builds, and a reminder shown by the worker.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { buildSite, launchChromium, playMotion, recording, restamp, writeSiteFiles } from "./browser.mjs";
import { StaticServer } from "./server.mjs";

let browser;
let site;
let server;

before(async () => {
  site = await buildSite({ "data/asset.bin": assetBytes(1) });
  server = await new StaticServer(site).start();
  browser = await launchChromium(["--use-fake-device-for-media-stream"]);
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (site) rmSync(site, { recursive: true, force: true });
});

// 4 KiB whose every byte says which build it belongs to, and where.
function assetBytes(build) {
  return Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 7 + build * 31) & 0xff));
}

// A page of a fresh, isolated browser context (its own storage, permissions and workers).
async function freshPage({ beforeLoad, query = "" } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(`${server.origin}/index.html${query}`);
  await page.waitForFunction(() => window.phoneReady === true);
  return { context, page };
}

async function setPermission(context, name, setting) {
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setPermission", {
    permission: { name },
    setting,
    origin: server.origin,
    browserContextId: context.id,
  });
  await session.detach();
}

const logOf = (page) => page.evaluate(() => window.phoneLog.slice());

describe("vibration", () => {
  test("a frame's requests are one navigator.vibrate call with the pattern", async () => {
    const { context, page } = await freshPage({
      beforeLoad: () => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => {
          window.vibrations.push(pattern);
          return true;
        };
      },
    });
    const results = await page.evaluate(() => [
      // A shot in Single: the recoil's haptic and the bridge's Vibrate(50), asked in the same frame.
      phone.vibrate([{ amplitude: 1, frequency: 1, durationMs: 50 }, { ms: 50 }]),
      // Three ticks of a held taser, one frame each.
      ...[0, 1, 2].map(() => phone.vibrate([{ amplitude: 0.8, frequency: 0.6, durationMs: 80 }])),
      // The bomb's blast.
      phone.vibrate([{ amplitude: 1, frequency: 1, durationMs: 800 }]),
    ]);
    assert.deepEqual(results, [true, true, true, true, true]);
    assert.deepEqual(await page.evaluate(() => window.vibrations), [[50], [80], [80], [80], [800]]);
    await context.close();
  });

  test("without navigator.vibrate the call says so once in the log and the caller shakes the screen", async () => {
    const { context, page } = await freshPage({ beforeLoad: () => delete Navigator.prototype.vibrate });
    assert.deepEqual(await page.evaluate(() => [phone.vibrate([{ ms: 50 }]), phone.vibrate([{ ms: 50 }])]), [false, false]);
    assert.equal((await logOf(page)).filter((line) => line.includes("vibration")).length, 1);
    await context.close();
  });
});

describe("torch", () => {
  // A camera whose track has a torch, recording what the page asks of it.
  const torchCamera = () => {
    window.torch = { asks: 0, constraints: [], stopped: 0 };
    const track = {
      kind: "video",
      getCapabilities: () => ({ torch: true }),
      applyConstraints: async (c) => void window.torch.constraints.push(c.advanced[0].torch),
      stop: () => window.torch.stopped++,
    };
    navigator.mediaDevices.getUserMedia = async () => {
      window.torch.asks++;
      return { getVideoTracks: () => [track], getTracks: () => [track] };
    };
  };

  test("with the camera refused the flash stands in, and the camera is never asked again", async () => {
    const context = await browser.createBrowserContext();
    await setPermission(context, "camera", "denied");
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      window.cameraAsks = 0;
      const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = (c) => {
        window.cameraAsks++;
        return ask(c);
      };
    });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.phoneReady === true);
    // The first pulse asks (within the tap that caused it, or at the next tap); the browser refuses.
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await page.mouse.click(20, 20);
    await page.waitForFunction(() => phone.status().torch === "off");
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await page.mouse.click(20, 20);
    assert.equal(await page.evaluate(() => window.cameraAsks), 1);
    assert.equal((await logOf(page)).filter((line) => line.includes("camera refused")).length, 1, (await logOf(page)).join("\n"));
    // The refusal is kept for the install: a new visit does not ask.
    await page.reload();
    await page.waitForFunction(() => window.phoneReady === true);
    await page.mouse.click(20, 20);
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await page.mouse.click(20, 20);
    assert.equal(await page.evaluate(() => window.cameraAsks), 0);
    await context.close();
  });

  test("a camera without a torch leaves the flash to the caller", async () => {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(server.origin, ["camera"]);
    const page = await context.newPage();
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.phoneReady === true);
    await page.mouse.click(20, 20);
    await page.evaluate(() => phone.torchPulse(0.1));
    await page.waitForFunction(() => phone.status().torch === "off");
    assert.ok((await logOf(page)).some((line) => line.includes("no torch")), (await logOf(page)).join("\n"));
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), false);
    await context.close();
  });

  test("a torch track is switched on for a pulse, off after it, and let go when the page is hidden", async () => {
    const { context, page } = await freshPage({ beforeLoad: torchCamera });
    await page.mouse.click(20, 20);
    await page.evaluate(() => phone.torchPulse(0.1));
    await page.waitForFunction(() => phone.status().torch === "ready");
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), true);
    await page.waitForFunction(() => window.torch.constraints.at(-1) === false);
    assert.deepEqual(await page.evaluate(() => window.torch.constraints), [true, false]);
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    assert.deepEqual(await page.evaluate(() => [window.torch.stopped, window.visibility]), [1, [true]]);
    // Back in view, the next pulse opens the camera again, without a prompt, and lights the torch.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    assert.equal(await page.evaluate(() => phone.torchPulse(0.1)), true);
    await page.waitForFunction(() => window.torch.constraints.length === 4);
    assert.deepEqual(await page.evaluate(() => [window.torch.asks, window.torch.constraints]), [2, [true, false, true, false]]);
    await context.close();
  });
});

describe("shake", () => {
  test("the test shake fires once and the recorded lifts fire nothing", async () => {
    const { context, page } = await freshPage();
    // Where the browser asks for motion, the first tap asks; never the load.
    assert.equal(await page.evaluate(() => phone.status().motion), "waiting");
    await page.mouse.click(20, 20);
    await page.waitForFunction(() => phone.status().motion === "listening");
    assert.equal(await playMotion(page, recording("lift").samples), 0);
    assert.equal(await playMotion(page, recording("lift-brisk").samples), 0);
    assert.equal(await playMotion(page, recording("shake-square").samples), 1);
    await context.close();
  });
});

describe("manifest", () => {
  test("the page's manifest is found and valid, with both icons", async () => {
    const { context, page } = await freshPage();
    const session = await page.createCDPSession();
    const manifest = await session.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, "Quelmar");
    assert.equal(parsed.display, "standalone");
    assert.equal(parsed.orientation, "portrait");
    for (const size of [192, 512]) {
      const icon = await page.evaluate(async (size) => {
        const response = await fetch(`phone/icon-${size}.png`);
        const bitmap = await createImageBitmap(await response.blob());
        return [response.status, bitmap.width, bitmap.height];
      }, size);
      assert.deepEqual(icon, [200, size, size]);
    }
    await context.close();
  });
});
