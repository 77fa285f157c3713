// Our own interface plates as SVG text: round buttons, cards, the pop-up frame, the tool bar,
// the palette swatch and its ring, and the soft sky behind the screens. Rounded shapes with a
// thick outline, a light top and a soft shadow below, in bright saturated colours.

import { cloud, gradient } from './decor.mjs';

// Drawn in w x h; rasterised at scale times that.
const svg = (w, h, body, scale = 1) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w * scale}" height="${h * scale}" viewBox="0 0 ${w} ${h}">\n${body}\n</svg>\n`;

// A blurred dark copy of the shape, dropped a little: the plate floats over the screen.
const shadow = (blur, opacity) =>
  `<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="${blur}"/>` +
  `<feComponentTransfer><feFuncA type="linear" slope="${opacity}"/></feComponentTransfer></filter>`;

// Fill top to bottom, outline: a darker shade of the same hue.
const ROUND = {
  green: ['#8ee872', '#3cba36', '#217f26'],
  blue: ['#7fd0ff', '#2a8ef0', '#1a5fb4'],
  orange: ['#ffc766', '#ff8a1f', '#c25800'],
  pink: ['#ffa8d0', '#ff5c9d', '#bf2f6a'],
  yellow: ['#fff07a', '#ffc928', '#c48a00'],
  white: ['#ffffff', '#e9f0f7', '#8fa6bf'],
};

function roundPlate([top, bottom, edge]) {
  const S = 192, c = S / 2, r = 78, line = 9;
  return svg(S, S, `<defs>${shadow(4, 0.35)}${gradient('fill', [[0, top], [1, bottom]])}</defs>
  <circle cx="${c}" cy="${c + 6}" r="${r + line / 2}" fill="#000" filter="url(#shadow)"/>
  <circle cx="${c}" cy="${c - 2}" r="${r}" fill="url(#fill)" stroke="${edge}" stroke-width="${line}"/>
  <ellipse cx="${c}" cy="${c - 38}" rx="${r * 0.62}" ry="${r * 0.3}" fill="#fff" fill-opacity="0.35"/>`);
}

// A rounded rectangle plate inside a w x h picture, `inset` from its edges.
function panel(w, h, { inset, radius, line, fill, edge, blur = 5, drop = 5, opacity = 0.3, extra = '' }) {
  const x = inset, y = inset - drop / 2, pw = w - 2 * inset, ph = h - 2 * inset;
  return svg(w, h, `<defs>${shadow(blur, opacity)}</defs>
  <rect x="${x}" y="${y + drop}" width="${pw}" height="${ph}" rx="${radius}" fill="#000" filter="url(#shadow)"/>
  <rect x="${x}" y="${y}" width="${pw}" height="${ph}" rx="${radius}" fill="${fill}" stroke="${edge}" stroke-width="${line}"/>
  ${extra}`);
}

const CARD = 256;
const card = (extra = '') =>
  panel(CARD, CARD, { inset: 18, radius: 34, line: 6, fill: '#ffffff', edge: '#c3d3e6', extra });
// The selected card: the same card inside a bright ring, so swapping the two keeps the layout.
const ring = `<rect x="6" y="5" width="${CARD - 12}" height="${CARD - 12}" rx="44" fill="none" stroke="#ffb000" stroke-width="10"/>`;

const SWATCH = 96;
const RING = 128;

export function plateSvgs() {
  const out = Object.entries(ROUND).map(([name, colours]) => ({ name: `round_${name}`, svg: roundPlate(colours) }));
  out.push({ name: 'card', svg: card() });
  out.push({ name: 'card_selected', svg: card(ring) });
  out.push({ name: 'popup', svg: panel(512, 384, { inset: 14, radius: 44, line: 10, fill: '#fffdf7', edge: '#4aa3e8', blur: 6 }) });
  out.push({ name: 'bar', svg: panel(1024, 128, { inset: 12, radius: 50, line: 7, fill: '#ffffff', edge: '#8ec3ee', blur: 5 }) });
  // White inside so the app's tint gives the colour itself; the dark edge stays dark under any tint.
  out.push({ name: 'swatch', svg: svg(SWATCH, SWATCH, `<defs>${shadow(2.5, 0.3)}</defs>
  <circle cx="48" cy="50" r="41" fill="#000" filter="url(#shadow)"/>
  <circle cx="48" cy="47" r="38" fill="#ffffff" stroke="#2a2a2a" stroke-width="5"/>`) });
  // Drawn round a swatch centred on it at its pixel size: a white band between two dark edges.
  out.push({ name: 'swatch_ring', svg: svg(RING, RING, `
  <circle cx="64" cy="64" r="56" fill="none" stroke="#2a2a2a" stroke-width="14"/>
  <circle cx="64" cy="64" r="56" fill="none" stroke="#ffffff" stroke-width="8"/>`) });
  return out;
}

// Laid out on the 1280 x 800 screen, rasterised at half that: a soft gradient with soft clouds
// looks the same scaled up, and the picture every screen shows first then takes a quarter of
// the memory (1 MB instead of 4) and of the decoding at start.
export const SKY = { width: 1280, height: 800, scale: 0.5 };

// Pastel sky from a clear blue at the top to nearly white below, with a few soft clouds near
// the edges, where the screens' buttons leave room.
export function skySvg() {
  const { width: W, height: H, scale } = SKY;
  return svg(W, H, `<defs>${gradient('g', [[0, '#9ed6ff'], [0.65, '#dcf1ff'], [1, '#f3faff']])}</defs>
  <rect width="${W}" height="${H}" fill="url(#g)"/>
  ${cloud(150, 130, 1.4, '#fff', 0.9)}${cloud(1090, 110, 1.1, '#fff', 0.85)}${cloud(640, 70, 0.8, '#fff', 0.7)}
  ${cloud(90, 640, 1.2, '#fff', 0.8)}${cloud(1180, 560, 1.5, '#fff', 0.8)}`, scale);
}
