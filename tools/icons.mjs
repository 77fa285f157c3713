// The interface icons: OpenMoji colour art, one code point each or a few arranged together,
// and two of our own drawn in OpenMoji's manner (a 72 x 72 box, 2-unit black lines, its
// palette) where OpenMoji has nothing a small child reads: the eraser and the pattern tile.
//
// { hex } one code point; { hex, recolour: { from: to } } with some of its fills changed;
// { layers: [{ hex, x, y, size, rotate, recolour } or { own }] } pieces placed in the 72 box,
// back to front; { own: SVG body } a drawing of our own.

import { readFile } from 'node:fs/promises';

export const ICON = { size: 160, margin: 8 };

const our = (body) => ({ own: body });

export const icons = {
  home: { hex: '1F3E0' },
  play: { hex: '25B6' },
  camera: { hex: '1F4F7' },
  sound_on: { hex: '1F50A' },
  sound_off: { hex: '1F507' },
  back: { hex: '2B05' },
  next: { hex: '27A1' },
  palette: { hex: '1F3A8' },
  brush: { hex: '1F58C' },
  // A bucket tipped over with red paint pouring out into a puddle.
  fill: { layers: [
    { own: '<ellipse cx="22" cy="62" rx="17" ry="5" fill="#D22F27" stroke="#000" stroke-width="2"/>' },
    { hex: '1F4A7', x: 9, y: 30, size: 28, recolour: { '#92D3F5': '#D22F27', '#61B2E4': '#B5211A' } },
    { hex: '1FAA3', x: 18, y: -2, size: 56, rotate: -115 },
  ] },
  eraser: our(`
    <g transform="rotate(-35 36 36)">
      <rect x="10" y="24" width="30" height="24" rx="4" fill="#F4AAB9"/>
      <rect x="38" y="24" width="24" height="24" rx="4" fill="#61B2E4"/>
      <rect x="10" y="24" width="52" height="24" rx="4" fill="none" stroke="#000" stroke-width="2" stroke-linejoin="round"/>
      <line x1="38" y1="24" x2="38" y2="48" stroke="#000" stroke-width="2"/>
      <line x1="14" y1="42" x2="34" y2="42" stroke="#fff" stroke-width="2" stroke-linecap="round" stroke-opacity="0.7"/>
    </g>
    <g fill="none" stroke="#000" stroke-width="2" stroke-linecap="round">
      <path d="M8,62 h10"/><path d="M22,64 h6"/>
    </g>`),
  star: { hex: '2B50' },
  picture: { hex: '1F5BC' },
  paper: { hex: '1F4C4', recolour: { '#D0CFCE': '#FFFFFF' } },
  sticker: { hex: '1F60A' },
  undo: { hex: '21A9' },
  redo: { hex: '21AA' },
  trash: { hex: '1F5D1' },
  settings: { hex: '2699' },
  lock: { hex: '1F512' },
  privacy: { hex: '1F6E1' },
  gift: { hex: '1F381' },
  tick: { hex: '2714' },
  cross: { hex: '274C' },
  // The brush shapes: a star, a heart and a circle.
  shapes: { layers: [
    { hex: '2B50', x: 0, y: 0, size: 42 },
    { hex: '2764', x: 30, y: 6, size: 42 },
    { hex: '1F535', x: 14, y: 32, size: 40 },
  ] },
  // A tile of dots, like the pattern stamps.
  pattern: our(`
    <rect x="11" y="11" width="50" height="50" rx="6" fill="#FCEA2B"/>
    <g fill="#D22F27">${[20, 36, 52].flatMap((y) => [20, 36, 52].map((x) => `<circle cx="${x}" cy="${y}" r="5"/>`)).join('')}</g>
    <g fill="#61B2E4">${[28, 44].flatMap((y) => [28, 44].map((x) => `<circle cx="${x}" cy="${y}" r="3.5"/>`)).join('')}</g>
    <rect x="11" y="11" width="50" height="50" rx="6" fill="none" stroke="#000" stroke-width="2" stroke-linejoin="round"/>`),
  // Brush sizes: three dots growing from small to large.
  size: { layers: [
    { hex: '26AB', x: 0, y: 44, size: 20 },
    { hex: '26AB', x: 16, y: 34, size: 30 },
    { hex: '26AB', x: 38, y: 24, size: 40 },
  ] },
};

// The OpenMoji code points the icons draw on, for the credits.
export function iconCodes() {
  const out = new Set();
  for (const icon of Object.values(icons)) {
    if (icon.hex) out.add(icon.hex);
    for (const l of icon.layers || []) if (l.hex) out.add(l.hex);
  }
  return [...out].sort();
}

function recoloured(text, recolour = {}) {
  for (const [from, to] of Object.entries(recolour)) text = text.replace(new RegExp(from, 'gi'), to);
  return text;
}

// The inside of an OpenMoji SVG file, its ids made unique so several can share one document.
function body(text, prefix) {
  const start = text.indexOf('>', text.indexOf('<svg')) + 1;
  const end = text.lastIndexOf('</svg>');
  return text.slice(start, end).replace(/id="([^"]*)"/g, `id="${prefix}-$1"`);
}

const wrap = (inner) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="72" height="72" viewBox="0 0 72 72">${inner}</svg>\n`;

// The SVG text of an icon; `file(hex)` gives the path of a code point's colour art.
export async function iconSvg(icon, file) {
  if (icon.own) return wrap(icon.own);
  if (icon.hex && !icon.layers) return recoloured(await readFile(file(icon.hex), 'utf8'), icon.recolour);
  let inner = '';
  for (const [i, l] of icon.layers.entries()) {
    if (l.own) {
      inner += l.own;
      continue;
    }
    const text = recoloured(await readFile(file(l.hex), 'utf8'), l.recolour);
    const s = l.size / 72;
    const turn = l.rotate ? ` rotate(${l.rotate} 36 36)` : '';
    inner += `<g transform="translate(${l.x} ${l.y}) scale(${s})${turn}">${body(text, `l${i}`)}</g>`;
  }
  return wrap(inner);
}
