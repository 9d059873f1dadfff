// Skia's side of the sprite benchmark: draws the lists that `sprites_bench --export=DIR` wrote
// with @napi-rs/canvas (Skia's raster back end), each sprite an Image drawn through its affine
// transform with bilinear filtering (imageSmoothingQuality low), globalAlpha and source-over
// ('lighter' for the additive list: colour x alpha added to the destination), into a 640 x 480
// canvas cleared to the benchmark's background first.
//
//   node sprites_skia.mjs DIR MODULES
// DIR: the folder of the lists; MODULES: the folder whose node_modules holds @napi-rs/canvas.
// Writes DIR/<list>.rgba (the frame of each list, W5 with its first 1000 sprites) and
// DIR/figures.txt: per list the median wall and process CPU milliseconds of a frame (3
// repetitions of at least 0.2 s), and for W5 the most sprites within 5 ms per frame by CPU and
// by wall time, searched as sprites_bench searches them.
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const [dir, modules] = process.argv.slice(2);
if (!dir || !modules) {
    console.error('usage: node sprites_skia.mjs DIR MODULES');
    process.exit(2);
}
const require = createRequire(join(resolve(modules), 'package.json'));
const { createCanvas, Image, ImageData } = require('@napi-rs/canvas');

const kW = 640, kH = 480;
const kBackground = 'rgb(16, 32, 64)';  // 0xFF102040
const kBudgetMs = 5.0, kMostSprites = 40000, kCheckedW5 = 1000;

function readList(name) {
    const path = join(dir, name + '.sprites');
    const b = readFileSync(path);
    const v = new DataView(b.buffer, b.byteOffset, b.byteLength);
    const width = v.getInt32(0, true), height = v.getInt32(4, true);
    // How the list is drawn: 0 opaque, 1 blended, 2 additive light.
    const mode = v.getInt32(8, true), count = v.getInt32(12, true);
    let at = 16;
    // A8R8G8B8 words to RGBA bytes.
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0; i < width * height; ++i, at += 4) {
        const w = v.getUint32(at, true);
        rgba[i * 4] = (w >>> 16) & 255;
        rgba[i * 4 + 1] = (w >>> 8) & 255;
        rgba[i * 4 + 2] = w & 255;
        rgba[i * 4 + 3] = w >>> 24;
    }
    const sprites = [];
    for (let i = 0; i < count; ++i) {
        const alpha = v.getInt32(at, true);
        at += 8;  // alpha, bright (a canvas draws no tint)
        const c = [];
        for (let k = 0; k < 8; ++k, at += 4) c.push(v.getFloat32(at, true));
        // Corners in Direct3D space, pixel centres on whole numbers; a canvas has them at + 0.5.
        // The picture's (0, 0) goes to corner 0, (width, 0) to corner 1, (0, height) to corner 3.
        sprites.push({
            alpha: mode !== 0 ? alpha / 255 : 1,
            m: [(c[2] - c[0]) / width, (c[3] - c[1]) / width, (c[6] - c[0]) / height,
                (c[7] - c[1]) / height, c[0] + 0.5, c[1] + 0.5],
        });
    }
    // An Image as the source (a canvas as the source would be copied on every draw).
    const pictureCanvas = createCanvas(width, height);
    pictureCanvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
    const image = new Image();
    image.src = pictureCanvas.toBuffer('image/png');
    return { name, image, sprites, additive: mode === 2 };
}

const canvas = createCanvas(kW, kH);
const ctx = canvas.getContext('2d');
ctx.imageSmoothingEnabled = true;
ctx.imageSmoothingQuality = 'low';  // bilinear

function drawFrame(list, count) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = kBackground;
    ctx.fillRect(0, 0, kW, kH);
    ctx.globalCompositeOperation = list.additive ? 'lighter' : 'source-over';
    const n = Math.min(count, list.sprites.length);
    for (let i = 0; i < n; ++i) {
        const s = list.sprites[i];
        ctx.globalAlpha = s.alpha;
        ctx.setTransform(s.m[0], s.m[1], s.m[2], s.m[3], s.m[4], s.m[5]);
        ctx.drawImage(list.image, 0, 0);
    }
    // The frame is complete once a pixel of it can be read.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.getImageData(0, 0, 1, 1);
}

const wallMs = () => Number(process.hrtime.bigint()) / 1e6;
const cpuMs = () => {
    const u = process.cpuUsage();
    return (u.user + u.system) / 1000;
};
const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];

// Median over 3 repetitions of the mean frame time over at least 0.2 s.
function timeList(list) {
    drawFrame(list, Infinity);
    const walls = [], cpus = [];
    for (let r = 0; r < 3; ++r) {
        let frames = 0;
        const w0 = wallMs(), c0 = cpuMs();
        do {
            drawFrame(list, Infinity);
            ++frames;
        } while (wallMs() - w0 < 200);
        walls.push((wallMs() - w0) / frames);
        cpus.push((cpuMs() - c0) / frames);
    }
    return { wall: median(walls), cpu: median(cpus) };
}

// As sprites_bench: the median of 9 frames after 3 untimed ones.
function medianFrame(list, count) {
    for (let i = 0; i < 3; ++i) drawFrame(list, count);
    const walls = [], cpus = [];
    for (let i = 0; i < 9; ++i) {
        const w0 = wallMs(), c0 = cpuMs();
        drawFrame(list, count);
        cpus.push(cpuMs() - c0);
        walls.push(wallMs() - w0);
    }
    return { wall: median(walls), cpu: median(cpus) };
}

function mostSpritesWithin(list, byWall) {
    const fits = (count) => {
        const t = medianFrame(list, count);
        return (byWall ? t.wall : t.cpu) <= kBudgetMs;
    };
    let fit = 0, over = 16;
    while (over < kMostSprites && fits(over)) {
        fit = over;
        over = Math.min(kMostSprites, over * 2);
    }
    if (over === kMostSprites && fits(over)) return over;
    while (over - fit > Math.max(2, Math.floor(fit / 50))) {
        const mid = fit + Math.floor((over - fit) / 2);
        if (fits(mid)) fit = mid;
        else over = mid;
    }
    return fit;
}

const lines = [];
for (const name of ['W1', 'W2', 'W2b', 'W3', 'P', 'W5']) {
    const list = readList(name);
    drawFrame(list, name === 'W5' ? kCheckedW5 : Infinity);
    writeFileSync(join(dir, name + '.rgba'), ctx.getImageData(0, 0, kW, kH).data);
    if (name === 'W5') {
        const byCpu = mostSpritesWithin(list, false);
        const byWall = mostSpritesWithin(list, true);
        const t = medianFrame(list, Math.max(byCpu, 1));
        lines.push(`W5 sprites ${byCpu} sprites_wall ${byWall} cpu_ms ${t.cpu.toFixed(3)} ` +
                   `wall_ms ${t.wall.toFixed(3)}`);
    } else {
        const t = timeList(list);
        lines.push(`${name} wall_ms ${t.wall.toFixed(3)} cpu_ms ${t.cpu.toFixed(3)}`);
    }
    console.log('skia ' + lines[lines.length - 1]);
}
writeFileSync(join(dir, 'figures.txt'), lines.join('\n') + '\n');
