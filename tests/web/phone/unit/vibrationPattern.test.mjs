import assert from "node:assert/strict";
import { test } from "node:test";

import { vibrationPattern } from "../../../../platform/web/phone/vibrationPattern.js";

const full = (durationMs, amplitude = 1, frequency = 1) => ({ amplitude, frequency, durationMs });

test("each frame's requests become one pattern that keeps length and rhythm", async (t) => {
  const cases = [
    ["a shot's haptic and its 50 ms buzz are one buzz", [full(50), { ms: 50 }], [50]],
    ["a plain buzz", [{ ms: 50 }], [50]],
    ["a taser tick (0.8 of a 0.1 s tick)", [full(80, 0.8, 0.6)], [80]],
    ["the bomb's blast", [full(800)], [800]],
    ["a clipper play as long as its clip", [full(1250, 0.8, 0.6)], [1250]],
    ["the longest of a frame's requests sets the length", [{ ms: 50 }, full(800), full(80, 0.8, 0.6)], [800]],
    ["a weak slow pattern is pulsed, its length kept", [full(100, 0.375, 0)], [20, 20, 20, 20, 20]],
    ["a weak fast pattern pulses faster", [full(60, 0.375, 1)], [10, 10, 10, 10, 10]],
    ["a buzz laid over a weak pattern fills its first pulses", [full(100, 0.375, 0), { ms: 30 }], [30, 10, 20, 20, 20]],
    ["a half-strength pattern is on for two thirds of each pulse", [full(80, 0.5, 0)], [27, 13, 27]],
    ["just under full strength, pauses too short to feel make one buzz", [full(80, 0.7, 0)], [80]],
    ["fractional milliseconds are rounded", [{ ms: 49.6 }], [50]],
    ["a buzz beyond what browsers accept is cut to 10 s", [{ ms: 20000 }], [10000]],
    ["a weak pattern too long to spell out stays one buzz", [full(5000, 0.3, 1)], [5000]],
  ];
  for (const [name, requests, expected] of cases) {
    await t.test(name, () => assert.deepEqual(vibrationPattern(requests), expected));
  }
});

test("requests that ask for nothing, or are malformed, give no pattern", async (t) => {
  const cases = [
    ["no requests", []],
    ["a zero buzz", [{ ms: 0 }]],
    ["a negative buzz", [{ ms: -5 }]],
    ["no amplitude", [full(50, 0)]],
    ["no duration", [full(0)]],
    ["a number that is not one", [{ ms: Number.NaN }, full(Infinity)]],
    ["strings instead of numbers", [{ ms: "50" }, { amplitude: "1", durationMs: 50 }]],
    ["not requests at all", [null, 7, "buzz", undefined]],
    ["not a list", "50"],
    ["nothing", undefined],
  ];
  for (const [name, requests] of cases) {
    await t.test(name, () => assert.deepEqual(vibrationPattern(requests), []));
  }
});

test("a malformed request next to a good one leaves the good one whole", () => {
  assert.deepEqual(vibrationPattern([null, { ms: "x" }, { ms: 50 }]), [50]);
});

test("out-of-range amplitude and frequency are clamped, not rejected", () => {
  assert.deepEqual(vibrationPattern([{ amplitude: 3, frequency: -2, durationMs: 40 }]), [40]);
  assert.deepEqual(vibrationPattern([{ amplitude: 0.375, frequency: 9, durationMs: 40 }]), [10, 10, 10]);
});
