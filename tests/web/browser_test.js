#!/usr/bin/env node
// Overlap's page in a browser engine, driven as its users drive it: the mouse, the keys and
// touch, read back from the page's canvas and text and from the browser's screenshots, and
// compared with what the plain reference of the program's rules draws.
//
// Usage: browser_test.js ENGINE CHECK PAGE_FOLDER PICTURES
//   ENGINE   chromium, chromium-disable-gpu, firefox or webkit
//   CHECK    golden, keyboard, touch, errorbox, caption (every engine); accessibility,
//            phone, offline, file (Chromium)
//   PAGE_FOLDER  the page's files (index.html at its top), served by a static server of the
//            test's own, or opened from file:// by the check "file"
//   PICTURES the Linux build's screen_pictures, which writes the expected pictures
// Exit 0 passed, 1 failed, 77 skipped (the reason printed), as ctest counts them.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {startBrowser, endAll, Skip, ENGINES} = require('./drivers');
const {readPpm, readPng, difference} = require('./pictures');
const {serve} = require('./server');

const WAIT_MS = 30000; // for one state to come; the machine may be busy with builds
const TEST_MS = 240000; // the whole check, below ctest's timeout, so the browsers end here

const [ENGINE, CHECK, PAGE, PICTURES] = process.argv.slice(2);
const WORK = fs.mkdtempSync(path.join(os.tmpdir(), 'overlap-web-'));

class Failure extends Error {}
function fail(message) { throw new Failure(message); }
function check(condition, message) { if (!condition) fail(typeof message === 'function' ? message() : message); }

// The drawing area after steps (each "create", "create=N", "overlap" or "delete"), and the
// area the caption then shows.
function expected(steps) {
    const file = path.join(WORK, 'expected.ppm');
    const done = childProcess.spawnSync(PICTURES, ['expected', file, ...steps], {encoding: 'utf8'});
    check(done.status === 0, `screen_pictures expected ${steps.join(' ')} failed: ${done.stderr}`);
    return {picture: readPpm(fs.readFileSync(file)), area: done.stdout.trim()};
}

// The page's state, read in the page.
const frames = () => Number(document.documentElement.dataset.frames || 0);

class Session {
    constructor(browser) { this.browser = browser; }
    evaluate(fn, ...args) { return this.browser.evaluate(fn, ...args); }

    async waitFor(what, fn, ...args) {
        const deadline = Date.now() + WAIT_MS;
        for (;;) {
            const found = await this.evaluate(fn, ...args);
            if (found) return found;
            if (Date.now() > deadline) fail(typeof what === 'function' ? await what() : what);
            await new Promise(r => setTimeout(r, 20));
        }
    }
    // Until the page says it is usable; what it says instead where it cannot run.
    async ready() {
        await this.waitFor(async () => `the page never became ready; it says "${await this.status()}"`,
                           () => document.documentElement.dataset.ready === 'true');
        check(!(await this.status()), async () => `the page runs but says "${await this.status()}"`);
    }
    status() {
        return this.evaluate(() => {
            const status = document.getElementById('pageStatus');
            return status && !status.hidden ? status.textContent.trim() : '';
        });
    }
    frames() { return this.evaluate(frames); }
    waitFrames(count) {
        return this.waitFor(async () => `data-frames stayed ${await this.frames()}, not ${count}`,
                            (count) => Number(document.documentElement.dataset.frames || 0) >= count, count);
    }
    // Two animation frames: input handled before them has shown its effect by then.
    settle() {
        return this.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
    }
    async unchanged(before, what) {
        await this.settle();
        const now = await this.frames();
        check(now === before, `${what}: data-frames went from ${before} to ${now}`);
    }
    // An element's box in CSS pixels of the viewport.
    rect(id) {
        return this.evaluate((id) => {
            const element = document.getElementById(id);
            if (!element) return null;
            element.scrollIntoView({block: 'nearest', inline: 'nearest'});
            const r = element.getBoundingClientRect();
            return {x: r.left, y: r.top, width: r.width, height: r.height};
        }, id);
    }
    async centre(id) {
        const r = await this.rect(id);
        check(r && r.width > 0 && r.height > 0, `#${id} is not shown`);
        return [r.x + r.width / 2, r.y + r.height / 2];
    }
    async click(id) { await this.browser.click(...await this.centre(id)); }
    async tap(id) { await this.browser.tap(...await this.centre(id)); }
    async key(key) {
        await this.browser.keyDown(key);
        await this.browser.keyUp(key);
    }
    focused() { return this.evaluate(() => document.activeElement ? document.activeElement.id : ''); }
    count() {
        return this.evaluate(() => [document.getElementById('countBar').getAttribute('aria-valuenow'),
                                    document.getElementById('countValue').textContent.trim()]);
    }
    async expectCount(value, what) {
        const [now, shown] = await this.count();
        check(now === String(value) && shown === String(value),
              `${what}: the count is aria-valuenow ${now}, shown "${shown}", not ${value}`);
    }
    caption() { return this.evaluate(() => document.getElementById('areaValue').textContent.trim()); }

    // The canvas's pixels, as the page drew them.
    async canvas() {
        const [width, height, base64] = await this.evaluate(() => {
            const canvas = document.getElementById('drawingArea');
            let context = canvas.getContext('2d');
            if (!context) { // drawn another way: copied, pixel for pixel, onto one that can be read
                const copy = document.createElement('canvas');
                copy.width = canvas.width;
                copy.height = canvas.height;
                context = copy.getContext('2d');
                context.drawImage(canvas, 0, 0);
            }
            const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000)
                text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            return [canvas.width, canvas.height, btoa(text)];
        });
        return {width, height, rgba: Buffer.from(base64, 'base64')};
    }
    // The canvas shows steps' picture pixel for pixel, its backing store an exact multiple.
    async shows(steps) {
        const {picture, area} = expected(steps);
        const shown = await this.canvas();
        const scale = shown.width / picture.width;
        check(Number.isInteger(scale) && shown.height === picture.height * scale,
              `the canvas is ${shown.width} x ${shown.height}, no whole multiple of ${picture.width} x ${picture.height}`);
        const wrong = difference(shown, picture, 0, 0, scale);
        check(!wrong, `after ${steps.join(' ')}, the canvas's picture: ${wrong}`);
        return area;
    }
    // The screen shows it too, each picture pixel an exact block of device pixels.
    async screenShows(steps) {
        const {picture} = expected(steps);
        const place = await this.evaluate(() => {
            const canvas = document.getElementById('drawingArea');
            // Its content box as shown, after any zoom or transform of the page's.
            const r = canvas.getBoundingClientRect(), style = getComputedStyle(canvas);
            const shown = r.width / canvas.offsetWidth, px = name => parseFloat(style[name]) * shown;
            const left = r.left + px('borderLeftWidth') + px('paddingLeft');
            const top = r.top + px('borderTopWidth') + px('paddingTop');
            const width = r.width - px('borderLeftWidth') - px('paddingLeft') - px('paddingRight') - px('borderRightWidth');
            return {left, top, width, ratio: devicePixelRatio};
        });
        const screen = readPng(await this.browser.screenshot());
        const [left, top, width] = [place.left, place.top, place.width].map(v => v * place.ratio);
        const scale = Math.round(width / picture.width * 1000) / 1000;
        check(Number.isInteger(scale) && Number.isInteger(left) && Number.isInteger(top),
              `the drawing area lies at (${left}, ${top}), ${width} device pixels wide, at ${place.ratio} ` +
              `device pixels per CSS pixel: its ${picture.width} pixels cannot each be a whole block`);
        const wrong = difference(screen, picture, left, top, scale);
        check(!wrong, `the screenshot of the drawing area after ${steps.join(' ')}: ${wrong}`);
    }
    async command(id, steps, step, how = 'click') {
        const before = await this.frames();
        await this[how](id);
        await this.waitFrames(before + 1);
        steps.push(step);
        return this.shows(steps);
    }
    async noErrors() {
        const errors = await this.browser.pageErrors();
        check(errors.length === 0, `the page raised: ${errors.join('; ')}`);
    }
}

const BUTTON = {create: 'createButton', overlap: 'overlapButton', delete: 'deleteButton'};
const GOLDEN = ['create', 'overlap', 'create', 'overlap', 'delete', 'create', 'overlap'];

async function golden(page) {
    const steps = [];
    let area = '0';
    for (const command of GOLDEN) {
        const sum = await page.command(BUTTON[command], steps, command);
        if (command !== 'create') area = sum;
        const caption = await page.caption();
        check(caption === area, `after ${steps.join(' ')} the caption reads "${caption}", not ${area}`);
    }
    await page.screenShows(steps);
    await page.noErrors();
}

async function focusIsVisible(page, id) {
    const mark = await page.evaluate(() => {
        const element = document.activeElement, style = getComputedStyle(element);
        return {outline: style.outlineStyle,
                width: parseFloat(style.outlineWidth), shadow: style.boxShadow};
    });
    check((mark.outline !== 'none' && mark.width >= 2) || mark.shadow !== 'none',
          `the focus on #${id} is not shown: ${JSON.stringify(mark)}`);
}

async function tabTo(page, id, backwards = false) {
    if (backwards) await page.browser.keyDown('Shift');
    await page.key('Tab');
    if (backwards) await page.browser.keyUp('Shift');
    const now = await page.focused();
    check(now === id, `${backwards ? 'Shift+' : ''}Tab took the focus to "${now}", not #${id}`);
    await focusIsVisible(page, id);
}

async function keyboard(page) {
    check((await page.focused()) === 'createButton',
          `the focus starts on "${await page.focused()}", not on #createButton`);
    const steps = [];
    // Space clicks on its release, not on its press.
    let before = await page.frames();
    await page.browser.keyDown('Space');
    await page.unchanged(before, 'pressing Space on "Rechtecke erstellen" ran it before the release');
    await page.browser.keyUp('Space');
    await page.waitFrames(before + 1);
    steps.push('create');
    await page.shows(steps);
    await focusIsVisible(page, 'createButton');
    await tabTo(page, 'deleteButton');
    await tabTo(page, 'overlapButton');
    // Enter runs on its press, not again on its release.
    before = await page.frames();
    await page.browser.keyDown('Enter');
    await page.waitFrames(before + 1);
    steps.push('overlap');
    const area = await page.shows(steps);
    await page.browser.keyUp('Enter');
    await page.unchanged(before + 1, 'releasing Enter ran the command once more');
    check((await page.caption()) === area, `the caption reads "${await page.caption()}", not ${area}`);
    before += 1;
    await tabTo(page, 'countBar');
    await page.expectCount(10, 'at the start');
    for (const [key, value] of [['ArrowRight', 11], ['ArrowDown', 12], ['PageDown', 13], ['ArrowLeft', 12],
                                ['ArrowUp', 11], ['PageUp', 10], ['Home', 1], ['ArrowLeft', 1], ['PageUp', 1],
                                ['ArrowUp', 1], ['End', 50], ['ArrowRight', 50], ['PageDown', 50],
                                ['ArrowDown', 50], ['ArrowLeft', 49], ['End', 50]]) {
        await page.key(key);
        await page.expectCount(value, `after ${key}`);
    }
    // A click on the drawing area or a label leaves the focus where it was.
    for (const id of ['drawingArea', 'countLabel', 'areaTitle', 'areaValue']) {
        await page.click(id);
        check((await page.focused()) === 'countBar', `a click on #${id} moved the focus to "${await page.focused()}"`);
    }
    await page.unchanged(before, 'a click on the drawing area or a label ran a command');
    await tabTo(page, 'overlapButton', true);
    await tabTo(page, 'deleteButton', true);
    await tabTo(page, 'createButton', true);
    before = await page.frames();
    await page.key('Space');
    await page.waitFrames(before + 1);
    steps.push('create=50');
    await page.shows(steps);
    await tabTo(page, 'deleteButton');
    await tabTo(page, 'overlapButton');
    await tabTo(page, 'countBar');
    // Tab from the count is the browser's: the page keeps no trap. Most browsers leave the
    // page; one without its own controls to go to (WebKit's MiniBrowser) starts it again.
    await page.evaluate(() => window.addEventListener('keydown', e => { window.tabRefused = e.defaultPrevented; }));
    await page.key('Tab');
    const [outside, refused, now] = await page.evaluate(() => [
        !document.getElementById('form1').contains(document.activeElement), window.tabRefused,
        document.activeElement ? document.activeElement.id : '']);
    check(!refused && (outside || now === 'createButton'), `Tab from the count was kept in the window: ${refused ? 'the page refused it' : `on "${now}"`}`);
    await page.noErrors();
}

// Enter held on a button runs its command on the press and on each repeat of the key, and
// not once more on its release.
async function keyrepeat(page) {
    const steps = [];
    await page.command('createButton', steps, 'create'); // the focus stays on it
    await page.evaluate(() => {
        window.enterPresses = 0;
        addEventListener('keydown', e => { if (e.key === 'Enter') window.enterPresses++; }, true);
    });
    const before = await page.frames();
    const release = await page.browser.hold('Enter');
    try {
        await page.waitFrames(before + 3); // the press and two repeats at least
    } finally {
        await release();
    }
    await page.settle();
    const [presses, held] = await page.evaluate(
        () => [window.enterPresses, Number(document.documentElement.dataset.frames)]);
    check(held - before === presses, `Enter came down ${presses} times (its press and repeats) and ` +
          `ran the command ${held - before} times`);
    await page.unchanged(held, 'after the release of the held Enter the command ran again');
    for (let i = 0; i < presses; i++) steps.push('create');
    await page.shows(steps);
    await page.noErrors();
}

async function touch(page) {
    await page.tap('countUp');
    await page.expectCount(11, 'after a tap on the right arrow');
    const thumb = async () => page.centre('countThumb');
    await page.tap('countDown');
    await page.tap('countDown');
    await page.expectCount(9, 'after two taps on the left arrow');
    const track = await page.rect('countTrack');
    const [x, y] = await thumb();
    const right = track.x + track.width + 40;
    await page.browser.touchDrag([[x, y], [x + 10, y], [(x + right) / 2, y], [right, y]]);
    await page.expectCount(50, 'after the thumb was dragged past the right end by touch');
    const [x2] = await thumb();
    const middle = track.x + track.width / 2;
    await page.browser.touchDrag([[x2, y], [x2 - 10, y], [middle, y]]);
    const [dragged] = await page.count();
    check(Number(dragged) > 10 && Number(dragged) < 40, `the thumb dragged to the middle gave ${dragged}`);
    await page.browser.touchDrag([[middle, y], [middle - 10, y], [track.x - 40, y]]);
    await page.expectCount(1, 'after the thumb was dragged past the left end by touch');
    const steps = [];
    await page.command('createButton', steps, 'create=1', 'tap');
    await page.tap('countUp');
    await page.command('createButton', steps, 'create=2', 'tap');
    const area = await page.command('overlapButton', steps, 'overlap', 'tap');
    check((await page.caption()) === area, `after taps the caption reads "${await page.caption()}", not ${area}`);
    const focus = await page.focused();
    const before = await page.frames();
    for (const id of ['drawingArea', 'areaTitle']) {
        await page.tap(id);
        check((await page.focused()) === focus, `a tap on #${id} moved the focus from "${focus}" to "${await page.focused()}"`);
    }
    await page.unchanged(before, 'a tap on the drawing area or a label ran a command');
    await page.noErrors();
}

async function errorbox(page) {
    const steps = [];
    await page.command('createButton', steps, 'create');
    // Every block the page's memory still has room for, down to 16 bytes: what is left is
    // next to nothing.
    const taken = await page.evaluate(() => {
        const module = window.overlapModule;
        window.taken = [];
        for (let size = 1 << 26; size >= 16; size >>= 1)
            for (let block; (block = module._malloc(size)) !== 0;) window.taken.push(block);
        return window.taken.length;
    });
    check(taken > 0, 'the page\'s memory had no room to take');
    const boxShows = () => page.waitFor('no error box showed', () => {
        const box = document.getElementById('errorBox');
        return box.open && box.matches(':modal') && document.getElementById('errorText').textContent.trim();
    });
    const boxGone = (how) => page.waitFor(`the error box did not close on ${how}`, () => !document.getElementById('errorBox').open);
    // Answered at once, the box goes; a press on the window first must not change that.
    await page.click('createButton');
    const message = await boxShows();
    let before = await page.frames(); // the failed command counts a frame too, or not
    check(message === 'Out of memory.', `the box says "${message}", not "Out of memory."`);
    check((await page.focused()) === 'errorOk', `the box's OK has no focus ("${await page.focused()}" has)`);
    // A press on the window while the box shows is refused.
    const ok = await page.rect('errorOk');
    const box = await page.rect('errorBox');
    for (const id of ['deleteButton', 'overlapButton']) {
        const [x, y] = await page.centre(id);
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) continue; // under the box
        await page.browser.click(x, y);
    }
    check(ok.width > 0, 'the box shows no OK');
    await page.unchanged(before, 'a press on the window while the box shows ran a command');
    const focusAfterPresses = await page.focused();
    // Answered while memory is still short: the page goes on, the picture unchanged.
    await page.key('Enter');
    await boxGone(`Enter, pressed after presses on the window (which left the focus on "${focusAfterPresses}")`);
    check(!(await page.status()), async () => `the page says "${await page.status()}" after the box`);
    await page.shows(steps);
    await page.click('createButton'); // still short: the box again, answered with a click on OK
    await boxShows();
    await page.click('errorOk');
    await boxGone('a click on OK');
    await page.shows(steps);
    await page.evaluate(() => window.taken.forEach(block => window.overlapModule._free(block)));
    before = await page.frames();
    await page.click('createButton');
    await page.waitFrames(before + 1);
    steps.push('create');
    await page.shows(steps);
    await page.screenShows(steps);
    await page.noErrors();
}

async function caption(page) {
    await page.evaluate(() => document.getElementById('countBar').focus()); // the keys are the keyboard check's
    await page.key('End');
    await page.expectCount(50, 'after End');
    const steps = [];
    for (let i = 1; i <= 130; i++) {
        await page.click('createButton');
        await page.waitFrames(i);
        steps.push('create=50');
    }
    steps.push('overlap');
    const before = await page.frames();
    await page.click('overlapButton');
    await page.waitFrames(before + 1);
    const area = await page.shows(steps);
    check(area === '2530460501', `the reference's sum is ${area}: the test expects 2530460501, above 2^31`);
    const shown = await page.caption();
    check(shown === area, `the caption reads "${shown}", not ${area}`);
    await page.noErrors();
}

// Chromium's accessibility tree: the buttons by name, the count's name, value and range, the
// sum in a region that screen readers are told of, and the failure's box.
async function accessibility(page) {
    const nodes = [];
    const walk = (node, inside) => {
        nodes.push({...node, inside});
        (node.children || []).forEach(child => walk(child, [...inside, node.role]));
    };
    const snapshot = async () => { nodes.length = 0; walk(await page.browser.accessibility(), []); };
    const named = () => JSON.stringify(nodes.filter(n => n.name).map(n => [n.role, n.name]));
    await snapshot();
    check(nodes.some(n => n.role === 'group' && n.name === 'Form1'), () => `no group "Form1" in ${named()}`);
    for (const name of ['Rechtecke erstellen', 'Rechtecke löschen', 'Überlagerungsflächen'])
        check(nodes.some(n => n.role === 'button' && n.name === name), () => `no button "${name}" in ${named()}`);
    const slider = () => nodes.find(n => n.role === 'slider') || {};
    check(String(slider().name).trim() === 'generate per Click:', () => `no slider "generate per Click:" in ${named()}`);
    check(slider().value === 10 && slider().valuemin === 1 && slider().valuemax === 50,
          () => `the slider's value and range: ${JSON.stringify(slider())}`);
    // The sum, where screen readers are told it: text inside a status (a polite live region).
    const steps = [];
    await page.command('createButton', steps, 'create');
    const area = await page.command('overlapButton', steps, 'overlap');
    await snapshot();
    check(nodes.some(n => n.role === 'StaticText' && n.name === area && n.inside.includes('status')),
          () => `the sum ${area} is in no status region: ${named()}`);
    await page.key('Tab'); // from the overlap button, which the click focused
    check((await page.focused()) === 'countBar', `Tab from the overlap button took the focus to "${await page.focused()}"`);
    await page.key('End');
    await snapshot();
    check(slider().value === 50, () => `after End the slider's value is ${slider().value}`);
    // The failure's box: a modal dialog that holds its words and its OK.
    await page.evaluate(() => {
        window.taken = [];
        for (let size = 1 << 26; size >= 16; size >>= 1)
            for (let block; (block = window.overlapModule._malloc(size)) !== 0;) window.taken.push(block);
    });
    await page.click('createButton');
    await page.waitFor('no error box showed', () => document.getElementById('errorBox').open);
    await snapshot();
    const dialog = nodes.find(n => n.role === 'dialog' || n.role === 'alertdialog');
    check(dialog && dialog.modal, () => `no modal dialog in ${named()}`);
    const inDialog = nodes.filter(n => n.inside.includes(dialog.role));
    check(inDialog.some(n => n.name === 'Out of memory.') && inDialog.some(n => n.role === 'button' && n.name === 'OK'),
          () => `the dialog holds ${JSON.stringify(inDialog.filter(n => n.name).map(n => [n.role, n.name]))}`);
    await page.evaluate(() => window.taken.forEach(block => window.overlapModule._free(block)));
}

// A 360 x 740 phone: the whole window on the screen, nothing cut, nothing scrolling
// sideways, every touch target at least 24 x 24, and it works by touch.
async function phone(page) {
    const layout = await page.evaluate(() => {
        const ids = ['form1', 'drawingArea', 'createButton', 'deleteButton', 'overlapButton', 'countBar',
                     'countDown', 'countUp', 'countThumb', 'countLabel', 'countValue', 'areaTitle', 'areaValue'];
        const scrollX = document.documentElement.scrollWidth - document.documentElement.clientWidth;
        return {scrollX, width: innerWidth, boxes: ids.map(id => {
            const element = document.getElementById(id), r = element.getBoundingClientRect();
            return {id, left: r.left + scrollX, right: r.right, top: r.top + window.scrollY,
                    width: r.width, height: r.height};
        })};
    });
    check(layout.scrollX <= 0, `the page scrolls ${layout.scrollX} px sideways at ${layout.width} px`);
    for (const b of layout.boxes) {
        check(b.width > 0 && b.height > 0, `#${b.id} is not shown on the phone`);
        check(b.left >= 0 && b.right <= layout.width, `#${b.id} is cut: it spans ${b.left} to ${b.right} of ${layout.width}`);
    }
    for (const b of layout.boxes.filter(b => ['createButton', 'deleteButton', 'overlapButton', 'countBar', 'countDown', 'countUp'].includes(b.id)))
        check(b.width >= 24 && b.height >= 24, `#${b.id} is ${b.width} x ${b.height}, under 24 x 24`);
    // Nothing covers a control: each is what a tap at its centre hits.
    for (const id of ['createButton', 'deleteButton', 'overlapButton', 'countUp', 'countDown', 'drawingArea']) {
        const [x, y] = await page.centre(id);
        const hit = await page.evaluate((x, y, id) => {
            const element = document.elementFromPoint(x, y);
            return element && document.getElementById(id).contains(element) ? '' : (element ? element.id || element.localName : 'nothing');
        }, x, y, id);
        check(!hit, `a tap at the centre of #${id} lands on ${hit}`);
    }
    const steps = [];
    await page.command('createButton', steps, 'create', 'tap');
    await page.tap('countUp');
    await page.expectCount(11, 'after a tap on the right arrow');
    await page.command('createButton', steps, 'create=11', 'tap');
    const area = await page.command('overlapButton', steps, 'overlap', 'tap');
    check((await page.caption()) === area, `the caption reads "${await page.caption()}", not ${area}`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.rect('drawingArea');
    await page.screenShows(steps);
    await page.noErrors();
}

async function offline(page, server) {
    const state = await page.waitFor('no service worker became active', () =>
        navigator.serviceWorker && navigator.serviceWorker.ready.then(r => r.active && r.active.state === 'activated'));
    check(state, 'the service worker is not active');
    await server.stop();
    const reachable = await fetch(server.url).then(() => true, () => false);
    check(!reachable, 'the server still answers');
    await page.browser.reload();
    await page.ready();
    const steps = [];
    await page.command('createButton', steps, 'create');
    const area = await page.command('overlapButton', steps, 'overlap');
    check((await page.caption()) === area, `offline the caption reads "${await page.caption()}", not ${area}`);
    await page.noErrors();
}

const CHECKS = {golden, keyboard, keyrepeat, touch, errorbox, caption, accessibility, phone, offline, file: golden};
const CHROMIUM_ONLY = ['accessibility', 'phone', 'offline', 'file'];
const VIEWPORTS = {phone: {width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                   touch: {width: 800, height: 700, hasTouch: true}};

async function main() {
    if (!ENGINES[ENGINE] || !CHECKS[CHECK] || !PAGE || !PICTURES ||
        (CHROMIUM_ONLY.includes(CHECK) && ENGINE !== 'chromium'))
        throw new Failure('usage: browser_test.js ENGINE CHECK PAGE_FOLDER PICTURES (see its head)');
    if (!fs.existsSync(PICTURES))
        throw new Skip('no screen_pictures of a Linux build given (-DOVERLAP_SCREEN_PICTURES)');
    check(fs.existsSync(path.join(PAGE, 'index.html')), `no index.html in ${PAGE}`);
    let viewport = VIEWPORTS[CHECK] || {width: 800, height: 700};
    if (ENGINE !== 'chromium' && ENGINE !== 'chromium-disable-gpu')
        viewport = {width: viewport.width, height: viewport.height, hasTouch: viewport.hasTouch};
    const server = CHECK === 'file' ? null : await serve(PAGE);
    const browser = await startBrowser(ENGINE, viewport);
    try {
        const page = new Session(browser);
        await browser.open(server ? server.url + 'index.html' : url.pathToFileURL(path.resolve(PAGE, 'index.html')).href);
        await page.ready();
        await CHECKS[CHECK](page, server);
    } finally {
        await browser.close();
        if (server) await server.stop();
    }
}

// WebKitWebDriver needs a display: the check runs again under an X server of its own.
if (ENGINE === 'webkit' && !process.env.OVERLAP_XVFB) {
    const done = childProcess.spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24 -noreset',
                                                     process.execPath, __filename, ...process.argv.slice(2)],
                                        {stdio: 'inherit', env: {...process.env, OVERLAP_XVFB: '1'}, timeout: TEST_MS + 20000});
    if (done.error && done.error.code === 'ENOENT') {
        console.log('SKIP: xvfb-run is not installed (Debian: xvfb), and WebKitWebDriver needs a display');
        process.exit(77);
    }
    process.exit(done.status === null ? 1 : done.status);
}

const watchdog = setTimeout(() => {
    console.log(`FAIL: ${ENGINE} ${CHECK} did not end within ${TEST_MS / 1000} s`);
    endAll();
    process.exit(1);
}, TEST_MS);
process.on('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => process.exit(1));
main().then(() => {
    console.log(`PASS: ${ENGINE} ${CHECK}`);
    return 0;
}, error => {
    if (error instanceof Skip) {
        console.log(`SKIP: ${error.message}`);
        return 77;
    }
    console.log(`FAIL: ${ENGINE} ${CHECK}: ${error instanceof Failure ? error.message : error.stack}`);
    return 1;
}).then(status => {
    clearTimeout(watchdog);
    fs.rmSync(WORK, {recursive: true, force: true});
    endAll();
    process.exit(status);
});
