import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { DEFAULTS, ShakeDetector } from "../../../../platform/web/phone/shakeDetector.js";

const recording = (name) => JSON.parse(readFileSync(new URL(`../fixtures/${name}.json`, import.meta.url))).samples;

// The times (ms) at which a fresh detector decides a shake over the samples.
function shakesIn(samples, options) {
  const detector = new ShakeDetector(options);
  return samples.filter((sample) => detector.push(sample)).map((sample) => sample.t);
}

// ±30 m/s² along one axis, alternating every 16 ms, over a phone at rest with gravity along another.
function squareShake({ durationMs, restMs = 200, axis = "x", gravityAxis = "y" }) {
  const samples = [];
  for (let t = 0; t <= restMs + durationMs + restMs; t += 16) {
    const sample = { t, x: 0, y: 0, z: 0 };
    sample[gravityAxis] = 9.81;
    const moving = t >= restMs && t < restMs + durationMs;
    if (moving) sample[axis] += Math.floor((t - restMs) / 16) % 2 === 0 ? 30 : -30;
    samples.push(sample);
  }
  return samples;
}

test("the recorded lifts fire nothing", async (t) => {
  for (const name of ["lift", "lift-brisk"]) {
    await t.test(name, () => assert.deepEqual(shakesIn(recording(name)), []));
  }
});

test("the test shake (±30 m/s² every 16 ms for half a second) fires once, early in the shake", () => {
  const samples = recording("shake-square");
  const start = samples.find((s) => Math.abs(s.x) > 20).t;
  const shakes = shakesIn(samples);
  assert.equal(shakes.length, 1);
  assert.ok(shakes[0] - start <= 100, `decided ${shakes[0] - start} ms into the shake`);
});

test("a hand shaking the phone at 5 Hz for a second fires once", () => {
  assert.equal(shakesIn(recording("shake-hand")).length, 1);
});

test("a long shake fires again after each cool-down, never sooner", () => {
  const shakes = shakesIn(squareShake({ durationMs: 2000 }));
  assert.ok(shakes.length >= 2, `fired ${shakes.length} times`);
  for (let i = 1; i < shakes.length; i++) assert.ok(shakes[i] - shakes[i - 1] >= DEFAULTS.cooldownMs);
});

test("a lift followed by a shake fires once, for the shake", () => {
  const lift = recording("lift");
  const end = lift[lift.length - 1].t + 16;
  const shake = recording("shake-square").map((s) => ({ ...s, t: s.t + end }));
  const shakes = shakesIn([...lift, ...shake]);
  assert.equal(shakes.length, 1);
  assert.ok(shakes[0] >= end);
});

test("the shake is found whatever the axes' signs and directions", async (t) => {
  const cases = [
    ["as recorded", (s) => s],
    ["every axis negated (the other browsers' convention)", (s) => ({ t: s.t, x: -s.x, y: -s.y, z: -s.z })],
    ["phone lying flat, shaken along y", (s) => ({ t: s.t, x: s.z, y: s.x, z: s.y })],
  ];
  for (const [name, transform] of cases) {
    await t.test(name, () => {
      assert.equal(shakesIn(recording("shake-square").map(transform)).length, 1);
      assert.deepEqual(shakesIn(recording("lift").map(transform)), []);
    });
  }
});

test("a shake already under way when samples start is still found once", () => {
  const samples = squareShake({ durationMs: 500, restMs: 0 });
  assert.equal(shakesIn(samples).length, 1);
});

test("samples without gravity (devicemotion's acceleration) are taken as they are", () => {
  const linear = squareShake({ durationMs: 500 }).map((s) => ({ t: s.t, x: s.x, y: 0, z: 0, includesGravity: false }));
  assert.equal(shakesIn(linear).length, 1);
  const calm = linear.map((s) => ({ ...s, x: s.x / 4 }));
  assert.deepEqual(shakesIn(calm), []);
});

test("malformed samples and time running backwards are ignored without harm", () => {
  const detector = new ShakeDetector();
  for (const junk of [null, undefined, 5, {}, { t: 0, x: Number.NaN, y: 0, z: 9.81 }, { t: "0", x: 0, y: 0, z: 0 }]) {
    assert.equal(detector.push(junk), false);
  }
  const samples = recording("shake-square");
  let fired = 0;
  for (const sample of samples) {
    if (detector.push(sample)) fired++;
    // A stale sample from before this one (a browser's queue reordered) must not count as a push.
    if (detector.push({ ...sample, t: sample.t - 8, x: -sample.x })) fired++;
  }
  assert.equal(fired, 1);
});

test("reset forgets a shake in progress", () => {
  const samples = recording("shake-square");
  const detector = new ShakeDetector();
  const start = samples.findIndex((s) => Math.abs(s.x) > 20);
  for (const sample of samples.slice(0, start + 2)) assert.equal(detector.push(sample), false);
  detector.reset();
  // Two more pushes are not three reversals on their own.
  for (const sample of samples.slice(start + 2, start + 4)) assert.equal(detector.push(sample), false);
});
