// Pictures as the checks compare them: width, height and RGBA bytes. The expected ones come
// from the Linux build's screen_pictures as binary PPM; the browsers' screenshots are PNG,
// read here with Node's zlib alone.
'use strict';
const zlib = require('zlib');

function readPpm(bytes) {
    // "P6", width, height, maxval, each after white space (and comments), then RGB bytes.
    const fields = [];
    let at = 0;
    while (fields.length < 4) {
        while (/\s/.test(String.fromCharCode(bytes[at]))) at++;
        if (bytes[at] === 0x23) { // '#': a comment to the end of the line
            while (bytes[at] !== 0x0a) at++;
            continue;
        }
        let field = '';
        while (!/\s/.test(String.fromCharCode(bytes[at]))) field += String.fromCharCode(bytes[at++]);
        fields.push(field);
    }
    at++; // the one white space byte before the pixels
    const [magic, width, height, maxval] = [fields[0], +fields[1], +fields[2], +fields[3]];
    if (magic !== 'P6' || maxval !== 255 || bytes.length < at + width * height * 3)
        throw new Error('not an 8-bit binary PPM');
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; i++) {
        bytes.copy(rgba, i * 4, at + i * 3, at + i * 3 + 3);
        rgba[i * 4 + 3] = 255;
    }
    return {width, height, rgba};
}

function paeth(a, b, c) {
    const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGB or RGBA PNG without interlacing, as browsers write their screenshots.
function readPng(bytes) {
    let at = 8, width = 0, height = 0, type = 0;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            type = body[9];
            if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0)
                throw new Error(`a PNG of a kind not read here (depth ${body[8]}, type ${type})`);
        } else if (kind === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const channels = type === 6 ? 4 : 3, stride = width * channels;
    const lines = Buffer.alloc(height * stride), rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const left = i >= channels ? lines[y * stride + i - channels] : 0;
            const up = y > 0 ? lines[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? lines[(y - 1) * stride + i - channels] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            lines[y * stride + i] = (line[i] + predicted) & 0xff;
        }
    }
    for (let p = 0; p < width * height; p++) {
        lines.copy(rgba, p * 4, p * channels, p * channels + 3);
        rgba[p * 4 + 3] = channels === 4 ? lines[p * channels + 3] : 255;
    }
    return {width, height, rgba};
}

// Where shown (its part at left, top, scale device pixels per picture pixel) differs from
// picture: undefined where it shows every pixel of picture as an exact block, else the first
// difference and how many pixels differ, in words.
function difference(shown, picture, left = 0, top = 0, scale = 1) {
    let differing = 0, first;
    for (let y = 0; y < picture.height * scale; y++) {
        for (let x = 0; x < picture.width * scale; x++) {
            const s = ((top + y) * shown.width + left + x) * 4;
            const p = (Math.floor(y / scale) * picture.width + Math.floor(x / scale)) * 4;
            if (left + x >= shown.width || top + y >= shown.height ||
                shown.rgba.compare(picture.rgba, p, p + 4, s, s + 4) !== 0) {
                if (differing++ === 0) {
                    const rgba = Array.from(shown.rgba.subarray(s, s + 4)).join(',');
                    const wanted = Array.from(picture.rgba.subarray(p, p + 4)).join(',');
                    first = `at (${x}, ${y}) rgba ${rgba}, not ${wanted}`;
                }
            }
        }
    }
    return differing ? `${differing} of ${picture.width * picture.height * scale * scale} device pixels differ, first ${first}` : undefined;
}

module.exports = {readPpm, readPng, difference};
