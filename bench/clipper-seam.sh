#!/usr/bin/env bash
# How the hair clipper's loop joins in the window: under Xvfb, with SDL's disk audio driver writing what
# the device plays to a file, each clipper is opened, the loop turned on and the buzz started; after a few
# joins it is stopped. The output is then taken apart play by play: each play's first sample is found
# (the plays before it subtracted, the clip matched against what is left), so the figures are where each
# play really started against where it should have (one period, the clip's length less its overlap,
# after the one before) and the level across each join: the quietest 10 ms window from a period's end to
# the overlap's end against the median 10 ms level of the steady buzz, in dB, and clipped samples there;
# beside them the steady buzz's own quietest 10 ms window, which the joins of exact starts match.
#   bench/clipper-seam.sh BUILD_DIR [ITEM...]    (items 1 to 10; all of them by default)
# The disk driver sleeps a whole number of milliseconds a buffer (DELAY, 6 by default: 256 frames each 6 ms
# and its writes, about 4 % slower than real time; SDL's own 5 runs about 15 % fast), so the device's clock is
# not the wall's: a start timed by the wall lands off by that much, one placed by the mixer does not.
# Needs xvfb-run and Debian's python3 with numpy (python3-numpy).
set -euo pipefail
build=${1:?build folder, e.g. build/release}
shift
items=("$@")
[ ${#items[@]} -eq 0 ] && items=(1 2 3 4 5 6 7 8 9 10)
here=$(cd "$(dirname "$0")/.." && pwd)
quelmar=$build/platform/desktop/quelmar
assets=$build/assets
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
"$quelmar" --headless --data-dir "$work/data" --script "$here/tests/e2e/launch_to_welcome.script" >/dev/null
echo '{"native_category": 0}' > "$work/remote.json"

# Item lengths and overlaps as the app plays them: the catalogue's length, the view's overlap.
overlaps=(0.3 0.3 0.45 0.45 0.45 0.45 0.45 0.8 0.35 0.35)

for item in "${items[@]}"; do
  length=$(/usr/bin/python3 -c "
import json,sys
for a in json.load(open('$assets/catalogue.json'))['entries']:
    if a['address'] == 'Assets/SFX/Hair Clipper/Hair Clipper_$item.wav': print(a['lengthSeconds'])")
  overlap=${overlaps[$((item - 1))]}
  # Four joins: the first play, four more, then the stop (a little later, for a device clock that runs slow).
  run=$(/usr/bin/python3 -c "print(round(4.3 * ($length - $overlap) + $overlap + 0.3, 2))")
  # The list without its native ad, scrolled for the lower rows.
  scroll=""
  [ "$item" -ge 7 ] && scroll=$'swipe 540 700 540 1900\nwait 1.5'
  cat > "$work/clipper.script" <<SCRIPT
wait 7
tap WelcomeView/nextButton
wait 2
tap SelectModeView/HairClipper
wait 2
$scroll
tap SelectPreviewItemView/Item$item
wait 2
expect-view HairClipperGameView
tap HairClipperGameView/loopModeToggle
wait 0.5
mark start
tap HairClipperGameView/startButton
wait $run
tap HairClipperGameView/stopButton
mark stopped
wait 1
quit
SCRIPT
  rm -f "$work/out.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SDL_DISKAUDIODELAY=${DELAY:-6} xvfb-run -a -s "-screen 0 1280x1100x24" \
    "$quelmar" --data-dir "$work/data" --remote-config "$work/remote.json" --ad-auto-close 1 --script "$work/clipper.script" \
    --trace "$work/trace.jsonl" >"$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
  /usr/bin/python3 - "$work/out.raw" "$assets/sounds/clipper/HairClipper_$item.wav" "$length" "$overlap" "$item" <<'PY'
import sys, wave
import numpy as np
raw, clip_file, length, overlap, item = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
RATE = 44100
out = np.frombuffer(open(raw, "rb").read(), dtype="<i2").astype(np.float64)[0::2]
with wave.open(clip_file) as w:
    assert w.getframerate() == RATE and w.getsampwidth() == 2
    clip = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
    if w.getnchannels() == 2: clip = clip[0::2]
period = int(round((length - overlap) * RATE))
fade = len(clip) - period
probe = clip[fade:fade + 8192]  # past the fade-in: the play's own sound

def find(residual, lo, hi):
    # The first start among lo..hi where what is left matches the play's steady part to the sample
    # (normalised correlation above 0.999), else the best match.
    lo = max(lo, 0)
    segment = residual[lo + fade: hi + fade + len(probe)]
    if len(segment) < len(probe): return None
    n = 1 << int(np.ceil(np.log2(len(segment) + len(probe))))
    corr = np.fft.irfft(np.fft.rfft(segment, n) * np.conj(np.fft.rfft(probe, n)), n)[: len(segment) - len(probe) + 1]
    energy = np.concatenate(([0.0], np.cumsum(segment * segment)))
    energy = energy[len(probe):] - energy[: len(segment) - len(probe) + 1]
    score = np.where(corr > 0, corr * corr / (np.maximum(energy, 1e-9) * np.dot(probe, probe)), 0.0)
    global find_score
    exact = np.nonzero(score > 0.999)[0]
    at = int(exact[0] if len(exact) else np.argmax(score))
    find_score = score[at]
    return lo + at

residual = out.copy()
starts = []
first = find(residual, 0, len(out) - len(clip))
while first is not None and first + fade + len(probe) <= len(out):
    if starts and find_score < 0.999: break
    starts.append(first)
    n = min(len(clip), len(residual) - first)  # the last may be cut by the stop
    residual[first:first + n] -= clip[:n]
    # A device clock off real time moves a late start by much of a period.
    first = find(residual, first + period // 2, first + period * 3 // 2)
if len(starts) < 2:
    print("clipper %s: fewer than two plays found" % item); sys.exit(1)
win = RATE // 100
def rms(a, b):
    x = out[a:b]
    return np.sqrt(np.mean(x * x)) if len(x) else 0.0
steady = []
for s in starts[:-1]:  # the last is cut short by the stop
    for a in range(s + fade, s + period - win, win): steady.append(rms(a, a + win))
level = np.median(steady)
# The buzz's own swing, for comparison: its quietest 10 ms window away from the joins.
quietest = 20 * np.log10(max(min(steady), 1e-9) / level)
dips, errors, clipped = [], [], 0
for previous, s in zip(starts, starts[1:]):
    errors.append(s - previous - period)
    # From the earlier of the two (the next start, the previous play's period end) to the later of the
    # overlap's ends, in 10 ms windows.
    a, b = min(s, previous + period), max(s, previous + period) + fade
    lows = [rms(x, x + win) for x in range(a, b - win + 1, win // 2)]
    dips.append(20 * np.log10(max(min(lows), 1e-9) / level))
    clipped += int(np.sum(np.abs(out[a:b]) >= 32767))
left = max(np.max(np.abs(residual[min(s, p + period):max(s, p + period) + fade])) for p, s in zip(starts, starts[1:]))
print("clipper %s: period %d frames, %d joins; start error (frames) %s; dip (dB) %s; clipped samples %d; "
      "largest sample left across the joins after taking the plays out %d; the steady buzz's quietest 10 ms %.1f dB" %
      (item, period, len(errors), " ".join("%+d" % e for e in errors), " ".join("%.1f" % d for d in dips),
       clipped, left, quietest))
PY
done
