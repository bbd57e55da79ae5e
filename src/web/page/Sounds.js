// The three sound players' output through Web Audio. The sounds are fetched and decoded
// before the device opens them; a browser plays nothing until the page's first user gesture,
// so until then a play is silently dropped rather than queued to burst out later. A browser
// without Web Audio plays the game in silence: the sounds are still fetched and their lengths
// read from their headers, so that the device times its sequences as with sound.
// Opening the sound output can hold the page up for a long moment, so it is opened only once
// the page is ready (wake), or at the first gesture if that comes sooner; the sounds are
// decoded meanwhile without it.

const AudioContextClass = window.AudioContext || window.webkitAudioContext;
const OfflineContextClass = window.OfflineAudioContext || window.webkitOfflineAudioContext;

export class Sounds {
  constructor(folder) {
    this.folder = folder;
    this.ctx = null;            // the sound output, once woken
    // Decodes without opening the output; where there is no such thing, the output decodes.
    this.decoder = AudioContextClass && OfflineContextClass ? new OfflineContextClass(1, 1, 44100) : null;
    this.decoded = new Map();   // "SOUND/START.WAV" -> AudioBuffer or Error
    this.channels = [];         // channel -> AudioBuffer
    this.playing = [];          // channel -> AudioBufferSourceNode
    this.errors = [];
    this.muted = false;
    this.silent = !AudioContextClass;  // no sound output at all
    if (AudioContextClass && !this.decoder)
      this.wake();
    this.unlockOnGesture();
  }

  // Opens the sound output, if it is not open yet.
  wake() {
    if (!this.ctx && AudioContextClass)
      this.ctx = new AudioContextClass();
  }

  async load(names) {
    await Promise.all(names.map(async (name) => {
      const key = `SOUND/${name}`;
      try {
        const response = await fetch(`${this.folder}/${name}`);
        if (!response.ok)
          throw new Error(`${key}: ${response.status} ${response.statusText}`);
        const bytes = await response.arrayBuffer();
        const decoder = this.decoder || this.ctx;
        this.decoded.set(key, decoder ? await decoder.decodeAudioData(bytes) : { duration: waveSeconds(bytes, key) });
      } catch (e) {
        this.decoded.set(key, e instanceof Error ? e : new Error(`${key}: ${e}`));
      }
    }));
  }

  // The device asks by its relative path, "./SOUND/START.WAV" or ".\SOUND\START.WAV".
  open(channel, path) {
    const key = path.replace(/\\/g, '/').replace(/^\.\//, '');
    const found = this.decoded.get(key);
    if (!found || found instanceof Error) {
      this.errors[channel] = found ? found.message : `${key}: no such sound`;
      return -1;
    }
    this.channels[channel] = found;
    return Math.round(found.duration * 1000);
  }

  error(channel) { return this.errors[channel] || ''; }

  setMuted(muted) {
    this.muted = muted;
    if (muted)
      this.playing.forEach((_, channel) => this.stop(channel));
  }

  play(channel, fromMs) {
    this.stop(channel);
    const buffer = this.channels[channel];
    if (!buffer || !this.ctx || this.muted || this.ctx.state !== 'running')
      return;
    const source = this.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(this.ctx.destination);
    source.onended = () => { if (this.playing[channel] === source) this.playing[channel] = null; };
    source.start(0, Math.min(fromMs / 1000, buffer.duration));
    this.playing[channel] = source;
  }

  stop(channel) {
    const source = this.playing[channel];
    this.playing[channel] = null;
    if (source) {
      source.onended = null;
      source.stop();
    }
  }

  // The platform's beep: a short tone of our own.
  beep() {
    if (!this.ctx || this.muted || this.ctx.state !== 'running')
      return;
    const osc = this.ctx.createOscillator();
    const gain = this.ctx.createGain();
    osc.type = 'square';
    osc.frequency.value = 880;
    gain.gain.value = 0.08;
    osc.connect(gain).connect(this.ctx.destination);
    const t = this.ctx.currentTime;
    osc.start(t);
    osc.stop(t + 0.12);
  }

  unlockOnGesture() {
    if (this.silent)
      return;
    const events = ['pointerup', 'keydown', 'touchend', 'click'];
    const unlock = () => {
      this.wake();
      this.ctx.resume().then(() => {
        if (this.ctx.state === 'running')
          events.forEach((e) => document.removeEventListener(e, unlock, true));
      }, () => {});
    };
    events.forEach((e) => document.addEventListener(e, unlock, true));
  }
}

// The length of a RIFF wave file's sound, from its format and data chunks.
function waveSeconds(buffer, key) {
  const view = new DataView(buffer);
  const tag = (at) => String.fromCharCode(...new Uint8Array(buffer, at, 4));
  if (buffer.byteLength < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE')
    throw new Error(`${key}: not a wave file`);
  let byteRate = 0;
  for (let at = 12; at + 8 <= buffer.byteLength;) {
    const size = view.getUint32(at + 4, true);
    if (tag(at) === 'fmt ' && at + 16 <= buffer.byteLength)
      byteRate = view.getUint32(at + 16, true);
    if (tag(at) === 'data' && byteRate > 0)
      return Math.min(size, buffer.byteLength - at - 8) / byteRate;
    at += 8 + size + (size & 1);
  }
  throw new Error(`${key}: a wave file without sound data`);
}
