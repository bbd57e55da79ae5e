// The three sound players' output through Web Audio. The sounds are fetched and decoded
// (plain PCM read straight from the file) before the device opens them; a browser plays nothing until the page's first user gesture,
// so until then a play is silently dropped rather than queued to burst out later. A browser
// without Web Audio plays the game in silence: the sounds are still fetched and their lengths
// read from their headers, so that the device times its sequences as with sound.
// Opening the sound output can hold the page up for a long moment, so it is opened only once
// the page is ready (wake), or at the first gesture if that comes sooner; the sounds are
// decoded meanwhile without it.

const AudioContextClass = window.AudioContext || window.webkitAudioContext;
const OfflineContextClass = window.OfflineAudioContext || window.webkitOfflineAudioContext;
// Wave files are little-endian; an Int16Array reads in the machine's own order.
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

export class Sounds {
  constructor(folder) {
    this.folder = folder;
    this.ctx = null;            // the sound output, once woken
    this.decoder = null;        // for a sound that is not plain PCM, made when one comes
    this.decoded = new Map();   // "SOUND/START.WAV" -> AudioBuffer or Error
    this.files = new Map();     // "SOUND/START.WAV" -> the file's bytes, for the core's check
    this.check = null;          // (bytes) => "" or why the sound is refused: the core's rule
    this.channels = [];         // channel -> AudioBuffer
    this.playing = [];          // channel -> AudioBufferSourceNode
    this.errors = [];
    this.muted = false;
    this.volume = 1;            // 0 to 1: the device's volume step, scaled
    this.silent = !AudioContextClass;  // no sound output at all
    if (AudioContextClass && !OfflineContextClass)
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
        this.files.set(key, bytes);
        let sound = AudioContextClass ? pcmBuffer(bytes, key) : { duration: wave(bytes, key).seconds };
        if (!sound)
          sound = await this.browserDecoder().decodeAudioData(bytes.slice(0));  // the decoder takes its copy away
        this.decoded.set(key, sound);
      } catch (e) {
        this.decoded.set(key, e instanceof Error ? e : new Error(`${key}: ${e}`));
      }
    }));
  }

  // Decodes without opening the output; where there is no such thing, the output decodes.
  browserDecoder() {
    if (!this.decoder && OfflineContextClass)
      this.decoder = new OfflineContextClass(1, 1, 44100);
    return this.decoder || this.ctx;
  }

  // The device asks by its relative path, "./SOUND/START.WAV" or ".\SOUND\START.WAV".
  open(channel, path) {
    const key = path.replace(/\\/g, '/').replace(/^\.\//, '');
    const found = this.decoded.get(key);
    if (!found || found instanceof Error) {
      this.errors[channel] = found ? found.message : `${key}: no such sound`;
      return -1;
    }
    // The same sounds as the desktop's take: its bounds on length, size, rate and format.
    const refused = this.check && this.files.has(key) ? this.check(this.files.get(key)) : '';
    if (refused) {
      this.errors[channel] = `${key}: ${refused}`;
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

  // From the next play on.
  setVolume(volume) { this.volume = volume; }

  play(channel, fromMs) {
    this.stop(channel);
    const buffer = this.channels[channel];
    if (!buffer || !this.ctx || this.muted || this.ctx.state !== 'running')
      return;
    const source = this.ctx.createBufferSource();
    source.buffer = buffer;
    const gain = this.ctx.createGain();
    gain.gain.value = this.volume;
    source.connect(gain).connect(this.ctx.destination);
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

// A RIFF wave file's format and where its sound data lies: {format, channels, rate, bits,
// at, length, seconds} (at and length in bytes).
function wave(buffer, key) {
  const view = new DataView(buffer);
  const tag = (at) => String.fromCharCode(...new Uint8Array(buffer, at, 4));
  if (buffer.byteLength < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE')
    throw new Error(`${key}: not a wave file`);
  let fmt = null;
  for (let at = 12; at + 8 <= buffer.byteLength;) {
    const size = view.getUint32(at + 4, true);
    if (tag(at) === 'fmt ' && at + 24 <= buffer.byteLength) {
      fmt = { format: view.getUint16(at + 8, true), channels: view.getUint16(at + 10, true), rate: view.getUint32(at + 12, true),
        byteRate: view.getUint32(at + 16, true), bits: view.getUint16(at + 22, true) };
    }
    if (tag(at) === 'data' && fmt && fmt.byteRate > 0) {
      const length = Math.min(size, buffer.byteLength - at - 8);
      return { ...fmt, at: at + 8, length, seconds: length / fmt.byteRate };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${key}: a wave file without sound data`);
}

// Plain 8- or 16-bit PCM, the sounds' own format, read straight into an AudioBuffer at the
// file's rate: there is nothing to decode, and the browser's decoder would only add its trip
// to another thread and back. Anything else (or a browser without AudioBuffer's constructor)
// gives null, for the browser's decoder.
function pcmBuffer(buffer, key) {
  const w = wave(buffer, key);
  const bytesPerSample = w.bits / 8;
  if (w.format !== 1 || (w.bits !== 8 && w.bits !== 16) || w.channels < 1 || typeof AudioBuffer !== 'function' ||
      (w.bits === 16 && !LITTLE_ENDIAN))
    return null;
  const frames = Math.floor(w.length / (bytesPerSample * w.channels));
  let sound;
  try {
    sound = new AudioBuffer({ numberOfChannels: w.channels, length: Math.max(1, frames), sampleRate: w.rate });
  } catch {
    return null;   // a rate or a channel count this browser does not take
  }
  // The samples copied out, so that they start where an Int16Array may.
  const data = buffer.slice(w.at, w.at + frames * w.channels * bytesPerSample);
  const pcm = w.bits === 16 ? new Int16Array(data) : new Uint8Array(data);
  const zero = w.bits === 16 ? 0 : 128;
  // Scaled as the browser's own decoder scales them (the lowest value to -1, the highest to
  // +1, each side by its own single-precision factor), so that the sound is the same sample
  // for sample whichever way it was read.
  const below = 1 / (w.bits === 16 ? 32768 : 128);
  const above = Math.fround(1 / (w.bits === 16 ? 32767 : 127));
  for (let c = 0; c < w.channels; ++c) {
    const samples = sound.getChannelData(c);
    for (let i = 0, at = c; i < frames; ++i, at += w.channels) {
      const v = pcm[at] - zero;
      samples[i] = v < 0 ? v * below : v * above;
    }
  }
  return sound;
}
