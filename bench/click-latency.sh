#!/usr/bin/env bash
# How long a real click takes to reach the audio output in the window: under Xvfb, with SDL's disk audio
# driver writing what the device plays to a file, a first gun is opened and its fire area clicked CLICKS
# times at irregular moments (XTest presses). For each click the file's length at that moment says where
# the output stood; the shot's onset is the first loud sample after it. Prints each latency and the
# median, lowest and highest, in milliseconds.
#   bench/click-latency.sh BUILD_DIR [CLICKS]
# The disk driver writes a buffer at a time: where the output stood at a click is taken as the end of the
# last buffer written plus the time since; the press (through XTest) comes at a random moment of the
# buffer period. The gun has 15 rounds: at most 15 clicks make a sound.
set -euo pipefail
build=${1:?build folder, e.g. build/release}
clicks=${2:-12}
here=$(cd "$(dirname "$0")/.." && pwd)
quelmar=$build/platform/desktop/quelmar
work=$(mktemp -d)
trap 'cp "$work"/log.txt /tmp/click-latency-log.txt 2>/dev/null; rm -rf "$work"' EXIT
"$quelmar" --headless --data-dir "$work/data" --script "$here/tests/e2e/launch_to_welcome.script" >/dev/null
cat > "$work/to-gun.script" <<'SCRIPT'
wait 7
tap WelcomeView/nextButton
wait 2
tap SelectModeView/Gun
wait 2
tap SelectPreviewItemView/Item1
wait 3
mark ready
wait 120
SCRIPT

export QUELMAR_BIN=$quelmar QUELMAR_WORK=$work QUELMAR_CLICKS=$clicks
xvfb-run -a -s "-screen 0 1280x1100x24" bash -c '
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$QUELMAR_WORK/out.raw" "$QUELMAR_BIN" --data-dir "$QUELMAR_WORK/data" \
    --ad-auto-close 1 --script "$QUELMAR_WORK/to-gun.script" --trace "$QUELMAR_WORK/trace.jsonl" >"$QUELMAR_WORK/log.txt" 2>&1 &
  pid=$!
  python3 - <<PY
import ctypes, os, random, subprocess, time, json, struct
# The click goes straight through the XTest extension: no program to start between the moment taken and
# the press.
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
def press(down):
    xtst.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
    x11.XFlush(display)
work = os.environ["QUELMAR_WORK"]; clicks = int(os.environ["QUELMAR_CLICKS"])
raw = work + "/out.raw"; trace = work + "/trace.jsonl"
deadline = time.time() + 40
while time.time() < deadline:
    if os.path.exists(trace) and b"ready" in open(trace, "rb").read(): break
    time.sleep(0.1)
window = subprocess.check_output(["xdotool", "search", "--name", "^Quelmar$"]).split()[0].decode()
subprocess.check_call(["xdotool", "mousemove", "--window", window, "225", "400"])
time.sleep(0.5)
FRAME_BYTES = 4; RATE = 44100
marks = []
sent = []
for k in range(clicks):
    time.sleep(random.uniform(0.45, 0.8))
    # Two writes of the device buffer: where the output stands, and how long a buffer lasts.
    size = os.path.getsize(raw)
    while os.path.getsize(raw) == size: pass
    first = time.perf_counter()
    size = os.path.getsize(raw)
    while True:
        now = os.path.getsize(raw)
        if now != size: break
    written = time.perf_counter()
    # A click at any moment of the buffer period, as a finger would come.
    time.sleep(random.uniform(0.0, written - first))
    start = time.perf_counter()
    press(True)
    sent.append((time.perf_counter() - start) * 1000.0)
    time.sleep(0.05)
    press(False)
    position = now / FRAME_BYTES / RATE + (start - written)
    marks.append(position)
time.sleep(1.0)
data = open(raw, "rb").read()
n = len(data) // 4
samples = struct.unpack("<%dh" % (n * 2), data[: n * 4])
mono = [abs(samples[2 * i]) for i in range(n)]
latencies = []
for position in marks:
    i = int(position * RATE)
    while i < n and mono[i] < 1600: i += 1  # about -26 dBFS: the shot, not the noise floor
    if i < n: latencies.append((i / RATE - position) * 1000.0)
for value in latencies: print("click to sound: %.1f ms" % value)
latencies.sort()
if latencies:
    print("median %.1f ms, lowest %.1f ms, highest %.1f ms over %d clicks" % (latencies[len(latencies) // 2], latencies[0], latencies[-1], len(latencies)))
sent.sort()
print("sending a press: median %.2f ms" % sent[len(sent) // 2])
PY
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
'
