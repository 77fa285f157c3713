// A minimal Standard MIDI File writer (format 1): enough for our own music, nothing more.

function varLen(value) {
  const bytes = [value & 0x7f];
  for (let v = value >>> 7; v > 0; v >>>= 7) bytes.unshift((v & 0x7f) | 0x80);
  return bytes;
}

const u32 = (v) => [(v >>> 24) & 255, (v >>> 16) & 255, (v >>> 8) & 255, v & 255];
const u16 = (v) => [(v >>> 8) & 255, v & 255];

// events: [{ tick, data: [status, ...] }] in any order; sorted stably by tick, note-offs first.
function track(events) {
  const sorted = events
    .map((e, i) => ({ ...e, i }))
    .sort((a, b) => a.tick - b.tick || (a.data[0] & 0xf0) - (b.data[0] & 0xf0) || a.i - b.i);
  const bytes = [];
  let last = 0;
  for (const e of sorted) {
    bytes.push(...varLen(e.tick - last), ...e.data);
    last = e.tick;
  }
  bytes.push(0, 0xff, 0x2f, 0);
  return [0x4d, 0x54, 0x72, 0x6b, ...u32(bytes.length), ...bytes];
}

// tracks: [{ channel, program, volume, notes: [{ tick, length, key, velocity }] }]
export function midiFile({ ticksPerBeat, microsPerBeat, tracks }) {
  const tempo = track([{ tick: 0, data: [0xff, 0x51, 3, (microsPerBeat >>> 16) & 255, (microsPerBeat >>> 8) & 255, microsPerBeat & 255] }]);
  const chunks = tracks.map((t) => {
    const ch = t.channel;
    const events = [
      { tick: 0, data: [0xc0 | ch, t.program] },
      { tick: 0, data: [0xb0 | ch, 7, t.volume] },
      { tick: 0, data: [0xb0 | ch, 91, t.reverb ?? 60] },
    ];
    for (const n of t.notes) {
      events.push({ tick: n.tick, data: [0x90 | ch, n.key, n.velocity] });
      events.push({ tick: n.tick + n.length, data: [0x80 | ch, n.key, 0] });
    }
    return track(events);
  });
  const header = [0x4d, 0x54, 0x68, 0x64, ...u32(6), ...u16(1), ...u16(chunks.length + 1), ...u16(ticksPerBeat)];
  return Uint8Array.from([...header, ...tempo, ...chunks.flat()]);
}
