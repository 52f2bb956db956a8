// The page's audio output: plays the blocks of interleaved stereo samples the app's mixer sends from
// the main thread (at most 512 frames each). It starts, and starts again after running dry, only once a
// small cushion is queued, so the main thread's uneven frames do not reach the speaker as clicks.
const CUSHION_FRAMES = 1024;
// Queued sound is latency: the page's clock and the speaker's drift apart, and a queue left to fill up
// to its limit keeps every later tap that late. Past the limit the queue is cut back to the cushion.
const MAX_QUEUED_FRAMES = 3 * CUSHION_FRAMES;

class QuelmarOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.offset = 0; // frames of queue[0] already played
    this.queued = 0;
    this.playing = false;
    this.port.onmessage = (event) => {
      const block = event.data;
      this.queue.push(block);
      this.queued += block.length / 2;
      // Far behind (a stalled page): the oldest sound goes rather than all of it playing late.
      if (this.queued <= MAX_QUEUED_FRAMES) return;
      while (this.queued - (this.queue[0].length / 2 - this.offset) >= CUSHION_FRAMES && this.queue.length > 1) {
        const dropped = this.queue.shift();
        this.queued -= dropped.length / 2 - this.offset;
        this.offset = 0;
      }
    };
  }

  process(_inputs, outputs) {
    const output = outputs[0];
    const left = output[0];
    const right = output[1] || output[0];
    const frames = left.length;
    if (!this.playing && this.queued >= CUSHION_FRAMES) this.playing = true;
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
    if (written < frames) {
      left.fill(0, written);
      if (right !== left) right.fill(0, written);
      if (this.queue.length === 0) this.playing = false;
    }
    return true;
  }
}

registerProcessor("quelmar-output", QuelmarOutput);
