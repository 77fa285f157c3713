// Our own procedural decorations as SVG text: papers, the draw-mode paper, backgrounds,
// brush shapes and pattern tiles. Random placement uses fixed seeds, so every build draws
// the same pictures.

// Backgrounds are designed on 640 x 800 and drawn at the size the workspace shows them
// (1440 x 1800, its foot on the screen's foot). Beside the page on a 1280 x 800 screen only
// the lower 356 rows show, in two strips: x 36-188 and 452-604 of the design. Their motifs
// stand there.
const BACKGROUND = { width: 640, height: 800, scale: 2.25 };
const BRUSH = 64;
const TILE = 64;

// Small fast PRNG (mulberry32); the same seed gives the same sequence everywhere.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const svg = (w, h, body, scale = 1) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w * scale}" height="${h * scale}" viewBox="0 0 ${w} ${h}">\n${body}\n</svg>\n`;
const n = (v) => Number(v.toFixed(2));
const name2 = (i) => String(i + 1).padStart(2, '0');

// ---- papers ---------------------------------------------------------------------------------
// The workspace multiplies a paper into the painting, so each is an opaque sheet: white is
// "no change", its tint and grain darken the colours a little, and black lines stay black.

// Specks: noise alpha shaped into sparse dots, tinted.
function specks(page, id, { frequency, seed, colour, amount, octaves = 2, sparsity = 0.6 }) {
  return `<defs><filter id="${id}" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="${frequency}" numOctaves="${octaves}" seed="${seed}"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  ${amount} 0 0 0 ${n(-amount * sparsity)}"/>
  <feComposite operator="in" in="SourceGraphic"/>
</filter></defs>
<rect width="${page.width}" height="${page.height}" fill="${colour}" filter="url(#${id})"/>`;
}

function fibres(page, id, seed, colour, amount = 6) {
  return `<defs><filter id="${id}" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.012 0.2" numOctaves="2" seed="${seed}"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  ${amount} 0 0 0 ${n(-amount * 0.64)}"/>
  <feComposite operator="in" in="SourceGraphic"/>
</filter></defs>
<rect width="${page.width}" height="${page.height}" fill="${colour}" filter="url(#${id})"/>`;
}

// A fine, even tooth: sparse single-octave noise at pixel scale, with no clumps or streaks.
function grain(page, id, seed, colour, amount, sparsity = 0.6) {
  return `<defs><filter id="${id}" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="1" seed="${seed}"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  ${n(amount * 4)} 0 0 0 ${n(-amount * 4 * sparsity)}"/>
  <feComposite operator="in" in="SourceGraphic"/>
</filter></defs>
<rect width="${page.width}" height="${page.height}" fill="${colour}" filter="url(#${id})"/>`;
}

const tint = (page, colour, opacity) =>
  `<rect width="${page.width}" height="${page.height}" fill="${colour}" fill-opacity="${opacity}"/>`;

function lines(page, { step, colour, opacity, width = 1.5, from = step, vertical = false }) {
  let out = '';
  const limit = vertical ? page.width : page.height;
  for (let p = from; p < limit; p += step) {
    out += vertical
      ? `<rect x="${n(p)}" y="0" width="${width}" height="${page.height}"/>`
      : `<rect x="0" y="${n(p)}" width="${page.width}" height="${width}"/>`;
  }
  return `<g fill="${colour}" fill-opacity="${opacity}">${out}</g>`;
}

function dotGrid(page, step, r, colour, opacity) {
  let out = '';
  for (let y = step / 2; y < page.height; y += step)
    for (let x = step / 2; x < page.width; x += step) out += `<circle cx="${n(x)}" cy="${n(y)}" r="${r}"/>`;
  return `<g fill="${colour}" fill-opacity="${opacity}">${out}</g>`;
}

export function paperSvgs(page) {
  const p = page;
  const sheet = `<rect width="${p.width}" height="${p.height}" fill="#ffffff"/>`;
  const list = [
    // 01 white drawing paper: a warm off-white with a fine cold-press tooth, never soiled
    [tint(p, '#f6f0e4', 1), grain(p, 'g', 12, '#cdbfa6', 1.1, 0.55)],
    // 02 warm cream paper
    [tint(p, '#fff1c9', 0.8), fibres(p, 'f', 21, '#b09360', 4), specks(p, 's', { frequency: 0.6, seed: 22, colour: '#8f7448', amount: 6, sparsity: 0.68 })],
    // 03 brown kraft paper, light enough that colours stay colours
    [tint(p, '#ecd3ae', 1), fibres(p, 'f', 31, '#9a7040', 4), specks(p, 's', { frequency: 0.5, seed: 32, colour: '#6b4a28', amount: 6, sparsity: 0.7 })],
    // 04 lined exercise paper with a red margin
    [tint(p, '#f7fbff', 1), lines(p, { step: 32, colour: '#5d93dc', opacity: 0.75, width: 2, from: 60 }),
      `<rect x="70" y="0" width="3" height="${p.height}" fill="#e0443e" fill-opacity="0.8"/>`],
    // 05 squared maths paper
    [tint(p, '#f6fbfb', 1), lines(p, { step: 24, colour: '#4aa3df', opacity: 0.55, width: 1.5 }),
      lines(p, { step: 24, colour: '#4aa3df', opacity: 0.55, width: 1.5, vertical: true })],
    // 06 dotted paper on a pale grey sheet
    [tint(p, '#f1f1f4', 1), dotGrid(p, 22, 2.6, '#7a7a8c', 0.8)],
    // 07 pink watercolour paper
    [tint(p, '#ffd5e3', 0.8), specks(p, 'w', { frequency: 0.007, seed: 71, colour: '#ff8fb5', amount: 1.6, octaves: 4, sparsity: 0.5 }),
      specks(p, 's', { frequency: 0.8, seed: 72, colour: '#b0486c', amount: 6, sparsity: 0.68 })],
    // 08 blue watercolour paper
    [tint(p, '#d3e9ff', 0.8), specks(p, 'w', { frequency: 0.007, seed: 81, colour: '#7fb8f0', amount: 1.6, octaves: 4, sparsity: 0.5 }),
      specks(p, 's', { frequency: 0.8, seed: 82, colour: '#3f6e9e', amount: 6, sparsity: 0.68 })],
    // 09 green linen weave
    [tint(p, '#e0f3d2', 1), lines(p, { step: 6, colour: '#6f9a58', opacity: 0.22, width: 2 }),
      lines(p, { step: 6, colour: '#6f9a58', opacity: 0.22, width: 2, vertical: true })],
  ];
  return list.map((layers, i) => ({
    name: name2(i), svg: svg(p.width, p.height, [sheet, ...layers].join('\n')), finish: ['--opaque', '--levels', '32'],
  }));
}

// The draw-mode mask: almost clear, with a light grain the paint shows through. Its pixels
// stay far from opaque black, so fills and brushes treat it as open paper.
export function paperMaskSvg(page) {
  const p = page;
  const body = grain(p, 'g', 91, '#cfc8ba', 1.2);
  return { name: 'paper', svg: svg(p.width, p.height, body), finish: ['--levels', '32', '--max-alpha', '48'] };
}

// ---- backgrounds ----------------------------------------------------------------------------

const W = BACKGROUND.width, H = BACKGROUND.height;

export function gradient(id, stops, vertical = true) {
  const s = stops.map(([o, c]) => `<stop offset="${o}" stop-color="${c}"/>`).join('');
  return `<linearGradient id="${id}" x1="0" y1="0" x2="${vertical ? 0 : 1}" y2="${vertical ? 1 : 0}">${s}</linearGradient>`;
}

export function cloud(x, y, s, fill = '#fff', opacity = 1) {
  return `<g fill="${fill}" fill-opacity="${opacity}" transform="translate(${n(x)} ${n(y)}) scale(${n(s)})">
  <ellipse cx="0" cy="0" rx="60" ry="26"/><circle cx="-22" cy="-16" r="26"/><circle cx="16" cy="-24" r="32"/><circle cx="44" cy="-6" r="22"/></g>`;
}

function hills(y, amplitude, colour, seed, count = 3) {
  const r = random(seed);
  let d = `M0,${H} L0,${y}`;
  const step = W / count;
  for (let i = 0; i < count; i++) {
    const x1 = i * step + step / 2, x2 = (i + 1) * step;
    const peak = y - amplitude * (0.5 + r());
    d += ` Q${n(x1)},${n(peak)} ${n(x2)},${n(y + amplitude * 0.2 * (r() - 0.5))}`;
  }
  d += ` L${W},${H} Z`;
  return `<path d="${d}" fill="${colour}"/>`;
}

function flower(x, y, s, petal, centre = '#ffd23f') {
  let out = '';
  for (let k = 0; k < 5; k++) {
    const a = (k / 5) * Math.PI * 2;
    out += `<circle cx="${n(Math.cos(a) * 7)}" cy="${n(Math.sin(a) * 7)}" r="6" fill="${petal}"/>`;
  }
  return `<g transform="translate(${n(x)} ${n(y)}) scale(${n(s)})"><rect x="-1" y="6" width="2" height="18" fill="#3f8f3a"/>${out}<circle r="5" fill="${centre}"/></g>`;
}

function starPath(cx, cy, outer, inner, points = 5, rotation = -Math.PI / 2) {
  let d = '';
  for (let k = 0; k < points * 2; k++) {
    const r = k % 2 ? inner : outer;
    const a = rotation + (k * Math.PI) / points;
    d += `${k ? 'L' : 'M'}${n(cx + Math.cos(a) * r)},${n(cy + Math.sin(a) * r)}`;
  }
  return d + 'Z';
}

function scatter(seed, count, fn) {
  const r = random(seed);
  let out = '';
  for (let i = 0; i < count; i++) out += fn(r, i);
  return out;
}

function pine(x, y, s, colour = '#2f7d4f', snow = null) {
  const body = `<rect x="-5" y="0" width="10" height="20" fill="#7a4b2a"/>
  <path d="M0,-90 L-30,-30 L-16,-30 L-40,10 L40,10 L16,-30 L30,-30 Z" fill="${colour}"/>`;
  const cap = snow ? `<path d="M0,-90 L-16,-58 L-6,-62 L0,-54 L8,-62 L16,-58 Z" fill="${snow}"/>` : '';
  return `<g transform="translate(${n(x)} ${n(y)}) scale(${n(s)})">${body}${cap}</g>`;
}

// A round fish facing right (a negative scale turns it round).
function fish(x, y, s, colour) {
  return `<g transform="translate(${n(x)} ${n(y)}) scale(${n(s)} ${n(Math.abs(s))})">
  <path d="M-30,0 L-52,-18 L-52,18 Z" fill="${colour}"/><ellipse cx="0" cy="0" rx="34" ry="22" fill="${colour}"/>
  <circle cx="18" cy="-5" r="5" fill="#fff"/><circle cx="19" cy="-5" r="2.5" fill="#1b2a4a"/></g>`;
}

export function backgroundSvgs() {
  const scenes = [
    // 01 blue sky with sun and clouds
    `<defs>${gradient('g', [[0, '#5fb4ff'], [1, '#d4efff']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     <circle cx="112" cy="540" r="56" fill="#ffd84a"/><circle cx="112" cy="540" r="74" fill="#ffd84a" fill-opacity="0.3"/>
     ${cloud(140, 160, 1.3)}${cloud(420, 300, 1)}${cloud(530, 500, 1.1)}${cloud(120, 710, 1.1)}${cloud(520, 690, 1)}`,
    // 02 meadow with flowers
    `<defs>${gradient('g', [[0, '#8fd3ff'], [1, '#e8f7ff']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${cloud(150, 120, 1)}${cloud(480, 200, 0.8)}
     ${hills(470, 90, '#8fd16a', 21)}${hills(560, 70, '#6fbf4a', 22, 2)}
     ${scatter(23, 26, (r) => flower(20 + r() * 600, 600 + r() * 180, 0.9 + r() * 0.6, ['#ff6f91', '#ffd23f', '#ffffff', '#b388ff'][Math.floor(r() * 4)]))}`,
    // 03 seaside
    `<defs>${gradient('g', [[0, '#7cc8ff'], [1, '#dff3ff']])}${gradient('s', [[0, '#2aa7d8'], [1, '#0b6fa8']])}</defs>
     <rect width="${W}" height="${H}" fill="url(#g)"/><circle cx="112" cy="510" r="48" fill="#ffe066"/>
     ${cloud(430, 150, 1)}${cloud(540, 470, 0.8)}<rect y="580" width="${W}" height="220" fill="url(#s)"/>
     ${scatter(31, 4, (r, i) => `<path d="M0,${610 + i * 34} ${Array.from({ length: 9 }, (_, k) => `q20,-12 40,0 t40,0`).join(' ')}" fill="none" stroke="#bfe9ff" stroke-width="4" stroke-opacity="${n(0.4 + r() * 0.4)}" stroke-linecap="round" transform="translate(${n(-r() * 40)} 0)"/>`)}
     <g transform="translate(528 592)"><path d="M-70,0 L70,0 L50,30 L-50,30 Z" fill="#e8553e"/><rect x="-3" y="-110" width="6" height="110" fill="#6b4a2a"/>
     <path d="M6,-104 L6,-10 L70,-10 Z" fill="#fff"/><path d="M-6,-90 L-6,-14 L-56,-14 Z" fill="#ffd23f"/></g>
     <path d="M0,750 Q200,720 420,750 T${W},742 L${W},${H} L0,${H} Z" fill="#f6dc9c"/>`,
    // 04 space
    `<defs>${gradient('g', [[0, '#0b1240'], [1, '#2a1a5e']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${scatter(41, 90, (r) => `<circle cx="${n(r() * W)}" cy="${n(r() * H)}" r="${n(0.8 + r() * 2.2)}" fill="#fff" fill-opacity="${n(0.5 + r() * 0.5)}"/>`)}
     ${scatter(42, 8, (r) => `<path d="${starPath(r() * W, r() * H, 9, 4)}" fill="#ffe680"/>`)}
     <circle cx="528" cy="540" r="52" fill="#ff9e5e"/><ellipse cx="528" cy="540" rx="84" ry="16" fill="none" stroke="#ffd0a8" stroke-width="8" transform="rotate(-15 528 540)"/>
     <circle cx="112" cy="640" r="50" fill="#6fd0c0"/><circle cx="96" cy="626" r="11" fill="#4fb0a0"/><circle cx="130" cy="662" r="7" fill="#4fb0a0"/>
     <circle cx="540" cy="720" r="24" fill="#f06fa0"/><circle cx="300" cy="160" r="30" fill="#f06fa0"/>`,
    // 05 snowy winter
    `<defs>${gradient('g', [[0, '#9fc8ef'], [1, '#eaf4ff']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${hills(520, 80, '#ffffff', 51)}${pine(120, 560, 1.2, '#2f7d4f', '#fff')}${pine(520, 590, 1.5, '#2a6e46', '#fff')}${pine(330, 520, 0.9, '#2f7d4f', '#fff')}
     ${hills(640, 60, '#f3f8ff', 52, 2)}
     ${scatter(53, 70, (r) => `<circle cx="${n(r() * W)}" cy="${n(r() * H)}" r="${n(2 + r() * 4)}" fill="#fff" fill-opacity="0.9"/>`)}`,
    // 06 rainbow over green hills
    `<defs>${gradient('g', [[0, '#a7dcff'], [1, '#fff6e0']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${['#ff5a5a', '#ff9f43', '#ffd93d', '#6bcB77', '#4d96ff', '#9b5de5'].map((c, i) => `<circle cx="320" cy="560" r="${300 - i * 26}" fill="none" stroke="${c}" stroke-width="26"/>`).join('')}
     ${cloud(60, 560, 1.3)}${cloud(590, 560, 1.3)}${hills(600, 60, '#7ccf5a', 61)}`,
    // 07 under the sea
    `<defs>${gradient('g', [[0, '#4fc3f7'], [1, '#0a4f8a']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${scatter(71, 30, (r) => `<circle cx="${n(r() * W)}" cy="${n(r() * 650)}" r="${n(4 + r() * 10)}" fill="none" stroke="#e0f7ff" stroke-width="2.5" stroke-opacity="0.7"/>`)}
     ${scatter(72, 9, (r) => { const x = 30 + r() * 580; return `<path d="M${n(x)},${H} q-20,-60 0,-120 t0,-120" fill="none" stroke="${r() > 0.5 ? '#3fbf6f' : '#2e9e5a'}" stroke-width="12" stroke-linecap="round"/>`; })}
     ${[[112, 520, 1, '#ffb347'], [528, 590, -1.1, '#ff6f91'], [120, 690, 0.8, '#ffe066'], [300, 260, 1, '#ffb347']].map(([x, y, s, c]) => fish(x, y, s, c)).join('')}
     <path d="M0,740 Q160,700 320,740 T${W},730 L${W},${H} L0,${H} Z" fill="#f2d49b"/>`,
    // 08 sunset
    `<defs>${gradient('g', [[0, '#ff7eb3'], [0.55, '#ffb36b'], [1, '#ffe29a']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     <circle cx="112" cy="600" r="66" fill="#fff1a8" fill-opacity="0.9"/>
     ${cloud(140, 200, 1.2, '#ffd1e3', 0.8)}${cloud(530, 500, 1, '#ffd1e3', 0.8)}
     ${hills(650, 60, '#b0568a', 81)}${hills(730, 40, '#7d3a6e', 82, 2)}`,
    // 09 night with the moon
    `<defs>${gradient('g', [[0, '#101c4a'], [1, '#3a4f9a']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${scatter(91, 80, (r) => `<circle cx="${n(r() * W)}" cy="${n(r() * 680)}" r="${n(1 + r() * 2)}" fill="#fffbe0"/>`)}
     <path d="M528,468 A58,58 0 1 0 576,560 A48,48 0 1 1 528,468 Z" fill="#fff3b0"/>
     ${hills(690, 50, '#24346e', 92)}${hills(750, 30, '#1a2656', 93, 2)}`,
    // 10 forest
    `<defs>${gradient('g', [[0, '#bfe8ff'], [1, '#f0fff0']])}</defs><rect width="${W}" height="${H}" fill="url(#g)"/>
     ${cloud(480, 130, 1)}${cloud(528, 470, 0.8)}${hills(520, 60, '#a5d98a', 101)}
     ${scatter(102, 7, (r, i) => pine(40 + i * 95 + r() * 20, 580 + r() * 20, 1.1 + r() * 0.4, '#3f9a5a'))}
     ${hills(660, 40, '#7cc55a', 103, 2)}
     ${scatter(104, 5, (r, i) => pine(70 + i * 130 + r() * 20, 720 + r() * 10, 1.3 + r() * 0.3, '#2a7d44'))}
     ${scatter(105, 12, (r) => flower(r() * W, 740 + r() * 50, 0.9, ['#ff6f91', '#ffd23f', '#ffffff'][Math.floor(r() * 3)]))}`,
  ];
  return scenes.map((body, i) => ({ name: name2(i), svg: svg(W, H, body, BACKGROUND.scale) }));
}

// ---- brush shapes ---------------------------------------------------------------------------
// White on transparent: the canvas multiplies them by the palette colour. Hard-edged (alpha 0
// or 255): a stamp replaces the page's alpha, so a half-clear texel would leave a see-through
// ring.

function heartPath(cx, cy, s) {
  return `M${cx},${cy + 0.9 * s} C${cx - 1.3 * s},${cy + 0.1 * s} ${cx - 1.05 * s},${cy - 0.95 * s} ${cx},${cy - 0.45 * s} C${cx + 1.05 * s},${cy - 0.95 * s} ${cx + 1.3 * s},${cy + 0.1 * s} ${cx},${cy + 0.9 * s} Z`;
}

export function brushSvgs() {
  const c = BRUSH / 2;
  const shapes = [
    // circle
    `<circle cx="${c}" cy="${c}" r="28" fill="#fff"/>`,
    // spray: rings of separate dots, each hard-edged (a soft edge would let the page show through)
    `<g fill="#fff"><circle cx="${c}" cy="${c}" r="8"/>${[[6, 16, 5], [10, 26, 4]].map(([count, d, r], ring) => Array.from({ length: count }, (_, k) => { const a = ((k + ring * 0.5) / count) * Math.PI * 2; return `<circle cx="${n(c + Math.cos(a) * d)}" cy="${n(c + Math.sin(a) * d)}" r="${r}"/>`; }).join('')).join('')}</g>`,
    // star
    `<path d="${starPath(c, c + 2, 30, 13)}" fill="#fff" stroke="#fff" stroke-width="2" stroke-linejoin="round"/>`,
    // heart
    `<path d="${heartPath(c, c - 1, 30)}" fill="#fff"/>`,
    // paw
    `<g fill="#fff"><ellipse cx="${c}" cy="42" rx="15" ry="13"/><ellipse cx="14" cy="27" rx="6.5" ry="8.5" transform="rotate(-20 14 27)"/>
     <ellipse cx="25" cy="16" rx="6.5" ry="8.5" transform="rotate(-6 25 16)"/><ellipse cx="39" cy="16" rx="6.5" ry="8.5" transform="rotate(6 39 16)"/>
     <ellipse cx="50" cy="27" rx="6.5" ry="8.5" transform="rotate(20 50 27)"/></g>`,
    // leaf
    `<path d="M8,56 C8,24 28,6 58,6 C58,38 40,58 8,56 Z" fill="#fff"/>`,
    // flower
    `<g fill="#fff">${Array.from({ length: 6 }, (_, k) => { const a = (k / 6) * Math.PI * 2; return `<circle cx="${n(c + Math.cos(a) * 17)}" cy="${n(c + Math.sin(a) * 17)}" r="12"/>`; }).join('')}<circle cx="${c}" cy="${c}" r="12"/></g>`,
    // music note
    `<g fill="#fff"><ellipse cx="20" cy="48" rx="12" ry="9" transform="rotate(-20 20 48)"/><rect x="27" y="8" width="6" height="42"/>
     <path d="M27,8 C40,10 50,18 52,32 C46,26 38,22 33,22 Z"/></g>`,
    // snowflake
    `<g stroke="#fff" stroke-width="5" stroke-linecap="round" fill="none">${Array.from({ length: 6 }, (_, k) => `<g transform="rotate(${k * 60} ${c} ${c})"><path d="M${c},${c} L${c},5"/><path d="M${c},16 L${c - 8},9 M${c},16 L${c + 8},9"/></g>`).join('')}</g>`,
    // moon
    `<path d="M40,6 A27,27 0 1 0 58,46 A21,21 0 1 1 40,6 Z" fill="#fff"/>`,
  ];
  return shapes.map((body, i) => ({ name: name2(i), svg: svg(BRUSH, BRUSH, body) }));
}

// ---- pattern tiles --------------------------------------------------------------------------
// Seamless: every shape that crosses an edge is drawn again on the other side.

function wrapped(fn) {
  let out = '';
  for (const dx of [-TILE, 0, TILE]) for (const dy of [-TILE, 0, TILE]) out += `<g transform="translate(${dx} ${dy})">${fn()}</g>`;
  return out;
}

export function patternSvgs() {
  const T = TILE;
  const tiles = [
    // polka dots
    `<rect width="${T}" height="${T}" fill="#ffe3ec"/>${wrapped(() => `<circle cx="16" cy="16" r="9" fill="#ff5c8a"/><circle cx="48" cy="48" r="9" fill="#ff5c8a"/>`)}`,
    // diagonal stripes
    `<rect width="${T}" height="${T}" fill="#dff4ff"/>${wrapped(() => [0, 32].map((o) => `<path d="M${o},0 L${o + 16},0 L${o - 48},${T} L${o - 64},${T} Z M${o + 64},0 L${o + 80},0 L${o + 16},${T} L${o},${T} Z" fill="#3fa7f5"/>`).join(''))}`,
    // checks
    `<rect width="${T}" height="${T}" fill="#fff7cc"/><rect width="32" height="32" fill="#ffc928"/><rect x="32" y="32" width="32" height="32" fill="#ffc928"/>`,
    // hearts
    `<rect width="${T}" height="${T}" fill="#fff0f5"/>${wrapped(() => `<path d="${heartPath(16, 18, 11)}" fill="#ff4f7b"/><path d="${heartPath(48, 50, 11)}" fill="#c86bff"/>`)}`,
    // stars
    `<rect width="${T}" height="${T}" fill="#2d3a8c"/>${wrapped(() => `<path d="${starPath(16, 17, 11, 5)}" fill="#ffe066"/><path d="${starPath(48, 49, 11, 5)}" fill="#ffffff"/>`)}`,
    // zigzag: each line runs past both edges, so its corners meet the neighbouring tile's
    `<rect width="${T}" height="${T}" fill="#e6ffe9"/>${[8, 40].map((y) => `<path d="M-16,${y} L0,${y + 12} L16,${y} L32,${y + 12} L48,${y} L64,${y + 12} L80,${y}" fill="none" stroke="#2fb84f" stroke-width="7" stroke-linejoin="miter"/>`).join('')}`,
  ];
  return tiles.map((body, i) => ({ name: name2(i), svg: svg(T, T, body) }));
}
