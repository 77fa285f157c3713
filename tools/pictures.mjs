// The 72 outline pictures, by category in the order the picture grids show them:
// 1 animals, 2 cars, 3 dinosaurs, 4 planes, 5 flowers, 6 food. Entry n is Drawings/<c>/<n>.
//
// { emoji: HEX } takes OpenMoji's line art and colour art of that code point.
// { own: PATH } is one of our own colour drawings (tools/art), outlined like clip art.
// { clipart: PATH } takes a picture from Debian's openclipart-svg (colour art only); `dark`
// turns its dark strokes into lines and `detail` draws lines where colour areas of at least
// that many pixels meet (with line art too: it closes parts the line art leaves open); `road`
// puts the subject on a road.

const clipart = (path, options = {}) => ({ clipart: `/usr/share/openclipart/svg/${path}.svg`, ...options });
const emoji = (hex, options = {}) => ({ emoji: hex, ...options });
// Our own drawings in tools/art: flat colour parts, black eyes and mouths.
const own = (name) => ({ own: `art/${name}.svg`, dark: 60, detail: 2000, tolerance: 12 });
// OpenMoji pictures whose line art leaves parts open that their colour art shows.
const parts = { detail: 1500 };

// Scenes (scene.h): a meadow under what stands, the ground line at the foot of what grows,
// hills under what flies, a table under food, only the sky around faces.
const meadow = { scene: 'meadow' };
const planted = { scene: 'planted' };
const air = { scene: 'air' };
const sky = { scene: 'sky' };
const table = { scene: 'table' };

export const categories = [
  // animals
  [
    emoji('1F418', meadow), { ...own('animals/giraffe'), ...meadow }, { ...own('animals/lion'), ...sky },
    emoji('1F431', { ...parts, ...sky }), emoji('1F436', sky), { ...own('animals/rabbit'), ...meadow },
    emoji('1F437', { ...parts, ...meadow }), { ...own('animals/frog'), ...sky }, emoji('1F989', meadow), { ...own('animals/butterfly'), ...meadow },
    emoji('1F433', meadow), emoji('1F43B', { ...parts, ...sky }),
  ],
  // cars, each on a road over a meadow, so the long low subject does not leave the page mostly
  // empty; their windows closed by the colour art (not the pickup's: its wheels would run into one)
  ['1F697', '1F6F5', 'cars/police-car', 'cars/ambulance', 'cars/fire-engine', 'cars/bus', '1F69A', '1F69C', 'cars/racing-car',
    '1F6FB', '1F699', 'cars/motorbike']
    .map((h) => ({
      ...(h.startsWith('cars/') ? own(h) : emoji(h, h === '1F6FB' ? {} : parts)), road: true, ...meadow,
    })),
  // dinosaurs and other prehistoric creatures
  [
    own('dinosaurs/t-rex'),
    own('dinosaurs/sauropod'),
    own('dinosaurs/stegosaurus'),
    own('dinosaurs/triceratops'),
    own('dinosaurs/pteranodon'),
    own('dinosaurs/plesiosaur'),
    own('dinosaurs/brachiosaurus'),
    own('dinosaurs/pachycephalosaurus'),
    own('dinosaurs/ankylosaurus'),
    own('dinosaurs/parasaurolophus'),
    own('dinosaurs/spinosaurus'),
    own('dinosaurs/hatchling'),
  ].map((e) => ({ ...e, ...meadow })),
  // planes and other things that fly, over the hills
  ['2708', 'planes/small-plane', 'planes/airliner', '1F681', '1F680', 'E20B', '1F6F8', '1FA82', '1F388', '1FA81', '1F6F0',
    '1F54A'].map((h) => (h.startsWith('planes/') ? { ...own(h), ...air } : emoji(h, air))),
  // flowers and plants
  [
    own('flowers/tulip'), own('flowers/sunflower'), own('flowers/hibiscus'), own('flowers/blossom'), emoji('1F338'), emoji('1FAB7'), emoji('1F335'),
    own('flowers/tree'), own('flowers/fir'), emoji('1F344'), own('flowers/clover'), own('flowers/maple-leaf'),
  ].map((e) => ({ ...e, ...planted })),
  // food
  ['1F34E', '1F350', '1F34C', '1F353', '1F352', '1F349', '1F34D', '1F955', '1F355', '1F366', '1F9C1', '1F382']
    .map((h) => emoji(h, { ...table, ...(['1F350', '1F34C', '1F9C1'].includes(h) ? parts : {}) })),
];

// The 20 stickers: OpenMoji colour art, and our own tulip (OpenMoji's falls apart in pieces).
export const stickers = [
  '2B50', '2764', '1F308', '1F31E', '2601', '1F319', '2728', '1F388', '1F381', '1F451',
  '1F98B', '1F41E', '1F431', '1F436', '1F984', '1F43C', '1F438', '1F420', 'art/flowers/tulip', '1F36D',
];

// The category grid's pictures: colour art of one subject of each set, in category order (our
// own T-Rex: OpenMoji's has loose squiggles for limbs).
export const categoryPictures = ['art/animals/lion', '1F697', 'art/dinosaurs/t-rex', '2708', '1F33B', '1F34E'];
