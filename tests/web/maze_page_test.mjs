// The maze page in a real browser (headless Chromium): its frames against the Linux build's, byte
// for byte, and the page's own behaviour: keys, focus, Esc, a broken tile sheet.
//
// Usage: node tests/web/maze_page_test.mjs <web build folder> <frame_dump program>
// (png_fixtures and png_probe, which write the PNG files and what the Linux build's loader makes
// of them, are taken from frame_dump's folder.)
// MAZE_WEB_SCREENSHOT=<file.png> also writes a picture of the running page there.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './browser.mjs';

const [webFolder, frameDump] = process.argv.slice(2).map((p) => resolve(p));
if (!webFolder || !frameDump) {
    console.error('usage: node maze_page_test.mjs <web build folder> <frame_dump program>');
    console.error('(png_fixtures and png_probe, the PNG tests\' Linux programs, beside frame_dump)');
    process.exit(2);
}
const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const width = 640;
const height = 480;

// The web build folder over HTTP on a free port of 127.0.0.1, with other folders at the paths
// Mounts names ({ '/png-probe/pictures/': folder }). Its pages are cross-origin isolated, as make
// serve-web sends them, unless isolated is false.
function serve(root, mounts = {}, isolated = true) {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const mount = Object.keys(mounts).find((m) => path.startsWith(m));
        const base = mount ? mounts[mount] : root;
        const inside = mount ? path.slice(mount.length) : path;
        const file = join(base, inside.endsWith('/') || inside === '' ? join(inside, 'index.html') : inside);
        if (!file.startsWith(base) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
        if (isolated) {
            headers['Cross-Origin-Opener-Policy'] = 'same-origin';
            headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
        }
        response.writeHead(200, headers);
        response.end(readFileSync(file));
    });
    return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// In-page expressions.
const canvasPixels = `(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
})()`;
const canvasHash = `(() => {
    const c = document.getElementById('screen');
    const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
    let h = 2166136261;
    for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
    return h >>> 0;
})()`;
const frames = 'Module.frames';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFrames(page, count) {
    const start = await page.evaluate(frames);
    await page.waitUntil(`${frames} >= ${start + count}`, 10000, `${count} more frames`);
}

// Waits until the canvas stays the same over several frames; returns its hash.
async function waitStable(page, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    let previous = await page.evaluate(canvasHash);
    for (;;) {
        await waitFrames(page, 6);
        const now = await page.evaluate(canvasHash);
        if (now === previous) return now;
        if (Date.now() > deadline) throw new Error(`the canvas still changes after ${timeoutMs} ms`);
        previous = now;
    }
}

// The canvas against a frame of the Linux build: equal bytes, or where and how much they differ.
async function expectFrame(page, expectedFile, saveAs) {
    const actual = Buffer.from(await page.evaluate(canvasPixels), 'base64');
    const expected = readFileSync(expectedFile);
    assert.equal(actual.length, width * height * 4, 'the canvas is 640 x 480');
    if (actual.equals(expected)) return;
    writeFileSync(saveAs, actual);
    let differing = 0;
    let first = -1;
    for (let i = 0; i < expected.length; i += 4) {
        if (expected.readUInt32BE(i) !== actual.readUInt32BE(i)) {
            if (first < 0) first = i / 4;
            ++differing;
        }
    }
    const x = first % width;
    const y = Math.floor(first / width);
    assert.fail(`${differing} pixels differ from ${expectedFile}, the first at (${x}, ${y}): ` +
        `page ${actual.subarray(first * 4, first * 4 + 3).toString('hex')}, ` +
        `Linux ${expected.subarray(first * 4, first * 4 + 3).toString('hex')} (page's frame in ${saveAs})`);
}

async function press(page, key, code, keyCode) {
    await page.key('keyDown', key, code, keyCode);
    await page.key('keyUp', key, code, keyCode);
}

const visible = (id) => `!document.getElementById('${id}').hidden`;
const reportLines = `[...document.querySelectorAll('#report p')].map((p) => p.textContent)`;

// What a group of tests runs on: the Linux build's frames in a folder of their own (expected), the
// web build folder served at origin, and a browser.
async function startPages() {
    const expected = mkdtempSync(join(tmpdir(), 'maze-frames-'));
    execFileSync(frameDump, [join(repo, 'assets', 'tiles.bmp'),
        join(webFolder, 'broken-tiles', 'tiles.bmp'), expected], { stdio: 'inherit' });
    const server = await serve(webFolder);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await Browser.launch();
    return { expected, server, origin, browser };
}

async function stopPages(pages) {
    await pages?.browser?.close();
    pages?.server?.close();
    if (pages?.expected) rmSync(pages.expected, { recursive: true, force: true });
}

describe('the maze page', () => {
    let pages;
    let browser;
    let page;
    let expected;
    let origin;

    before(async () => {
        pages = await startPages();
        ({ expected, origin, browser } = pages);
        page = await browser.newPage();
    });

    after(() => stopPages(pages));

    it('shows its first frame, the Linux build\'s first frame byte for byte', async () => {
        await page.goto(`${origin}/index.html`);
        await page.waitUntil(`${frames} > 0`, 10000, 'the first frame');
        const firstFrameMs = await page.evaluate('Module.firstFrameMs');
        console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after the page was asked for`);
        // A figure for the reader, not a check: how many ticks a second the page keeps here.
        const [count0, time0] = await page.evaluate(`[${frames}, performance.now()]`);
        await sleep(2000);
        const [count1, time1] = await page.evaluate(`[${frames}, performance.now()]`);
        console.log(`# ${((count1 - count0) * 1000 / (time1 - time0)).toFixed(1)} frames a second`);
        await waitStable(page);
        await expectFrame(page, join(expected, 'start.rgba'), join(expected, 'page-start.rgba'));
    });

    it('walks the player left to the wall while Left is held, as the Linux build does', async () => {
        await page.key('keyDown', 'ArrowLeft', 'ArrowLeft', 37);
        await waitFrames(page, 10);
        await waitStable(page);  // the player has stopped at the wall
        await page.key('keyUp', 'ArrowLeft', 'ArrowLeft', 37);
        await waitStable(page);
        await expectFrame(page, join(expected, 'left.rgba'), join(expected, 'page-left.rgba'));
    });

    it('switches blend modes with keys 2 and 3, as the Linux build does', async () => {
        await press(page, '2', 'Digit2', 50);
        await waitStable(page);
        await expectFrame(page, join(expected, 'key2.rgba'), join(expected, 'page-key2.rgba'));
        await press(page, '3', 'Digit3', 51);
        await waitStable(page);
        await expectFrame(page, join(expected, 'key3.rgba'), join(expected, 'page-key3.rgba'));
        if (process.env.MAZE_WEB_SCREENSHOT) {
            const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
            writeFileSync(process.env.MAZE_WEB_SCREENSHOT, Buffer.from(data, 'base64'));
        }
    });

    it('scales the frame in whole pixels where they fill most of the window, smoothly elsewhere', async () => {
        // Window size, device pixels per CSS pixel; the frame's size on the screen in device
        // pixels and whether it is drawn crisp (nearest pixels, whole ones) or smooth.
        const cases = [
            { window: [640, 480], ratio: 1, frame: [640, 480], crisp: true },
            { window: [1280, 720], ratio: 1, frame: [960, 720], crisp: false },  // 1.5x
            { window: [1920, 1080], ratio: 1, frame: [1280, 960], crisp: true },  // 2x, not 2.25x
            { window: [2560, 1440], ratio: 1, frame: [1920, 1440], crisp: true },
            { window: [800, 600], ratio: 1, frame: [800, 600], crisp: false },  // 1.25x
            { window: [400, 300], ratio: 1, frame: [400, 300], crisp: false },  // smaller than the frame
            { window: [960, 540], ratio: 2, frame: [1280, 960], crisp: true },  // 1920 x 1080 at 2x
        ];
        const box = `(() => {
            const c = document.getElementById('screen');
            const r = c.getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height,
                     rendering: getComputedStyle(c).imageRendering,
                     inner: [innerWidth, innerHeight], ratio: devicePixelRatio };
        })()`;
        try {
            for (const c of cases) {
                const what = `window ${c.window.join(' x ')} at ${c.ratio}x`;
                await page.send('Emulation.setDeviceMetricsOverride', {
                    width: c.window[0], height: c.window[1], deviceScaleFactor: c.ratio, mobile: false,
                });
                await page.waitUntil(`innerWidth === ${c.window[0]} && innerHeight === ${c.window[1]}`,
                    5000, what);
                await waitFrames(page, 2);
                const b = await page.evaluate(box);
                assert.deepEqual([b.width * c.ratio, b.height * c.ratio], c.frame, what);
                assert.equal(b.rendering, c.crisp ? 'pixelated' : 'auto', what);
                // In the middle: the bars on either side are alike.
                assert.ok(Math.abs(2 * b.left + b.width - c.window[0]) < 1, `${what}: centred across`);
                assert.ok(Math.abs(2 * b.top + b.height - c.window[1]) < 1, `${what}: centred down`);
            }
        } finally {
            await page.send('Emulation.clearDeviceMetricsOverride');
        }
        // The frame itself is still the Linux build's; scaling is the page's alone.
        await waitStable(page);
        await expectFrame(page, join(expected, 'key3.rgba'), join(expected, 'page-scaled.rgba'));
    });

    it('keeps arrow keys from scrolling the page', async () => {
        await page.evaluate(`(() => {
            const tall = document.createElement('div');
            tall.id = 'tall';
            tall.style.height = '5000px';
            document.body.appendChild(tall);
            window.scrollTo(0, 40);
        })()`);
        assert.equal(await page.evaluate('window.scrollY'), 40, 'the page can scroll');
        await page.evaluate('window.scrollTo(0, 0)');
        for (const [key, keyCode] of [['ArrowDown', 40], ['ArrowDown', 40], ['ArrowRight', 39]]) {
            await press(page, key, key, keyCode);
        }
        await press(page, ' ', 'Space', 32);
        await waitFrames(page, 5);
        assert.equal(await page.evaluate('window.scrollY'), 0);
        await page.evaluate(`document.getElementById('tall').remove()`);
    });

    it('lets go of held keys when the page loses focus', async () => {
        await waitStable(page);
        const before = await page.evaluate(canvasHash);
        await page.key('keyDown', 'ArrowUp', 'ArrowUp', 38);
        await page.waitUntil(`${canvasHash} !== ${before}`, 5000, 'the player to move while Up is held');
        await page.evaluate(`window.dispatchEvent(new FocusEvent('blur'))`);
        await waitFrames(page, 2);
        const stopped = await page.evaluate(canvasHash);
        await waitFrames(page, 20);  // 40 pixels for a player still walking
        assert.equal(await page.evaluate(canvasHash), stopped, 'the player stopped when the page lost focus');
        await page.key('keyUp', 'ArrowUp', 'ArrowUp', 38);
    });

    it('ends on Esc: the ticks stop and the page says so', async () => {
        await press(page, 'Escape', 'Escape', 27);
        await page.waitUntil(visible('ended'), 5000, 'the end message');
        const shown = await page.evaluate(frames);
        await sleep(200);
        assert.equal(await page.evaluate(frames), shown, 'no frame after the end');
        assert.match(await page.evaluate(`document.getElementById('ended').textContent`), /ended/);
        assert.equal(await page.evaluate(visible('report')), false, 'no error was reported');
    });

    it('reports a broken tile sheet on the page once, with the Linux build\'s words', async () => {
        const [line] = readFileSync(join(expected, 'broken.txt'), 'utf8').split('\n');
        assert.match(line, /^Exception: \.\/tiles\.bmp: /);
        const broken = await browser.newPage();
        await broken.goto(`${origin}/broken-tiles/index.html`);
        await broken.waitUntil(visible('report'), 10000, 'the error report');
        await sleep(300);  // about 30 ticks, each failing again
        assert.deepEqual(await broken.evaluate(reportLines), [line]);
        await press(broken, 'Escape', 'Escape', 27);
        await broken.waitUntil(visible('ended'), 5000, 'the end message');
        const lines = await broken.evaluate(reportLines);
        assert.equal(lines.length, 2, lines.join('\n'));
        const repeats = lines[1].match(/^(.*) \(repeated (\d+) times\)$/);
        assert.ok(repeats, lines[1]);
        assert.equal(repeats[1], line);
        assert.ok(Number(repeats[2]) >= 10, `${repeats[2]} repeats counted`);
    });
});

// The frame's place on the page in CSS pixels, whatever scales it: the canvas's box, and in it the
// largest rectangle of the frame's proportions (the canvas letterboxes its contents).
const frameBox = `(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const scale = Math.min(r.width / c.width, r.height / c.height);
    const w = c.width * scale;
    const h = c.height * scale;
    return { left: r.left + (r.width - w) / 2, top: r.top + (r.height - h) / 2, width: w, height: h };
})()`;
const buttonBox = (selector) => `(() => {
    const r = document.querySelector('${selector}').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
})()`;
const centreOf = (box) => ({ x: Math.round((box.left + box.right) / 2), y: Math.round((box.top + box.bottom) / 2) });

describe('the maze page on a touch screen', () => {
    let pages;
    let browser;
    let page;
    let expected;
    let origin;

    before(async () => {
        pages = await startPages();
        ({ expected, origin, browser } = pages);
        page = await browser.newPage();
        // A phone held sideways: bars left and right of the frame.
        await page.emulateTouchScreen(844, 390);
    });

    after(() => stopPages(pages));

    it('shows four arrow buttons and Esc on the bars beside the frame, and none without touch', async () => {
        await page.goto(`${origin}/index.html`);
        await page.waitUntil(`${frames} > 0`, 10000, 'the first frame');
        const frame = await page.evaluate(frameBox);
        for (const key of ['ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown', 'Escape']) {
            const box = await page.evaluate(buttonBox(`[data-key="${key}"]`));
            assert.ok(box.right - box.left >= 40 && box.bottom - box.top >= 40, `${key}: a button a finger can hit`);
            const onBar = box.right <= frame.left + 0.5 || box.left >= frame.left + frame.width - 0.5;
            assert.ok(onBar, `${key} at ${JSON.stringify(box)} covers the frame at ${JSON.stringify(frame)}`);
        }
        const desk = await browser.newPage();
        await desk.goto(`${origin}/index.html`);
        assert.equal(await desk.evaluate(`document.getElementById('touch-keys').hidden`), true,
            'no touch buttons without a touch screen');
        // Input goes to the page in front.
        await browser.send('Target.closeTarget', { targetId: desk.targetId });
        await page.send('Page.bringToFront');
    });

    it('walks the player left to the wall while Left is held, the keyboard\'s frame byte for byte', async () => {
        await waitStable(page);
        await expectFrame(page, join(expected, 'start.rgba'), join(expected, 'touch-start.rgba'));
        const left = centreOf(await page.evaluate(buttonBox('[data-key="ArrowLeft"]')));
        await page.touch('touchStart', [{ ...left, id: 1 }]);
        await waitFrames(page, 10);
        assert.equal(await page.evaluate(`document.querySelector('[data-key="ArrowLeft"]').classList.contains('held')`), true);
        await waitStable(page);  // the player has stopped at the wall
        await page.touch('touchEnd', []);
        await waitStable(page);
        await expectFrame(page, join(expected, 'left.rgba'), join(expected, 'touch-left.rgba'));
    });

    it('ends the program when Esc is let go of', async () => {
        const esc = centreOf(await page.evaluate(buttonBox('[data-key="Escape"]')));
        await page.touch('touchStart', [{ ...esc, id: 2 }]);
        await waitFrames(page, 5);
        assert.equal(await page.evaluate(visible('ended')), false, 'Esc held does not end it yet');
        await page.touch('touchEnd', []);
        await page.waitUntil(visible('ended'), 5000, 'the end message');
        assert.equal(await page.evaluate(visible('report')), false, 'no error was reported');
    });

    it('hands touches on the canvas to a library program as the left mouse button, in frame pixels', async () => {
        // A tablet: frame pixels a little larger than the page's, so a finger can hit each one.
        const probe = await browser.newPage();
        await probe.emulateTouchScreen(1280, 600);
        await probe.goto(`${origin}/mouse-probe/index.html`);
        await probe.waitUntil(`${frames} > 0`, 10000, 'the probe\'s first frame');
        await waitFrames(probe, 2);
        const frame = await probe.evaluate(frameBox);
        const scale = frame.width / width;
        // The page point at the centre of frame pixel (x, y).
        const at = (x, y, id = 1) => ({ x: frame.left + (x + 0.5) * scale, y: frame.top + (y + 0.5) * scale, id });
        const events = async (count) => {
            const deadline = Date.now() + 5000;
            while (probe.consoleLines.length < count && Date.now() < deadline) await sleep(20);
            return probe.consoleLines.splice(0, probe.consoleLines.length);
        };
        probe.consoleLines.length = 0;
        await probe.touch('touchStart', [at(320, 240)]);
        await probe.touch('touchMove', [at(100, 50)]);
        await probe.touch('touchEnd', []);
        assert.deepEqual(await events(4), ['move 320 240', 'down left 320 240 +left', 'move 100 50 +left', 'up left 100 50']);
        // A second finger while the first is down is no second button; the corners of the frame.
        await probe.touch('touchStart', [at(0, 0)]);
        await probe.touch('touchStart', [at(0, 0), at(639, 479, 2)]);
        await probe.touch('touchEnd', [at(0, 0)]);
        await probe.touch('touchEnd', []);
        assert.deepEqual(await events(3), ['move 0 0', 'down left 0 0 +left', 'up left 0 0']);
        await probe.touch('touchStart', [at(639, 479)]);
        await probe.touch('touchEnd', []);
        assert.deepEqual(await events(3), ['move 639 479', 'down left 639 479 +left', 'up left 639 479']);
        // The bars beside the frame belong to the page (its touch keys live there): a touch on
        // one reaches the program not at all, neither as a click nor as a move.
        await probe.touch('touchStart', [{ x: frame.left / 2, y: frame.top + frame.height / 2, id: 1 }]);
        await probe.touch('touchEnd', []);
        await sleep(300);
        await probe.touch('touchStart', [at(10, 20)]);
        await probe.touch('touchEnd', []);
        assert.deepEqual(await events(3), ['move 10 20', 'down left 10 20 +left', 'up left 10 20']);
    });
});

describe('PNG pictures in the page', () => {
    let pictures;
    let server;
    let browser;

    before(async () => {
        pictures = mkdtempSync(join(tmpdir(), 'maze-png-'));
        const tools = dirname(frameDump);
        execFileSync(join(tools, 'png_fixtures'), [pictures], { stdio: 'inherit' });
        const names = readdirSync(pictures).filter((n) => n.endsWith('.png')).sort();
        writeFileSync(join(pictures, 'list.txt'), names.join('\n') + '\n');
        server = await serve(webFolder, { '/png-probe/pictures/': pictures });
        browser = await Browser.launch();
    });

    after(async () => {
        await browser?.close();
        server?.close();
        if (pictures) rmSync(pictures, { recursive: true, force: true });
    });

    it('loads every PNG to the texels the Linux build gives, and refuses the same files in the same words', async () => {
        const linux = execFileSync(join(dirname(frameDump), 'png_probe'), [pictures]).toString().trim().split('\n');
        assert.equal(linux.at(-1), `done ${linux.length - 1}`);
        assert.ok(linux.length > 60, 'the table of pictures was written');
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/png-probe/index.html`);
        await page.waitUntil(`Module.lines.at(-1)?.startsWith('done')`, 60000, 'the probe\'s last line');
        const web = await page.evaluate('Module.lines');
        const named = (lines) => new Map(lines.map((l) => [l.split(' ')[0], l]));
        const want = named(linux);
        // Compressed data going on past the last row (16 MiB of it in the bombs): the desktop
        // decoder stops at the last row and loads the picture, the page's refuses the file
        // before the decoder inflates it whole.
        const refusedHere = ['lenient-extra-data.png', 'lenient-bomb.png', 'lenient-bomb-adam7.png'];
        for (const n of refusedHere) {
            assert.match(want.get(n), new RegExp(`^${n} 64x64 [0-9a-f]+$`), `${n} loads on Linux`);
            want.set(n, `${n} error: ${n}: is damaged: its compressed pixel data goes on past the last row of the picture`);
        }
        const got = named(web);
        assert.deepEqual([...got.keys()], [...want.keys()], 'the same files, in the same order');
        const differing = [...want.keys()].filter((n) => got.get(n) !== want.get(n));
        for (const n of differing.slice(0, 5)) {
            console.log(`# Linux:   ${want.get(n).slice(0, 300)}`);
            console.log(`# browser: ${got.get(n).slice(0, 300)}`);
        }
        assert.deepEqual(differing, [], 'files whose texels or refusal differ');
        // The hostile files are refused in both, naming the file, and the good ones loaded.
        for (const [n, line] of want) {
            if (n.startsWith('bad-') || refusedHere.includes(n)) assert.match(line, new RegExp(`^${n} error: ${n}: `));
            else if (n !== 'done') assert.match(line, /^\S+ \d+x\d+ [0-9a-f]+$/, n);
        }
        assert.equal(want.get('rounding-16.png'), 'rounding-16.png 4x1 ff020202ff010101ff010101ffffffff');
    });
});

describe('the sprite show page', () => {
    let isolated;
    let plain;
    let browser;

    before(async () => {
        isolated = await serve(webFolder);
        plain = await serve(webFolder, {}, false);
        browser = await Browser.launch();
    });

    after(async () => {
        await browser?.close();
        isolated?.close();
        plain?.close();
    });

    // The show on its automatic count for ticks ticks from server, with the address's query
    // beside: what it printed at the end, and which program ran with how many threads of its own.
    async function runShow(server, ticks, query = '') {
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/sprites/index.html?frames=${ticks}${query}`);
        await page.waitUntil(`${frames} > 10`, 20000, 'the show\'s first frames');
        assert.match(await page.evaluate('document.title'), /^Sprites: \d+ \| \d+ ticks\/s \| alpha blend \| automatic count$/);
        // Sprites on the frame: many colours, where an empty frame has its background alone.
        const colours = await page.evaluate(`(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const seen = new Set();
            for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
            return seen.size;
        })()`);
        assert.ok(colours > 200, `the frame shows ${colours} colours`);
        // The inset (160x120 at 472, 352 of the 640x480 frame) in its white frame, at its corner
        // whatever the last sprite's centring: white just outside it, not inside its corners.
        const inset = await page.evaluate(`(() => {
            const c = document.getElementById('screen');
            const at = (x, y) => Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
            return { frame: c.width + 'x' + c.height, outside: [at(471, 351), at(632, 472)],
                     inside: [at(473, 353), at(630, 470)] };
        })()`);
        assert.equal(inset.frame, '640x480');
        for (const p of inset.outside) assert.deepEqual(p, [255, 255, 255], `the inset's frame: ${JSON.stringify(inset)}`);
        for (const p of inset.inside) assert.notDeepEqual(p, [255, 255, 255], `the inset's corners: ${JSON.stringify(inset)}`);
        await page.waitUntil(`document.getElementById('ended').hidden === false`, ticks * 10 + 60000, 'the show\'s end');
        const kept = page.consoleLines.find((l) => l.startsWith('kept '));
        const summary = page.consoleLines.find((l) => l.startsWith('ticks '));
        assert.match(kept ?? '', /^kept [1-9]\d* sprites at 100 ticks a second$/, page.consoleLines.join('\n'));
        assert.match(summary ?? '', new RegExp(`^ticks ${ticks} in `));
        assert.deepEqual(await page.evaluate(reportLines), [], 'no error was reported');
        const run = await page.evaluate(`({ isolated: self.crossOriginIsolated, program: Module.program,
            threaded: Module.threaded === true, threads: Module.mostThreads, cores: navigator.hardwareConcurrency })`);
        await page.send('Page.close');
        return { kept, summary, ...run };
    }

    // Automatic counting for 1500 ticks (15 s), as the desktop show's --frames 1500.
    const ticks = Number(process.env.MAZE_SPRITES_TICKS || 1500);

    it('runs with threads where the page is cross-origin isolated: a band thread for each core beside the page\'s', async () => {
        const run = await runShow(isolated, ticks);
        assert.equal(run.isolated, true);
        assert.equal(run.program, 'maze-threads.js');
        assert.equal(run.threaded, true, 'the program has threads');
        assert.equal(run.threads, run.cores - 1, `band threads on ${run.cores} cores`);
        console.log(`# the sprite show in an isolated page, ${run.threads} band threads: ${run.kept}; ${run.summary}`);
    });

    it('runs on one thread where the page is not isolated', async () => {
        const run = await runShow(plain, ticks);
        assert.equal(run.isolated, false);
        assert.equal(run.program, 'maze.js');
        assert.equal(run.threaded, false, 'the program has no threads');
        assert.equal(run.threads, 0);
        console.log(`# the sprite show in a page that is not isolated, one thread: ${run.kept}; ${run.summary}`);
    });

    it('takes MAZE_BANDS from the page\'s address: the threads a frame is drawn on', async () => {
        for (const { bands, threads } of [
            { bands: 'off', threads: () => 0 },  // every frame at once on the page's thread
            // The page's thread and three more, where as many Workers were made at the start
            // (one for each core beyond the page's; a thread beyond them is refused).
            { bands: '4', threads: (cores) => Math.min(3, cores - 1) },
            // Every frame in bands, the inset's too: the device's queues share its threads.
            { bands: 'always', threads: (cores) => cores - 1 },
        ]) {
            const run = await runShow(isolated, 300, `&MAZE_BANDS=${bands}`);
            assert.equal(run.program, 'maze-threads.js');
            assert.equal(run.threads, threads(run.cores), `MAZE_BANDS=${bands} on ${run.cores} cores`);
        }
    });
});
