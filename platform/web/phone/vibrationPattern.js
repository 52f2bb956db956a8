// What one frame asked of the vibrator, as one navigator.vibrate pattern: [on, off, on, ...] in ms.
//
// Requests are haptic patterns {amplitude, frequency, durationMs} and plain buzzes {ms}. All requests of a
// frame start together, so they are laid over each other (a shot's haptic and its 50 ms buzz are one
// 50 ms buzz) and the next frame's call replaces what still runs, which keeps a tick's rhythm. A browser's
// vibrator has no strength setting: a weak pattern is given as short pulses whose share of on-time
// follows its amplitude, at a pulse rate that follows its frequency.

// At or above this amplitude a pattern is one unbroken buzz.
export const FULL_STRENGTH = 0.75;
// Pulse period at frequency 0 and 1: a slow throb up to a fast buzz.
export const SLOW_PERIOD_MS = 40;
export const FAST_PERIOD_MS = 20;
// Vibrator motors do not start or stop faster than this; shorter pieces would be lost.
export const MIN_SEGMENT_MS = 10;
// Browsers refuse or cut patterns beyond these (chromium: 10 s in all, 99 entries).
export const MAX_PATTERN_MS = 10000;
export const MAX_ENTRIES = 99;

function finite(value) {
  return typeof value === "number" && Number.isFinite(value);
}

function clamp01(value) {
  return Math.min(1, Math.max(0, value));
}

// The on-intervals [start, end) in ms of one request; none for a request that asks for nothing or is
// malformed.
export function requestIntervals(request) {
  if (request === null || typeof request !== "object") return [];
  if ("ms" in request) {
    if (!finite(request.ms)) return [];
    const ms = Math.min(MAX_PATTERN_MS, Math.round(request.ms));
    return ms > 0 ? [[0, ms]] : [];
  }
  if (!finite(request.amplitude) || !finite(request.durationMs)) return [];
  const amplitude = clamp01(request.amplitude);
  const duration = Math.min(MAX_PATTERN_MS, Math.round(request.durationMs));
  if (amplitude <= 0 || duration <= 0) return [];
  if (amplitude >= FULL_STRENGTH) return [[0, duration]];
  const frequency = finite(request.frequency) ? clamp01(request.frequency) : 0;
  const period = Math.round(SLOW_PERIOD_MS + (FAST_PERIOD_MS - SLOW_PERIOD_MS) * frequency);
  const on = Math.max(MIN_SEGMENT_MS, Math.round((period * amplitude) / FULL_STRENGTH));
  // Pauses too short to feel, or more pulses than a pattern may hold, make it one buzz.
  if (period - on < MIN_SEGMENT_MS || (2 * duration) / period > MAX_ENTRIES) return [[0, duration]];
  const intervals = [];
  for (let start = 0; start < duration; start += period) {
    const end = Math.min(start + on, duration);
    // A tail too short to be felt is dropped; a pattern keeps at least its first pulse.
    if (end - start >= MIN_SEGMENT_MS || start === 0) intervals.push([start, end]);
  }
  return intervals;
}

// The pattern for all requests of one frame; [] when nothing is to vibrate.
export function vibrationPattern(requests) {
  if (!Array.isArray(requests)) return [];
  const intervals = requests.flatMap(requestIntervals).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const merged = [];
  for (const [start, end] of intervals) {
    const last = merged[merged.length - 1];
    if (last && start <= last[1]) last[1] = Math.max(last[1], end);
    else merged.push([start, end]);
  }
  if (merged.length === 0) return [];
  // Every request starts at once, so the first buzz starts at 0 and the pattern needs no leading pause.
  const pattern = [];
  let at = 0;
  for (const [start, end] of merged) {
    if (pattern.length > 0) pattern.push(start - at);
    pattern.push(end - start);
    at = end;
  }
  if (pattern.length > MAX_ENTRIES) return [Math.min(MAX_PATTERN_MS, at)];
  return pattern;
}
