// The page's audio output: plays the blocks of interleaved stereo samples the app's mixer sends from
// the main thread (at most 512 frames each). The page mixes only as much as keeps a small cushion
// queued here, so a sound started by a tap is heard a few render quanta later: every REPORT_FRAMES this
// tells the page how many frames it has taken from the queue and how often it ran dry.
// It starts, and starts again after running dry, only once START_FRAMES are queued. A `{clear}` message
// drops the queue (the page sends it only when all of it is silence).
const START_FRAMES = 256;
const REPORT_FRAMES = 256;
// A stalled page can still send a burst: past this much queued, the oldest sound goes rather than all
// of it playing late.
const MAX_QUEUED_FRAMES = 8192;

class QuelmarOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.offset = 0; // frames of queue[0] already played
    this.queued = 0;
    this.playing = false;
    this.consumed = 0; // frames taken from the queue, played or dropped
    this.underruns = 0;
    this.sinceReport = 0;
    this.port.onmessage = (event) => {
      const block = event.data;
      if (block.clear !== undefined) {
        // The page starts a sound at once: what is queued (silence) goes, and the stream stands at the
        // frames the page has sent.
        this.queue = [];
        this.offset = 0;
        this.queued = 0;
        this.playing = false;
        this.consumed = block.clear;
        return;
      }
      this.queue.push(block);
      this.queued += block.length / 2;
      while (this.queued > MAX_QUEUED_FRAMES && this.queue.length > 1) {
        const dropped = this.queue.shift().length / 2 - this.offset;
        this.queued -= dropped;
        this.consumed += dropped;
        this.offset = 0;
      }
    };
  }

  process(_inputs, outputs) {
    const output = outputs[0];
    const left = output[0];
    const right = output[1] || output[0];
    const frames = left.length;
    if (!this.playing && this.queued >= START_FRAMES) this.playing = true;
    let written = 0;
    while (this.playing && written < frames && this.queue.length > 0) {
      const block = this.queue[0];
      const available = block.length / 2 - this.offset;
      const count = Math.min(available, frames - written);
      for (let i = 0; i < count; i++) {
        left[written + i] = block[(this.offset + i) * 2];
        right[written + i] = block[(this.offset + i) * 2 + 1];
      }
      written += count;
      this.offset += count;
      this.queued -= count;
      if (this.offset * 2 >= block.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    this.consumed += written;
    if (written < frames) {
      left.fill(0, written);
      if (right !== left) right.fill(0, written);
      if (this.playing && this.queue.length === 0) {
        this.playing = false;
        this.underruns++;
      }
    }
    this.sinceReport += frames;
    if (this.sinceReport >= REPORT_FRAMES) {
      this.sinceReport = 0;
      // `frame`: the output's frame count as this report leaves, to which the page adds what plays after.
      this.port.postMessage({ consumed: this.consumed, underruns: this.underruns, frame: currentFrame + frames });
    }
    return true;
  }
}

registerProcessor("quelmar-output", QuelmarOutput);
