#!/usr/bin/env node
'use strict';
const HELP = `What the page costs as its users meet it, in Debian's Chromium started as they start it
(headless; --no-sandbox only because benchmarks may run as root); a fresh browser and
profile, so a cold cache, for every sample:

  size      the page's files (index.html, its scripts, style, manifest, service worker and
            icons; not the .gz/.br copies): in all, gzip -9 and brotli (quality 11)
  usable    from navigation until the page says it is usable (data-ready), and until the
            first "Rechtecke erstellen" has shown its picture: served from 127.0.0.1 by a plain
            static server, then over a 10 Mbit/s link with 40 ms latency (Chromium's network
            emulation), plain and, where the folder holds the .br copies, served brotli
  clicks    measured as bench/e2e_latency.py measures the desktop: a fresh page per sample
            with 10,000 rectangles (50 per click), a pause, then one command, "first"
            "Überlagerungsflächen", "again" after one more create, and "create" after an
            overlap command; from the press's release to the display's swap of the frame after
            its handlers (Chromium's trace) and to that frame committed (seen in the page):
            gross, and net of the same command on a one-click scene of 50 rectangles, and of
            a plain press on the drawing area, which the page ignores

Medians of SAMPLES samples, with the range. bench/web_vs_desktop.py runs the clicks beside
the desktop program's, measured the same way, and gives page / desktop (see bench/README.md).

Usage: node bench/web.js PAGE_FOLDER [SAMPLES] [--pause SECONDS] [--commands first,again,create]
                         [--clicks-only] [--json] [--profile first|again|create]
  PAGE_FOLDER  build/web, as ./build.sh web leaves it
  SAMPLES      3, as e2e_latency.py
  --pause      3 (seconds before the timed command), as e2e_latency.py
  --commands   the commands timed, first,again,create
  --clicks-only  no size or navigation figures
  --json       the clicks' medians alone, as JSON (bench/web_vs_desktop.py reads them)
  --profile    one sample of that command with Chromium's CPU profile (CDP Profiler):
               the functions with the most self time
Needs: chromium, and npm ci in tests/web (puppeteer-core).`;

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('../tests/web/node_modules/puppeteer-core');
const {serve} = require('../tests/web/server');

const args = process.argv.slice(2);
if (args.includes('--help') || args.includes('-h')) {
    console.log(HELP);
    process.exit(0);
}
const option = (name, fallback) => {
    const at = args.indexOf(name);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
};
const PAUSE = Number(option('--pause', 3));
const PROFILE = option('--profile', null);
const COMMANDS = option('--commands', 'first,again,create').split(',');
const flag = name => args.includes(name) && args.splice(args.indexOf(name), 1).length > 0;
const CLICKS_ONLY = flag('--clicks-only');
const JSON_OUT = flag('--json');
if (args.length < 1 || args.length > 2 || !fs.existsSync(path.join(args[0], 'index.html')) ||
    !(PAUSE >= 0) || [PROFILE || 'first', ...COMMANDS].some(c => !['first', 'again', 'create'].includes(c))) {
    console.error(HELP);
    process.exit(2);
}
const PAGE = args[0];
const SAMPLES = Number(args[1] || 3);
const SIZE = 10000;
const PAGE_FILES = /^(index\.html|overlap\.js|page\.js|page\.css|manifest\.webmanifest|service-worker\.js|.*\.svg|.*\.png)$/;

function sizes() {
    const files = fs.readdirSync(PAGE).filter(name => PAGE_FILES.test(name));
    const total = {raw: 0, gzip: 0, brotli: 0};
    for (const name of files) {
        const body = fs.readFileSync(path.join(PAGE, name));
        total.raw += body.length;
        total.gzip += zlib.gzipSync(body, {level: 9}).length;
        total.brotli += zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    }
    return {files, total};
}

// Records in the page, from its first script on, when it became ready, when each frame count
// arrived with the animation frame after it, and for the last press: its release
// (pointerup), the end of its click's handlers (a listener on window, after the page's own),
// and the frame after them, marked by a task posted from that frame's animation frame: it
// runs once the frame is painted and committed, the last point the page itself sees. Marks
// of the same three go to Chromium's trace (user timing), where timedPress finds the frame
// shown: the end of the first drawing and swap of the display after it (viz's
// Display::DrawAndSwap), which is what the desktop's screen grab sees.
function watch() {
    window.benchTimes = {frames: []};
    new MutationObserver(() => {
        const root = document.documentElement;
        if (root.dataset.ready === 'true' && !window.benchTimes.ready) window.benchTimes.ready = performance.now();
        const count = Number(root.dataset.frames || 0);
        if (count > window.benchTimes.frames.length) {
            window.benchTimes.frames.length = count;
            requestAnimationFrame(t => { window.benchTimes.frames[count - 1] = performance.now(); });
        }
    }).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready', 'data-frames']});
    addEventListener('pointerup', () => {
        window.benchTimes.press = {released: performance.mark('released').startTime};
    }, true);
    addEventListener('click', () => {
        const press = window.benchTimes.press;
        press.handled = performance.mark('handled').startTime;
        requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => { press.committed = performance.mark('committed').startTime; };
            channel.port2.postMessage(null);
        });
    });
}

async function withBrowser(work) {
    const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                            args: ['--no-sandbox'], defaultViewport: {width: 800, height: 700}});
    try {
        return await work(browser, (await browser.pages())[0]);
    } finally {
        await browser.close();
    }
}

const waitIn = (page, fn, arg) => page.waitForFunction(fn, {timeout: 120000, polling: 'raf'}, arg);

async function centre(page, id) {
    return page.evaluate(id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    }, id);
}

// Clicks and waits until the page has counted the command's frame.
async function click(page, id) {
    const before = await page.evaluate(() => window.benchTimes.frames.length);
    await page.mouse.click(...await centre(page, id));
    await waitIn(page, n => window.benchTimes.frames[n] !== undefined, before);
}

// Presses id once and returns, from its release (ms): the end of its handlers, the frame
// committed, and the frame shown on the display (from the trace).
async function timedPress(page, id) {
    await page.tracing.start({categories: ['blink.user_timing', 'viz']});
    await page.mouse.click(...await centre(page, id));
    await waitIn(page, () => window.benchTimes.press && window.benchTimes.press.committed !== undefined);
    await new Promise(done => setTimeout(done, 200)); // for the display's swap
    const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
    const mark = name => events.find(e => e.name === name && e.cat === 'blink.user_timing').ts;
    const swap = events.filter(e => e.name === 'Display::DrawAndSwap' && e.ts >= mark('committed'))
                       .sort((a, b) => a.ts - b.ts)[0];
    const press = await page.evaluate(() => window.benchTimes.press);
    return {work: press.handled - press.released, committed: press.committed - press.released,
            frame: swap ? (swap.ts + swap.dur - mark('released')) / 1000 : NaN};
}

// From navigation until data-ready, and until the first create's frame.
async function usable(url, network) {
    return withBrowser(async (browser, page) => {
        const cdp = await page.createCDPSession();
        if (network) {
            await cdp.send('Network.enable');
            await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 40,
                                                                 downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
        }
        await page.evaluateOnNewDocument(watch);
        await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
        await waitIn(page, () => window.benchTimes && window.benchTimes.ready);
        const ready = await page.evaluate(() => window.benchTimes.ready);
        await page.mouse.click(...await centre(page, 'createButton'));
        await waitIn(page, () => window.benchTimes.frames[0] !== undefined);
        return [ready, await page.evaluate(() => window.benchTimes.frames[0])];
    });
}

// One sample, as bench/e2e_latency.cpp takes one on the desktop: a fresh page, n rectangles
// made 50 per click, for "again" an overlap command and one more create, for "create" an
// overlap command first; a pause; then the one timed press. "press" is a press on the
// drawing area, which the page ignores: the harness alone.
async function sample(url, n, command, profile) {
    return withBrowser(async (browser, page) => {
        await page.evaluateOnNewDocument(watch);
        await page.goto(url, {waitUntil: 'load'});
        await waitIn(page, () => document.documentElement.dataset.ready === 'true');
        await page.focus('#countBar');
        await page.keyboard.press('End'); // 50 per click
        for (let i = 0; i < Math.ceil(n / 50); i++) await click(page, 'createButton');
        if (command !== 'first' && command !== 'press') await click(page, 'overlapButton');
        if (command === 'again') await click(page, 'createButton');
        await new Promise(done => setTimeout(done, PAUSE * 1000));
        const target = {first: 'overlapButton', again: 'overlapButton', create: 'createButton', press: 'drawingArea'}[command];
        if (!profile) return timedPress(page, target);
        const cdp = await page.createCDPSession();
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', {interval: 100}); // µs
        await cdp.send('Profiler.start');
        const taken = await timedPress(page, target);
        return {...taken, profile: (await cdp.send('Profiler.stop')).profile};
    });
}

// The functions that took the most time in a CPU profile, by their own time (ms).
function selfTimes(profile) {
    const byId = new Map(profile.nodes.map(node => [node.id, node]));
    const self = new Map();
    const gaps = profile.timeDeltas;
    profile.samples.forEach((id, i) => {
        const {functionName, url, lineNumber} = byId.get(id).callFrame;
        const name = `${functionName || '(anonymous)'} ${path.basename(url)}:${lineNumber + 1}`;
        self.set(name, (self.get(name) || 0) + (gaps[i + 1] || 0) / 1000);
    });
    return [...self].sort((a, b) => b[1] - a[1]).slice(0, 12);
}

const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const row = (name, v) => console.log(`| ${name} | ${median(v).toFixed(0)} | ${Math.min(...v).toFixed(0)} to ${Math.max(...v).toFixed(0)} |`);
const ms = v => Number.isNaN(v) ? '—' : v.toFixed(1);
const pair = (a, b) => `${ms(a)} / ${ms(b)}`;

// Each command's medians at SIZE and on the one-click scene, and the plain press's.
async function clicks(url) {
    const times = async (n, command) => {
        const result = [];
        for (let i = 0; i < SAMPLES; i++) result.push(await sample(url, n, command));
        const of = key => median(result.map(r => r[key]));
        return {frame: of('frame'), committed: of('committed'), work: of('work'), frames: result.map(r => r.frame)};
    };
    const taken = {press: await times(SIZE, 'press')};
    for (const command of COMMANDS) taken[command] = {n: await times(SIZE, command), oneClick: await times(50, command)};
    return taken;
}

function printClicks(taken) {
    const names = {first: 'first "Überlagerungsflächen"', again: '"Überlagerungsflächen" again, after one more create',
                   create: '"Rechtecke erstellen", overlaps listed'};
    const press = taken.press;
    console.log(`\nThe page's clicks: from the press's release to the frame shown (the display's swap, from ` +
                `Chromium's trace) and to the frame committed (seen in the page); ${PAUSE} s pause before the ` +
                `command; median of ${SAMPLES} fresh pages (ms). Net is of the same command on the one-click scene ` +
                `(50 rectangles), as bench/e2e_latency.py takes it, and of a plain press on the drawing area ` +
                `(${pair(press.frame, press.committed)} ms, shown / committed). Work: the release to the end of ` +
                `the click's handlers, no frame. Load average ${require('os').loadavg()[0].toFixed(1)}.\n`);
    console.log(`| command | n | gross, shown / committed | one-click scene | net | net of a plain press | ` +
                `work, n / one-click | gross shown, samples |`);
    console.log('|---|---:|---:|---:|---:|---:|---:|---|');
    for (const command of COMMANDS) {
        const {n: big, oneClick: small} = taken[command];
        console.log(`| ${names[command]} | ${SIZE.toLocaleString('en')} | ${pair(big.frame, big.committed)} | ` +
                    `${pair(small.frame, small.committed)} | ${pair(big.frame - small.frame, big.committed - small.committed)} | ` +
                    `${pair(big.frame - press.frame, big.committed - press.committed)} | ${pair(big.work, small.work)} | ` +
                    `${big.frames.map(ms).join(', ')} |`);
    }
}

async function profileOf(url, command) {
    const {frame, work, profile} = await sample(url, SIZE, command, true);
    console.log(`\nCPU profile of one "${command}" at ${SIZE.toLocaleString('en')} rectangles: ${ms(work)} ms of handlers, ` +
                `${ms(frame)} ms to the frame shown; self time (ms), most first:\n`);
    for (const [name, took] of selfTimes(profile)) console.log(`  ${took.toFixed(2).padStart(7)}  ${name}`);
}

async function main() {
    const started = Date.now();
    if (!JSON_OUT) {
        const {files, total} = sizes();
        const kb = n => `${(n / 1024).toFixed(1)} KiB`;
        console.log(`page: ${files.length} files, ${kb(total.raw)} (${total.raw} bytes); gzip ${kb(total.gzip)}, brotli ${kb(total.brotli)}`);
        console.log(`load average ${require('os').loadavg()[0].toFixed(1)} at the start`);
    }
    const plain = await serve(PAGE), brotli = fs.existsSync(path.join(PAGE, 'overlap.js.br')) ? await serve(PAGE, 'br') : null;
    try {
        if (PROFILE) {
            await profileOf(plain.url + 'index.html', PROFILE);
            return;
        }
        if (!CLICKS_ONLY && !JSON_OUT) {
            const runs = [['localhost', plain, false], ['10 Mbit/s, 40 ms', plain, true]];
            if (brotli) runs.push(['10 Mbit/s, 40 ms, brotli', brotli, true]);
            console.log(`\nNavigation, cold cache: median of ${SAMPLES} fresh browsers, ms (median, range)\n`);
            console.log('| | median | range |\n|---|---:|---:|');
            for (const [name, server, network] of runs) {
                const samples = [];
                for (let i = 0; i < SAMPLES; i++) samples.push(await usable(server.url + 'index.html', network));
                row(`${name}: navigation to data-ready`, samples.map(s => s[0]));
                row(`${name}: navigation to the first create's frame`, samples.map(s => s[1]));
            }
        }
        const taken = await clicks(plain.url + 'index.html');
        if (JSON_OUT) {
            console.log(JSON.stringify(taken));
            return;
        }
        printClicks(taken);
    } finally {
        await plain.stop();
        if (brotli) await brotli.stop();
    }
    if (!JSON_OUT) console.log(`\nload average ${require('os').loadavg()[0].toFixed(1)} at the end; ${((Date.now() - started) / 1000).toFixed(0)} s in all`);
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
