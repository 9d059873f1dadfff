// The page's side of PNG decoding (see platform/imaging/web_png_decoder.cpp): the chunks are
// walked and checked here, the compressed pixel data inflated once by fflate (inflate.js, the
// global `fflate`) in small steps to see that it holds no more than the header's rows (pngjs
// inflates it whole, however large), and the picture decoded by pngjs (png.js, the global
// `png`), from a copy of the file that holds only the chunks the pixels need. The
// transparency chunk is taken out and handed to the C++ side, which applies it as the desktop
// build does (pngjs would clear a keyed pixel's colour); a palette picture is decoded against a
// grey ramp, so that its indices come back as they are and the C++ side checks and looks them up.
mergeInto(LibraryManager.library, {
    maze_png_decode: function (file, size, samples, palette, info, fault, faultSize) {
        const bytes = HEAPU8.slice(file, file + size);
        const refuse = (words) => {
            stringToUTF8(words, fault, faultSize);
            return 1;
        };
        const truncated = 'is truncated: the file ends before the PNG picture does';
        const table = _maze_png_decode.crcTable || (_maze_png_decode.crcTable = (() => {
            const t = new Uint32Array(256);
            for (let n = 0; n < 256; n++) {
                let c = n;
                for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
                t[n] = c >>> 0;
            }
            return t;
        })());
        const crc = (data, from, to) => {
            let c = 0xFFFFFFFF;
            for (let i = from; i < to; i++) c = table[(c ^ data[i]) & 0xFF] ^ (c >>> 8);
            return (c ^ 0xFFFFFFFF) >>> 0;
        };
        const get32 = (at) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
        const chunk = (type, data) => {
            const c = new Uint8Array(12 + data.length);
            const view = new DataView(c.buffer);
            view.setUint32(0, data.length);
            for (let i = 0; i < 4; i++) c[4 + i] = type.charCodeAt(i);
            c.set(data, 8);
            view.setUint32(8 + data.length, crc(c, 4, 8 + data.length));
            return c;
        };

        // The chunks: each whole and intact where the picture needs it; ancillary ones dropped
        // (a damaged one too), the transparency chunk kept aside.
        const colorType = bytes[25];
        const kept = [bytes.subarray(0, 8)];
        let entries = 0;
        let alphas = null;
        let trns = null;
        const data = [];
        let ended = false;
        for (let at = 8; !ended;) {
            if (at + 12 > size) return refuse(truncated);
            const length = get32(at);
            const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
            if (length > size - at - 12) return refuse(truncated);
            const end = at + 12 + length;
            const intact = crc(bytes, at + 4, end - 4) === get32(end - 4);
            const critical = (bytes[at + 4] & 0x20) === 0;
            if (critical) {
                if (!intact) return refuse('has a damaged chunk: its checksum (CRC) does not match its bytes');
                if (type === 'PLTE') {
                    if (length % 3 !== 0 || length > 768) return refuse('has damaged PNG data: its palette (PLTE) is not 1 to 256 colours');
                    entries = length / 3;
                    for (let i = 0; i < entries; i++) {
                        const e = at + 8 + 3 * i;
                        HEAPU32[(palette >> 2) + i] = (0xFF000000 | (bytes[e] << 16) | (bytes[e + 1] << 8) | bytes[e + 2]) >>> 0;
                    }
                    if (colorType === 3) {
                        // A grey ramp in its place: the decoded red is the index.
                        const ramp = new Uint8Array(768);
                        for (let i = 0; i < 256; i++) ramp.fill(i, 3 * i, 3 * i + 3);
                        kept.push(chunk('PLTE', ramp));
                    } else {
                        kept.push(bytes.subarray(at, end));
                    }
                } else if (type === 'IHDR' || type === 'IDAT' || type === 'IEND') {
                    kept.push(bytes.subarray(at, end));
                    if (type === 'IDAT') data.push(bytes.subarray(at + 8, end - 4));
                    ended = type === 'IEND';
                } else {
                    return refuse('has a chunk the picture needs that this decoder does not know (a newer or private kind of PNG)');
                }
            } else if (type === 'tRNS' && intact) {
                trns = bytes.subarray(at + 8, end - 4);
            }
            at = end;
        }
        if (colorType === 3) {
            if (entries === 0) return refuse('is a palette picture with no palette');
            // Alpha for more colours than the palette has is a faulty chunk, dropped.
            if (trns !== null && trns.length <= entries) alphas = trns;
            for (let i = 0; alphas !== null && i < alphas.length; i++) {
                const at = (palette >> 2) + i;
                HEAPU32[at] = ((HEAPU32[at] & 0xFFFFFF) | (alphas[i] << 24)) >>> 0;
            }
        }
        HEAP32[info >> 2] = entries;
        const keyLength = colorType === 0 ? 2 : colorType === 2 ? 6 : -1;
        if (trns !== null && trns.length === keyLength) {
            HEAP32[(info >> 2) + 1] = 1;
            for (let i = 0; i < keyLength / 2; i++) HEAP32[(info >> 2) + 2 + i] = (trns[2 * i] << 8) | trns[2 * i + 1];
        }

        // The rows' bytes (a filter byte and the samples of each row, of each interlace pass).
        const width = get32(16);
        const height = get32(20);
        const bits = bytes[24] * [1, 0, 3, 1, 2, 0, 4][colorType];
        const rowsOf = (w, h) => (w > 0 && h > 0 ? h * (1 + Math.ceil((w * bits) / 8)) : 0);
        let rowBytes = 0;
        if (bytes[28] === 1) {
            // Each pass's first column and row and its steps (no destructuring: Emscripten's
            // minifier mangles it in a loop head).
            const passes = [0, 0, 8, 8, 4, 0, 8, 8, 0, 4, 4, 8, 2, 0, 4, 4, 0, 2, 2, 4, 1, 0, 2, 2, 0, 1, 1, 2];
            for (let p = 0; p < passes.length; p += 4)
                rowBytes += rowsOf(Math.ceil((width - passes[p]) / passes[p + 2]), Math.ceil((height - passes[p + 1]) / passes[p + 3]));
        } else {
            rowBytes = rowsOf(width, height);
        }
        const tooMuch = 'is damaged: its compressed pixel data goes on past the last row of the picture';
        try {
            let inflated = 0;
            const inflater = new fflate.Unzlib((piece) => {
                inflated += piece.length;
                if (inflated > rowBytes) throw new RangeError(tooMuch);
            });
            const step = 4096;  // inflating to 4 MiB at most
            for (let k = 0; k < data.length; k++)
                for (let i = 0; i < data[k].length; i += step) inflater.push(data[k].subarray(i, i + step), false);
            inflater.push(new Uint8Array(0), true);
        } catch (error) {
            if (error instanceof RangeError && error.message === tooMuch) return refuse(tooMuch);
            // Damage the decoder below names as it finds it.
        }

        let picture;
        try {
            const whole = new Uint8Array(kept.reduce((n, c) => n + c.length, 0));
            kept.reduce((n, c) => { whole.set(c, n); return n + c.length; }, 0);
            // pngjs reads its own Buffer class (the one its bundle carries), which its pictures use.
            const Bytes = _maze_png_decode.Bytes || (_maze_png_decode.Bytes = new png.PNG({ width: 1, height: 1 }).data.constructor);
            picture = png.PNG.sync.read(Bytes.from(whole.buffer), { skipRescale: true, checkCRC: false });
        } catch (error) {
            const message = String(error && error.message);
            if (/end of file|read requests|Ran out of data|no data/i.test(message))
                return refuse('is damaged: its compressed pixel data ends before the picture does');
            if (/invalid|incorrect|unknown compression|too far|header check/i.test(message))
                return refuse('is damaged: its compressed pixel data cannot be inflated');
            if (/content at end of stream|extra data/i.test(message))
                return refuse(tooMuch);
            if (/filter/i.test(message))
                return refuse('is damaged: a row of pixels names a filter that does not exist');
            return refuse('has damaged PNG data: ' + message);
        }
        const pixels = picture.data;
        if (pixels.length !== width * height * 4) return refuse('has damaged PNG data: the decoder gave ' + pixels.length + ' samples');
        if (bytes[24] === 16) {
            HEAPU16.set(pixels instanceof Uint16Array ? pixels : new Uint16Array(pixels.buffer, pixels.byteOffset, pixels.length), samples >> 1);
        } else {
            HEAPU8.set(pixels, samples);
        }
        return 0;
    },
});
