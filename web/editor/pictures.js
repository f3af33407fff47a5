// The game's own bitmaps, with the magenta of its colour key made transparent.
export const SLOT = {
  BACK: 2,
  BLOCK: 3,
  NEEDLE: 4,
  ONE_UP: 5,
  IBLOCK: 6,
  FRAME: 9,
  BALLOON: 10,
  BALL: 11,
  GOAL: 12,
  TURRET: 15
};

export const pictures = []; // by sprite slot; null where the slot holds no picture

async function load(file) {
  const image = new Image();
  image.src = file.replace(/\\/g, "/");
  await image.decode();
  const canvas = document.createElement("canvas");
  canvas.width = image.width;
  canvas.height = image.height;
  const g = canvas.getContext("2d");
  g.drawImage(image, 0, 0);
  const data = g.getImageData(0, 0, canvas.width, canvas.height);
  const p = data.data;
  for (let i = 0; i < p.length; i += 4)
    if (p[i] === 255 && p[i + 1] === 0 && p[i + 2] === 255) p[i + 3] = 0;
  g.putImageData(data, 0, 0);
  return canvas;
}

// files: the picture of each slot as the game names it ("bmp\\block.bmp").
export async function loadPictures(files) {
  const loaded = await Promise.all(files.map((f) => (f ? load(f).catch(() => null) : null)));
  pictures.splice(0, pictures.length, ...loaded);
}

// The w x h rectangle at the picture's top-left corner, as the game draws a sprite.
export function drawSprite(g, slot, x, y, w, h, sy = 0) {
  const picture = pictures[slot];
  if (!picture) return false;
  const sw = Math.min(w, picture.width), sh = Math.min(h, picture.height - sy);
  if (sw > 0 && sh > 0) g.drawImage(picture, 0, sy, sw, sh, x, y, sw, sh);
  return true;
}
