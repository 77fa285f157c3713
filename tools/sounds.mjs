// Our own sounds: the button click, the play-button chime, the camera shutter, soft sounds
// for a fill, a stamp and a sticker, and a calm looping music track.
// sox runs with -R (repeatable) and the music's MIDI is rendered by fluidsynth with a General
// MIDI soundfont, so every build gives the same files.

import { readFile, writeFile, stat } from 'node:fs/promises';
import path from 'node:path';

import { sh } from './shell.mjs';
import { midiFile } from './midi.mjs';

export const SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2';
const TICKS = 480;
const BEATS_PER_BAR = 4;
const MICROS_PER_BEAT = 714286; // 84 beats a minute: 24 bars of 4 last 68.6 s

const C = { E3: 52, F3: 53, G3: 55, A3: 57, B3: 59, C3: 48, D3: 50, C4: 60, D4: 62, E4: 64, F4: 65, G4: 67, A4: 69, B4: 71,
  C5: 72, D5: 74, E5: 76, F5: 77, G5: 79, A5: 81, C2: 36, F2: 41, G2: 43, A2: 45, E2: 40 };

// A lullaby in C in three sections: the tune (A), a quieter middle that wanders through
// F, G, E minor and A minor (B), and the tune again, more sparsely accompanied, ending on G so
// the loop falls back home.
const A = {
  chords: [
    ['C3', 'G3', 'C4', 'E4'], ['A3', 'E4', 'A4', 'C5'], ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'],
    ['C3', 'G3', 'C4', 'E4'], ['A3', 'E4', 'A4', 'C5'], ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'],
  ],
  bass: ['C2', 'A2', 'F2', 'G2', 'C2', 'A2', 'F2', 'G2'],
  melody: [
    [['E5', 2], ['D5', 1], ['C5', 1]],
    [['E5', 2], ['G5', 2]],
    [['A5', 1.5], ['G5', 0.5], ['F5', 1], ['E5', 1]],
    [['D5', 3], [null, 1]],
    [['E5', 2], ['D5', 1], ['C5', 1]],
    [['C5', 1], ['E5', 1], ['A5', 2]],
    [['G5', 1], ['F5', 1], ['E5', 1], ['D5', 1]],
    [['D5', 2], ['B4', 1], ['G4', 1]],
  ],
};
const B = {
  chords: [
    ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'], ['E3', 'B3', 'E4', 'G4'], ['A3', 'E4', 'A4', 'C5'],
    ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'], ['A3', 'E4', 'A4', 'C5'], ['G3', 'D4', 'G4', 'B4'],
  ],
  bass: ['F2', 'G2', 'E2', 'A2', 'F2', 'G2', 'A2', 'G2'],
  melody: [
    [['A4', 2], ['C5', 1], ['A4', 1]],
    [['B4', 2], ['D5', 2]],
    [['G4', 1.5], ['A4', 0.5], ['B4', 1], ['G4', 1]],
    [['A4', 3], [null, 1]],
    [['F4', 1], ['A4', 1], ['C5', 2]],
    [['D5', 1.5], ['C5', 0.5], ['B4', 1], ['A4', 1]],
    [['C5', 2], ['B4', 1], ['A4', 1]],
    [['G4', 2], [null, 2]],
  ],
};
const SECTIONS = [[A, 'eighths'], [B, 'eighths'], [A, 'quarters']];
const BARS = SECTIONS.length * 8;

function tune(repeats) {
  const bar = TICKS * BEATS_PER_BAR;
  const lead = [], strings = [], pad = [], bass = [];
  for (let r = 0; r < repeats; r++) {
    SECTIONS.forEach(([section, pattern], si) => {
      for (let b = 0; b < 8; b++) {
        const start = ((r * SECTIONS.length + si) * 8 + b) * bar;
        let t = start;
        const soft = section === B ? 0.85 : 1;
        for (const [key, beats] of section.melody[b]) {
          const length = Math.round(beats * TICKS);
          if (key) lead.push({ tick: t, length: length - 20, key: C[key], velocity: Math.round(72 * soft) });
          t += length;
        }
        // Guitar arpeggio: up the chord and back in eighths, or its four notes in quarters.
        const c = section.chords[b].map((k) => C[k]);
        const notes = pattern === 'eighths' ? [c[0], c[1], c[2], c[3], c[2] + 12, c[3], c[2], c[1]] : [c[0], c[2], c[3], c[2]];
        const step = bar / notes.length;
        notes.forEach((key, i) =>
          strings.push({ tick: start + i * step, length: step * 2, key, velocity: Math.round((i === 0 ? 56 : 44) * soft) }));
        pad.push(...c.slice(1).map((key) => ({ tick: start, length: bar - 20, key, velocity: 38 })));
        bass.push({ tick: start, length: bar - 40, key: C[section.bass[b]], velocity: 52 });
      }
    });
  }
  return midiFile({
    ticksPerBeat: TICKS,
    microsPerBeat: MICROS_PER_BEAT,
    tracks: [
      { channel: 0, program: 73, volume: 84, reverb: 80, notes: lead },     // flute
      { channel: 1, program: 24, volume: 76, reverb: 70, notes: strings },  // nylon guitar
      { channel: 2, program: 89, volume: 52, reverb: 90, notes: pad },      // warm pad
      { channel: 3, program: 32, volume: 64, reverb: 40, notes: bass },     // acoustic bass
    ],
  });
}

// 16-bit PCM WAV <-> interleaved samples.
function readWav(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let channels = 0, rate = 0, data = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4), size = view.getUint32(at + 4, true);
    if (id === 'fmt ') {
      if (view.getUint16(at + 8, true) !== 1 || view.getUint16(at + 22, true) !== 16) throw new Error('music: not 16-bit PCM');
      channels = view.getUint16(at + 10, true);
      rate = view.getUint32(at + 12, true);
    } else if (id === 'data') {
      const n = Math.min(size, bytes.length - at - 8) >> 1;
      data = new Int16Array(n);
      for (let i = 0; i < n; i++) data[i] = view.getInt16(at + 8 + 2 * i, true);
    }
    at += 8 + size + (size & 1);
  }
  if (!channels || !data) throw new Error('music: no PCM data in the render');
  return { channels, rate, data };
}

function writeWav({ channels, rate, samples }) {
  const out = Buffer.alloc(44 + samples.length * 2);
  out.write('RIFF', 0, 'latin1');
  out.writeUInt32LE(36 + samples.length * 2, 4);
  out.write('WAVEfmt ', 8, 'latin1');
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);
  out.writeUInt16LE(channels, 22);
  out.writeUInt32LE(rate, 24);
  out.writeUInt32LE(rate * channels * 2, 28);
  out.writeUInt16LE(channels * 2, 32);
  out.writeUInt16LE(16, 34);
  out.write('data', 36, 'latin1');
  out.writeUInt32LE(samples.length * 2, 40);
  for (let i = 0; i < samples.length; i++) out.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(samples[i]))), 44 + 2 * i);
  return out;
}

// Level of one channel-interleaved stretch, in dB.
function level(data, channels, from, frames) {
  let sum = 0;
  for (let i = from * channels; i < (from + frames) * channels; i++) sum += data[i] * data[i];
  return 10 * Math.log10(sum / (frames * channels) + 1e-9);
}

// One round of the render's middle, [seconds, 2 * seconds), moved on by an offset. Its end
// runs on into the next round, not into its own start, and the synthesiser's chorus and
// voices are not periodic, so a plain cut clicks at the seam: the first quarter second is
// blended from the next round into the loop's own. The seam is put between two notes where
// the level changes least (a bar line would put the loudest attack of the tune right after
// the quietest moment), and the render's DC offset is taken out.
function seamlessLoop(bytes, seconds, beat) {
  const { channels, rate, data } = readWav(bytes);
  const frames = Math.round(seconds * rate), fade = Math.round(0.25 * rate), window = Math.round(0.05 * rate);
  // Among the places where the level hardly changes, the quietest: the encoder's error at the
  // stream's two ends is smallest there.
  let offset = 0, best = Infinity;
  for (const limit of [1, Infinity]) {
    for (let q = 0; q < seconds / beat; q++) {
      const o = Math.round((q + 0.25) * beat * rate);  // a quarter of a beat after a beat: between the eighths
      const at = 2 * frames + o;
      const after = level(data, channels, at, window), before = level(data, channels, at - window, window);
      if (Math.abs(after - before) > limit) continue;
      const score = limit === Infinity ? Math.abs(after - before) : Math.max(after, before);
      if (score < best) best = score, offset = o;
    }
    if (best < Infinity) break;
  }
  const start = frames + offset;
  if (data.length < (start + frames + fade) * channels) throw new Error('music: render shorter than two rounds');
  const samples = new Float64Array(frames * channels);
  for (let f = 0; f < frames; f++) {
    const w = f < fade ? 0.5 - 0.5 * Math.cos((Math.PI * f) / fade) : 1;  // 0 -> 1
    for (let c = 0; c < channels; c++) {
      const own = data[(start + f) * channels + c];
      const next = f < fade ? data[(start + frames + f) * channels + c] : own;
      samples[f * channels + c] = w * own + (1 - w) * next;
    }
  }
  for (let c = 0; c < channels; c++) {
    let sum = 0;
    for (let f = 0; f < frames; f++) sum += samples[f * channels + c];
    const mean = sum / frames;
    for (let f = 0; f < frames; f++) samples[f * channels + c] -= mean;
  }
  return writeWav({ channels, rate, samples });
}

// Integrated loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative
// gates) of 16-bit samples, in LUFS.
function loudness({ channels, rate, data }) {
  const biquad = (b0, b1, b2, a1, a2) => {
    let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    return (x) => {
      const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    };
  };
  const shelf = () => {
    const K = Math.tan((Math.PI * 1681.974450955533) / rate), Q = 0.7071752369554196;
    const Vh = 10 ** (3.999843853973347 / 20), Vb = Vh ** 0.4996667741545416, a0 = 1 + K / Q + K * K;
    return biquad((Vh + (Vb * K) / Q + K * K) / a0, (2 * (K * K - Vh)) / a0, (Vh - (Vb * K) / Q + K * K) / a0,
      (2 * (K * K - 1)) / a0, (1 - K / Q + K * K) / a0);
  };
  const highpass = () => {
    const K = Math.tan((Math.PI * 38.13547087602444) / rate), Q = 0.5003270373238773, a0 = 1 + K / Q + K * K;
    return biquad(1, -2, 1, (2 * (K * K - 1)) / a0, (1 - K / Q + K * K) / a0);
  };
  const frames = data.length / channels;
  const weighted = Array.from({ length: channels }, () => new Float64Array(frames));
  for (let c = 0; c < channels; c++) {
    const f1 = shelf(), f2 = highpass();
    for (let f = 0; f < frames; f++) weighted[c][f] = f2(f1(data[f * channels + c] / 32768));
  }
  const block = Math.round(0.4 * rate), step = Math.round(0.1 * rate), powers = [];
  for (let at = 0; at + block <= frames; at += step) {
    let z = 0;
    for (let c = 0; c < channels; c++) {
      let sum = 0;
      for (let f = at; f < at + block; f++) sum += weighted[c][f] ** 2;
      z += sum / block;
    }
    powers.push(z);
  }
  const lufs = (z) => -0.691 + 10 * Math.log10(z);
  const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
  const loud = powers.filter((z) => lufs(z) > -70);
  const relative = lufs(mean(loud)) - 10;
  return lufs(mean(loud.filter((z) => lufs(z) > relative)));
}

// Played on repeat the wrap must sound like any other moment: no step in the wave larger
// than the tune's own roughest 0.1 %, no jump in level over 50 ms either side.
function checkSeam({ channels, rate, data }) {
  const frames = data.length / channels, window = Math.round(0.05 * rate);
  for (let c = 0; c < channels; c++) {
    const at = (f) => data[(((f % frames) + frames) % frames) * channels + c];
    const steps = [];
    for (let f = 1; f < frames; f++) steps.push(Math.abs(at(f) - at(f - 1)));
    steps.sort((a, b) => a - b);
    const rough = steps[Math.floor(steps.length * 0.999)];
    const seamStep = Math.abs(at(0) - at(frames - 1));
    const rms = (from) => {
      let sum = 0;
      for (let f = from; f < from + window; f++) sum += at(f) ** 2;
      return Math.sqrt(sum / window) + 1;
    };
    const jump = Math.abs(20 * Math.log10(rms(0) / rms(frames - window)));
    if (seamStep > rough || jump > 2) {
      throw new Error(`music: the loop jumps at its seam (channel ${c}: step ${seamStep} against ${rough}, level ${jump.toFixed(1)} dB)`);
    }
  }
}

const TARGET_LUFS = -18;

// Short soft sounds: no attack sharper than a few milliseconds, nothing above 3 kHz to speak of.
async function softSounds(dir, sox) {
  const out = (name) => path.join(dir, `${name}.wav`);
  // Fill: a round "bloop" rising like paint poured in.
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', out('fill'),
    'synth', '0.16', 'sine', '420-760', 'fade', 'h', '0.012', '0.16', '0.11', 'lowpass', '2000', 'gain', '-n', '-14');
  // Stamp: a soft, low pat.
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', out('stamp'),
    'synth', '0.09', 'sine', '260-150', 'fade', 'h', '0.004', '0.09', '0.07', 'lowpass', '1200', 'gain', '-n', '-12');
  // Sticker: two gentle notes, a sixth apart, like a little "ta-da".
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', out('sticker'),
    'synth', '0.35', 'sine', 'E5', 'sine', 'C6', 'delay', '0', '0.07', 'remix', '-', 'fade', 'h', '0.01', '0.35', '0.25',
    'lowpass', '2500', 'gain', '-n', '-14');
}

export async function buildSounds(dir, work) {
  const sox = (...a) => sh('sox', ['-R', ...a]);
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', path.join(dir, 'click.wav'),
    'synth', '0.05', 'sine', '1500-700', 'fade', 'q', '0.001', '0.05', '0.045', 'gain', '-10');
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', path.join(dir, 'play.wav'),
    'synth', '1.0', 'pluck', 'C6', 'pluck', 'E6', 'pluck', 'G6', 'pluck', 'C7', 'delay', '0', '0.09', '0.18', '0.27',
    'remix', '-', 'highpass', '60', 'fade', '0', '1.0', '0.5', 'gain', '-n', '-4');

  // The camera's shutter: a sharp click as it opens, a softer, lower one as it closes.
  const open = path.join(work, 'shutter-open.wav'), close = path.join(work, 'shutter-close.wav');
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', open,
    'synth', '0.03', 'whitenoise', 'bandpass', '3200', '1.2', 'fade', 'q', '0.001', '0.03', '0.026', 'pad', '0', '0.045');
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', close,
    'synth', '0.05', 'whitenoise', 'bandpass', '1800', '1.5', 'fade', 'q', '0.002', '0.05', '0.042', 'gain', '-5');
  await sox(open, close, path.join(dir, 'shutter.wav'), 'gain', '-n', '-4');

  // Three rounds of the tune; the middle one, cut on its bar lines, already holds the reverb
  // tail of the round before it, so it loops without a seam.
  const midi = path.join(work, 'music.mid');
  await writeFile(midi, tune(3));
  const rendered = path.join(work, 'music-render.wav');
  await sh('fluidsynth', ['-q', '-n', '-i', '-r', '44100', '-g', '0.7', '-O', 's16', '-T', 'wav', '-F', rendered, SOUNDFONT, midi]);
  const seconds = (BARS * BEATS_PER_BAR * MICROS_PER_BEAT) / 1e6;
  const seamless = path.join(work, 'music-seamless.wav');
  // A softer timbre: the flute and guitar lose their brightest overtones (filtered before the
  // cut, so the filter has settled at both ends of the loop).
  const soft = path.join(work, 'music-soft.wav');
  await sox(rendered, soft, 'lowpass', '3200', 'treble', '-4', '3000');
  await writeFile(seamless, seamlessLoop(await readFile(soft), seconds, MICROS_PER_BEAT / 1e6));
  // The level a parent hears is set by loudness, not by peaks.
  const measured = loudness(readWav(await readFile(seamless)));
  const loop = path.join(work, 'music-loop.wav');
  await sox(seamless, loop, 'gain', (TARGET_LUFS - measured).toFixed(2));
  const final = readWav(await readFile(loop));
  checkSeam(final);
  const lufs = loudness(final);
  const ogg = path.join(dir, 'music.ogg');
  await sh('oggenc', ['-Q', '-q', '0', '--serial', '20240101', '-o', ogg, loop]);
  const size = (await stat(ogg)).size;
  await softSounds(dir, sox);
  return `click, play chime, shutter, fill, stamp, sticker, ${seconds.toFixed(1)} s music loop at ${lufs.toFixed(1)} LUFS (${Math.round(size / 1024)} KB)`;
}
