// The 72 outline pictures, by category in the order the picture grids show them:
// 1 animals, 2 cars, 3 dinosaurs, 4 planes, 5 flowers, 6 food. Entry n is Drawings/<c>/<n>.
//
// { emoji: HEX } takes OpenMoji's line art and colour art of that code point.
// { own: PATH } is one of our own colour drawings (tools/art), outlined like clip art.
// { clipart: PATH } takes a picture from Debian's openclipart-svg (colour art only); `dark`
// turns its dark strokes into lines and `detail` draws lines where colour areas of at least
// that many pixels meet.

const clipart = (path, options = {}) => ({ clipart: `/usr/share/openclipart/svg/${path}.svg`, ...options });
const emoji = (hex, options = {}) => ({ emoji: hex, ...options });
// Our own drawings in tools/art: flat colour parts, black eyes and mouths.
const own = (name) => ({ own: `art/${name}.svg`, dark: 60, detail: 2000, tolerance: 12 });

export const categories = [
  // animals
  ['1F418', '1F992', '1F981', '1F431', '1F436', '1F430', '1F437', '1F438', '1F989', '1F98B', '1F433', '1F43B'].map((h) => emoji(h)),
  // cars
  ['1F697', '1F6F5', '1F693', '1F691', '1F692', '1F68C', '1F69A', '1F69C', '1F3CE', '1F6FB', '1F699', '1F3CD'].map((h) => emoji(h)),
  // dinosaurs and other prehistoric creatures
  [
    emoji('1F996'),
    emoji('1F995'),
    own('dinosaurs/stegosaurus'),
    own('dinosaurs/triceratops'),
    own('dinosaurs/pteranodon'),
    own('dinosaurs/plesiosaur'),
    clipart('animals/dinosaurs/dino_architetto_francesc_04'),
    emoji('1F9A3'),
    own('dinosaurs/ankylosaurus'),
    own('dinosaurs/parasaurolophus'),
    own('dinosaurs/spinosaurus'),
    own('dinosaurs/hatchling'),
  ],
  // planes and other things that fly
  ['2708', '1F6E9', '1F6EB', '1F681', '1F680', 'E20B', '1F6F8', '1FA82', '1F388', '1FA81', '1F6F0', '1F54A'].map((h) => emoji(h)),
  // flowers and plants
  ['1F337', '1F33B', '1F33A', '1F33C', '1F338', '1FAB7', '1F335', '1F333', '1F332', '1F344', '1F340', '1F341'].map((h) => emoji(h)),
  // food
  ['1F34E', '1F350', '1F34C', '1F353', '1F352', '1F349', '1F34D', '1F955', '1F355', '1F366', '1F9C1', '1F382'].map((h) => emoji(h)),
];

// The 20 stickers, OpenMoji colour art.
export const stickers = [
  '2B50', '2764', '1F308', '1F31E', '2601', '1F319', '2728', '1F388', '1F381', '1F451',
  '1F98B', '1F41E', '1F431', '1F436', '1F984', '1F43C', '1F438', '1F420', '1F337', '1F36D',
];

// The category grid's pictures: OpenMoji colour art of one subject of each set, in category order.
export const categoryPictures = ['1F981', '1F697', '1F996', '2708', '1F33B', '1F34E'];
