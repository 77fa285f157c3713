// Builds Chromble's asset tree from the pinned sources and our own generators.
//
//   node tools/build-content.mjs --assets DIR --tool PATH/chromble-content --work DIR [--jobs N]
//       [--only STAGE,...]
//
// Stages: outlines, stickers, papers, backgrounds, thumbnails, brushes, patterns, sounds, icons,
// plates, categories. Each prints one progress line; a failing step stops the build with the
// command and its error output.

import { existsSync } from 'node:fs';
import { mkdir, rm, writeFile, readFile } from 'node:fs/promises';
import { cpus } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { categories, categoryPictures, stickers } from './pictures.mjs';
import { backgroundSvgs, brushSvgs, paperMaskSvg, paperSvgs, patternSvgs } from './decor.mjs';
import { run, sh } from './shell.mjs';
import { buildSounds } from './sounds.mjs';
import { ICON, icons, iconSvg } from './icons.mjs';
import { plateSvgs, skySvg } from './plates.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const PAGE = { width: 580, height: 781 };
const LINE_WIDTH = 12;
const MARGIN = 36; // keep in step with kMargin in outline.h
// Rows kept free under a subject for its scene's ground (scene.h draws at least 150).
const SCENE_ROOM = { meadow: 190, planted: 170, air: 230, table: 170, sky: 0 };
const STICKER = { size: 128, margin: 4 };
const CATEGORY = { size: 256, margin: 10 };
// A quarter of the page: the picture grid shows these instead of decoding every full outline.
const THUMBNAIL = { width: 145, height: 195 };
// Twice the size the pop-ups show them at, in the pictures' own shapes (640x800, 580x781).
const DECORATION_THUMBNAIL = { background: { width: 168, height: 210 }, paper: { width: 164, height: 221 } };

function parseArgs(argv) {
  const args = { jobs: cpus().length, only: null };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    args[key] = argv[i + 1];
  }
  for (const k of ['assets', 'tool', 'work']) if (!args[k]) throw new Error(`missing --${k}`);
  args.jobs = Math.max(1, Number(args.jobs) || 1);
  if (args.only) args.only = new Set(args.only.split(','));
  return args;
}

// Runs the tasks with at most `jobs` at a time; rejects on the first failure.
async function pool(jobs, tasks) {
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) await tasks[next++]();
  };
  await Promise.all(Array.from({ length: Math.min(jobs, tasks.length) }, worker));
}

const openmoji = path.join(here, 'node_modules', 'openmoji');
const colourSvg = (hex) => path.join(openmoji, 'color', 'svg', `${hex}.svg`);
const lineSvg = (hex) => path.join(openmoji, 'black', 'svg', `${hex}.svg`);

async function drawnBounds(tool, png) {
  const [l, t, r, b, w, h] = (await sh(tool, ['bounds', png])).trim().split(/\s+/).map(Number);
  return { l, t, r, b, w, h };
}

// Renders `svg` so that its drawn box (measured on a probe render) fills a box of
// (page - 2 * inset) and sits centred on the page. Returns the placement for further layers.
async function placement(tool, svg, probe, page, inset, reserve = 0) {
  await sh('rsvg-convert', ['-w', '720', svg, '-o', probe]);
  const b = await drawnBounds(tool, probe);
  const bw = b.r - b.l + 1;
  const bh = b.b - b.t + 1;
  const zoom = Math.min((page.width - 2 * inset) / bw, (page.height - 2 * inset - reserve) / bh);
  const width = b.w * zoom;
  const height = b.h * zoom;
  const left = page.width / 2 - (b.l + bw / 2) * zoom;
  const top = page.height / 2 - (b.t + bh / 2) * zoom;
  return { width, height, left, top, zoom, probeWidth: b.w };
}

function renderArgs(p, page, svg, out, extra = []) {
  const f = (v) => v.toFixed(3);
  return [
    ...extra, '-w', f(p.width), '-h', f(p.height), `--left=${f(p.left)}`, `--top=${f(p.top)}`,
    '--page-width', String(page.width), '--page-height', String(page.height), svg, '-o', out,
  ];
}

async function buildOutline(args, c, n, entry) {
  const work = path.join(args.work, 'outlines', `${c}-${n}`);
  await mkdir(work, { recursive: true });
  const colour = entry.emoji ? colourSvg(entry.emoji) : entry.own ? path.join(here, entry.own) : entry.clipart;
  // The subject's lines grow half a line width past its colour art.
  const p = await placement(args.tool, colour, path.join(work, 'probe.png'), PAGE, MARGIN + LINE_WIDTH / 2,
    SCENE_ROOM[entry.scene] || 0);
  // Without antialiasing, so neighbouring colour areas do not run into each other through
  // their blended edges; the lines are drawn anew anyway.
  const crisp = path.join(work, 'crisp.css');
  // OpenMoji's colour art also holds its own, thicker line layer; only the fills are wanted.
  await writeFile(crisp, `*{shape-rendering:crispEdges !important}${entry.emoji ? ' #line{display:none !important}' : ''}\n`);
  const colourPng = path.join(work, 'colour.png');
  await sh('rsvg-convert', renderArgs(p, PAGE, colour, colourPng, ['-s', crisp]));
  const outDir = path.join(args.assets, 'Drawings', String(c));
  await mkdir(outDir, { recursive: true });
  const out = path.join(outDir, `${n}.png`);
  const outlineArgs = ['outline', colourPng, out];
  if (entry.emoji) {
    // One stroke width for every line, in the SVG's own units at this zoom.
    const pxPerUnit = p.width / 72; // OpenMoji draws on a 72 x 72 view box
    const css = path.join(work, 'lines.css');
    await writeFile(css,
      `path,line,polyline,polygon,circle,ellipse,rect{stroke-width:${(LINE_WIDTH / pxPerUnit).toFixed(4)}px !important}\n`);
    const linesPng = path.join(work, 'lines.png');
    await sh('rsvg-convert', renderArgs(p, PAGE, lineSvg(entry.emoji), linesPng, ['-s', css]));
    outlineArgs.push('--lines', linesPng);
  }
  if (entry.dark) outlineArgs.push('--dark', String(entry.dark));
  if (entry.detail) outlineArgs.push('--detail', String(entry.detail));
  if (entry.tolerance) outlineArgs.push('--tolerance', String(entry.tolerance));
  if (entry.road) outlineArgs.push('--road');
  if (entry.scene) outlineArgs.push('--scene', entry.scene);
  await sh(args.tool, outlineArgs);
  return out;
}

async function stageOutlines(args) {
  const tasks = [];
  const outs = [];
  categories.forEach((list, ci) => {
    if (list.length !== 12) throw new Error(`category ${ci + 1} has ${list.length} pictures`);
    list.forEach((entry, ni) => tasks.push(async () => outs.push(await buildOutline(args, ci + 1, ni + 1, entry))));
  });
  await rm(path.join(args.assets, 'Drawings'), { recursive: true, force: true });
  await pool(args.jobs, tasks);
  outs.sort();
  // The same judgement as the leak test, so a bad picture stops the build here already.
  await writeFile(path.join(args.work, 'outline-check.txt'), await sh(args.tool, ['check', ...outs]));
  const audit = await auditPages(args, outs);
  return `${outs.length} outlines, ${audit}`;
}

// The workspace shows the page as tall as a 1280 x 800 screen: fingertips are measured there.
const SCREEN_SCALE = 800 / PAGE.height;

// Every picture must give a child enough to colour, no broken strokes and no area too narrow
// for a fingertip. All failing pictures are listed at once; a picture marked `unfinished` (with
// its reason) is still measured and reported, but does not stop the build.
async function auditPages(args, outs) {
  let report;
  try {
    report = (await run(args.tool, ['audit', SCREEN_SCALE.toFixed(4), ...outs], { maxBuffer: 64 << 20 })).stdout;
  } catch (e) {
    if (e.stdout === undefined) throw e;
    report = e.stdout;
  }
  await writeFile(path.join(args.work, 'page-audit.txt'), report);
  const failing = [];
  const waived = [];
  for (const line of report.trim().split('\n')) {
    if (!line.includes(' FAILED')) continue;
    const [file] = line.split(' ');
    const [c, n] = file.split(path.sep).slice(-2).map((p) => parseInt(p, 10));
    const entry = categories[c - 1][n - 1];
    (entry.unfinished ? waived : failing).push(entry.unfinished ? `${c}/${n} (${entry.unfinished}): ${line}` : line);
  }
  for (const w of waived) console.log(`content: not yet up to the page checks: ${w}`);
  if (failing.length) throw new Error(`${failing.length} pictures fail the page checks:\n${failing.join('\n')}`);
  return `page checks passed${waived.length ? ` (${waived.length} marked unfinished)` : ''}`;
}

// Our own colour drawings among OpenMoji's get its black outline, so they look one set.
const OWN_STICKER_CSS = 'path,rect,circle,ellipse{stroke:#000 !important;stroke-width:2.4% !important;stroke-linejoin:round !important}\n';

// Colour art, each fitted by its drawn box into a square: Stickers/01.. and the like. A code is
// an OpenMoji code point or one of our drawings in tools/art ('art/...').
async function colourSquares(args, folder, codes, { size, margin }) {
  const dir = path.join(args.assets, folder);
  await rm(dir, { recursive: true, force: true });
  await mkdir(dir, { recursive: true });
  const work = path.join(args.work, folder);
  await mkdir(work, { recursive: true });
  const page = { width: size, height: size };
  const css = path.join(work, 'own.css');
  await writeFile(css, OWN_STICKER_CSS);
  await pool(args.jobs, codes.map((code, i) => async () => {
    const name = String(i + 1).padStart(2, '0');
    const own = code.startsWith('art/');
    const svg = own ? path.join(here, `${code}.svg`) : colourSvg(code);
    const style = own ? ['-s', css] : [];
    const p = await placement(args.tool, svg, path.join(work, `${name}-probe.png`), page, margin);
    const raw = path.join(work, `${name}.png`);
    await sh('rsvg-convert', renderArgs(p, page, svg, raw, style));
    await sh(args.tool, ['finish', raw, path.join(dir, `${name}.png`)]);
  }));
}

async function stageStickers(args) {
  await colourSquares(args, 'Stickers', stickers, STICKER);
  return `${stickers.length} stickers`;
}

async function stageCategories(args) {
  await colourSquares(args, 'UI/Categories', categoryPictures, CATEGORY);
  return `${categoryPictures.length} category pictures`;
}

// Thumbnails/<c>/<n> from the finished outlines, so they follow any change of a picture.
async function stageThumbnails(args) {
  const dir = path.join(args.assets, 'Thumbnails');
  await rm(dir, { recursive: true, force: true });
  const tasks = [];
  categories.forEach((list, ci) => list.forEach((_, ni) => tasks.push(async () => {
    const out = path.join(dir, String(ci + 1));
    await mkdir(out, { recursive: true });
    await sh(args.tool, ['thumbnail', path.join(args.assets, 'Drawings', String(ci + 1), `${ni + 1}.png`),
      path.join(out, `${ni + 1}.png`), String(THUMBNAIL.width), String(THUMBNAIL.height)]);
  })));
  // The decoration pop-ups show these small copies, so opening one decodes no full-size picture.
  for (const [folder, size] of [['Backgrounds', DECORATION_THUMBNAIL.background], ['Papers', DECORATION_THUMBNAIL.paper]]) {
    const out = path.join(dir, folder);
    await mkdir(out, { recursive: true });
    for (let n = 1; n <= 10; ++n) {
      const name = `${String(n).padStart(2, '0')}.png`;
      const from = path.join(args.assets, folder, name);
      if (!existsSync(from)) continue;
      tasks.push(() => sh(args.tool, ['thumbnail', from, path.join(out, name), String(size.width), String(size.height)]));
    }
  }
  await pool(args.jobs, tasks);
  return `${tasks.length} thumbnails`;
}

// Rasterises generated SVGs into one asset folder: [{ name, svg, finish: [...flags] }].
async function rasterise(args, folder, items) {
  const dir = path.join(args.assets, folder);
  const work = path.join(args.work, folder);
  await mkdir(work, { recursive: true });
  await mkdir(dir, { recursive: true });
  await pool(args.jobs, items.map((item) => async () => {
    const svg = path.join(work, `${item.name}.svg`);
    const raw = path.join(work, `${item.name}.png`);
    await writeFile(svg, item.svg);
    await sh('rsvg-convert', [svg, '-o', raw]);
    await sh(args.tool, ['finish', raw, path.join(dir, `${item.name}.png`), ...(item.finish || [])]);
  }));
}

async function stagePapers(args) {
  await rm(path.join(args.assets, 'Papers'), { recursive: true, force: true });
  const papers = paperSvgs(PAGE);
  await rasterise(args, 'Papers', [...papers, paperMaskSvg(PAGE)]);
  // A paper that looks like no paper, or like another one, is no choice for a child.
  const files = papers.map((p) => path.join(args.assets, 'Papers', `${p.name}.png`));
  const report = await sh(args.tool, ['papers', ...files]).catch((e) => {
    throw new Error(`papers too faint or too alike:\n${e.message}`);
  });
  await writeFile(path.join(args.work, 'paper-check.txt'), report);
  return `${papers.length} papers and the draw-mode paper`;
}

async function stageBackgrounds(args) {
  await rm(path.join(args.assets, 'Backgrounds'), { recursive: true, force: true });
  const items = backgroundSvgs();
  await rasterise(args, 'Backgrounds', items);
  return `${items.length} backgrounds`;
}

async function stageBrushes(args) {
  await rm(path.join(args.assets, 'Brushes'), { recursive: true, force: true });
  const items = brushSvgs().map((b) => ({ ...b, finish: ['--white', '--hard'] }));
  await rasterise(args, 'Brushes', items);
  return `${items.length} brush shapes`;
}

async function stagePatterns(args) {
  await rm(path.join(args.assets, 'Patterns'), { recursive: true, force: true });
  const items = patternSvgs().map((p) => ({ ...p, finish: ['--opaque'] }));
  await rasterise(args, 'Patterns', items);
  return `${items.length} patterns`;
}

async function stageSounds(args) {
  const dir = path.join(args.assets, 'Sounds');
  await rm(dir, { recursive: true, force: true });
  await mkdir(dir, { recursive: true });
  const work = path.join(args.work, 'sounds');
  await mkdir(work, { recursive: true });
  return buildSounds(dir, work);
}

// UI/Icons: each icon's drawn box fitted into the square with a margin, so all look one size.
async function stageIcons(args) {
  const dir = path.join(args.assets, 'UI', 'Icons');
  await rm(dir, { recursive: true, force: true });
  await mkdir(dir, { recursive: true });
  const work = path.join(args.work, 'icons');
  await mkdir(work, { recursive: true });
  const page = { width: ICON.size, height: ICON.size };
  const names = Object.keys(icons);
  await pool(args.jobs, names.map((name) => async () => {
    const svg = path.join(work, `${name}.svg`);
    await writeFile(svg, await iconSvg(icons[name], colourSvg));
    const p = await placement(args.tool, svg, path.join(work, `${name}-probe.png`), page, ICON.margin);
    const raw = path.join(work, `${name}.png`);
    await sh('rsvg-convert', renderArgs(p, page, svg, raw));
    await sh(args.tool, ['finish', raw, path.join(dir, `${name}.png`)]);
  }));
  return `${names.length} icons`;
}

async function stagePlates(args) {
  await rm(path.join(args.assets, 'UI', 'Plates'), { recursive: true, force: true });
  await rm(path.join(args.assets, 'UI', 'Backgrounds'), { recursive: true, force: true });
  const plates = plateSvgs();
  await rasterise(args, 'UI/Plates', plates);
  await rasterise(args, 'UI/Backgrounds', [{ name: 'sky', svg: skySvg() }]);
  return `${plates.length} plates and the sky`;
}

const stages = [
  ['outlines', stageOutlines],
  ['stickers', stageStickers],
  ['papers', stagePapers],
  ['backgrounds', stageBackgrounds],
  ['thumbnails', stageThumbnails],
  ['brushes', stageBrushes],
  ['patterns', stagePatterns],
  ['sounds', stageSounds],
  ['icons', stageIcons],
  ['plates', stagePlates],
  ['categories', stageCategories],
];

async function main() {
  const args = parseArgs(process.argv);
  await mkdir(args.work, { recursive: true });
  for (const [name, stage] of stages) {
    if (args.only && !args.only.has(name)) continue;
    const started = Date.now();
    const what = await stage(args);
    console.log(`content: ${name}: ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  }
}

main().catch((e) => {
  console.error(`content: FAILED: ${e.message}`);
  process.exit(1);
});
