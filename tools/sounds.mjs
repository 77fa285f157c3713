// Our own sounds: the button click, the play-button chime and a calm looping music track.
// sox runs with -R (repeatable) and the music's MIDI is rendered by fluidsynth with a General
// MIDI soundfont, so every build gives the same files.

import { writeFile, stat } from 'node:fs/promises';
import path from 'node:path';

import { sh } from './build-content.mjs';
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

export async function buildSounds(dir, work) {
  const sox = (...a) => sh('sox', ['-R', ...a]);
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', path.join(dir, 'click.wav'),
    'synth', '0.05', 'sine', '1500-700', 'fade', 'q', '0.001', '0.05', '0.045', 'gain', '-6');
  await sox('-n', '-r', '44100', '-b', '16', '-c', '1', path.join(dir, 'play.wav'),
    'synth', '1.0', 'pluck', 'C6', 'pluck', 'E6', 'pluck', 'G6', 'pluck', 'C7', 'delay', '0', '0.09', '0.18', '0.27',
    'remix', '-', 'highpass', '60', 'fade', '0', '1.0', '0.5', 'gain', '-n', '-4');

  // Three rounds of the tune; the middle one, cut on its bar lines, already holds the reverb
  // tail of the round before it, so it loops without a seam.
  const midi = path.join(work, 'music.mid');
  await writeFile(midi, tune(3));
  const rendered = path.join(work, 'music-render.wav');
  await sh('fluidsynth', ['-q', '-n', '-i', '-r', '44100', '-g', '0.7', '-O', 's16', '-T', 'wav', '-F', rendered, SOUNDFONT, midi]);
  const loop = path.join(work, 'music-loop.wav');
  const seconds = (BARS * BEATS_PER_BAR * MICROS_PER_BEAT) / 1e6;
  await sox(rendered, loop, 'trim', String(seconds), String(seconds), 'gain', '-n', '-3');
  const ogg = path.join(dir, 'music.ogg');
  await sh('oggenc', ['-Q', '-q', '1', '--serial', '20240101', '-o', ogg, loop]);
  const size = (await stat(ogg)).size;
  return `click, play chime, ${seconds} s music loop (${Math.round(size / 1024)} KB)`;
}
