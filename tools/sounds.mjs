// Our own sounds: the button click, the play-button chime, the camera shutter and a calm
// looping music track.
// sox runs with -R (repeatable) and the music's MIDI is rendered by fluidsynth with a General
// MIDI soundfont, so every build gives the same files.

import { readFile, writeFile, stat } from 'node:fs/promises';
import path from 'node:path';

import { sh } from './shell.mjs';
import { midiFile } from './midi.mjs';

export const SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2';
const TICKS = 480;
const BEATS_PER_BAR = 4;
const BARS = 8;
const MICROS_PER_BEAT = 562500; // 106.7 beats a minute: 8 bars of 4 last exactly 18 s

const C = { C3: 48, D3: 50, E3: 52, F3: 53, G3: 55, A3: 57, B3: 59, C4: 60, D4: 62, E4: 64, F4: 65, G4: 67, A4: 69, B4: 71,
  C5: 72, D5: 74, E5: 76, F5: 77, G5: 79, A5: 81 };

// A lullaby in C: one chord a bar, ending on G so the loop falls back home.
const chords = [
  ['C3', 'G3', 'C4', 'E4'], ['A3', 'E4', 'A4', 'C5'], ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'],
  ['C3', 'G3', 'C4', 'E4'], ['A3', 'E4', 'A4', 'C5'], ['F3', 'C4', 'F4', 'A4'], ['G3', 'D4', 'G4', 'B4'],
];
const melody = [
  [['E5', 2], ['D5', 1], ['C5', 1]],
  [['E5', 2], ['G5', 2]],
  [['A5', 1.5], ['G5', 0.5], ['F5', 1], ['E5', 1]],
  [['D5', 3], [null, 1]],
  [['E5', 2], ['D5', 1], ['C5', 1]],
  [['C5', 1], ['E5', 1], ['A5', 2]],
  [['G5', 1], ['F5', 1], ['E5', 1], ['D5', 1]],
  [['D5', 2], ['B4', 1], ['G4', 1]],
];

function tune(repeats) {
  const bar = TICKS * BEATS_PER_BAR;
  const lead = [], harp = [], pad = [];
  for (let r = 0; r < repeats; r++) {
    for (let b = 0; b < BARS; b++) {
      const start = (r * BARS + b) * bar;
      let t = start;
      for (const [key, beats] of melody[b]) {
        const length = Math.round(beats * TICKS);
        if (key) lead.push({ tick: t, length: length - 10, key: C[key], velocity: 84 });
        t += length;
      }
      // Harp arpeggio in eighths: up the chord and back.
      const c = chords[b].map((k) => C[k]);
      const pattern = [c[0], c[1], c[2], c[3], c[2] + 12, c[3], c[2], c[1]];
      pattern.forEach((key, i) => harp.push({ tick: start + i * (TICKS / 2), length: TICKS, key, velocity: i === 0 ? 70 : 54 }));
      pad.push(...c.slice(1).map((key) => ({ tick: start, length: bar - 20, key, velocity: 40 })));
    }
  }
  return midiFile({
    ticksPerBeat: TICKS,
    microsPerBeat: MICROS_PER_BEAT,
    tracks: [
      { channel: 0, program: 10, volume: 92, reverb: 70, notes: lead },   // music box
      { channel: 1, program: 46, volume: 80, reverb: 70, notes: harp },   // harp
      { channel: 2, program: 89, volume: 46, reverb: 90, notes: pad },    // warm pad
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
  let offset = 0, best = Infinity;
  for (let q = 0; q < seconds / beat; q++) {
    const o = Math.round((q + 0.25) * beat * rate);  // a quarter of a beat after a beat: between the harp's eighths
    const at = 2 * frames + o;
    const change = Math.abs(level(data, channels, at, window) - level(data, channels, at - window, window));
    if (change < best) best = change, offset = o;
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

export async function buildSounds(dir, work) {
  const sox = (...a) => sh('sox', ['-R', ...a]);
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', path.join(dir, 'click.wav'),
    'synth', '0.05', 'sine', '1500-700', 'fade', 'q', '0.001', '0.05', '0.045', 'gain', '-6');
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
  await writeFile(seamless, seamlessLoop(await readFile(rendered), seconds, MICROS_PER_BEAT / 1e6));
  const loop = path.join(work, 'music-loop.wav');
  await sox(seamless, loop, 'gain', '-n', '-3');
  const ogg = path.join(dir, 'music.ogg');
  await sh('oggenc', ['-Q', '-q', '1', '--serial', '20240101', '-o', ogg, loop]);
  const size = (await stat(ogg)).size;
  return `click, play chime, shutter, ${seconds} s music loop (${Math.round(size / 1024)} KB)`;
}
