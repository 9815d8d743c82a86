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
  create    at 10,000 rectangles (200 clicks of 50), one more "Rechtecke erstellen", and
  overlap   "Überlagerungsflächen": from the click until the frame that shows its result
            (data-frames counted up, then the next animation frame), timed in the page

Medians of SAMPLES samples, with the range. The desktop side of the comparison is
bench/e2e_latency.py (see bench/README.md).

Usage: node bench/web.js PAGE_FOLDER [SAMPLES]     (default 5; PAGE_FOLDER: build/web)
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
if (args.length < 1 || !fs.existsSync(path.join(args[0], 'index.html'))) {
    console.error(HELP);
    process.exit(2);
}
const PAGE = args[0];
const SAMPLES = Number(args[1] || 5);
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

// Records in the page, from its first script on, when it became ready and when each frame
// count arrived, with the animation frame after it.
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
    addEventListener('pointerup', e => { window.benchTimes.pressed = performance.now(); }, true);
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

// Clicks and waits for its frame; the time from the press's release to that frame.
async function timedClick(page, id) {
    const before = await page.evaluate(() => window.benchTimes.frames.length);
    await page.mouse.click(...await centre(page, id));
    await waitIn(page, n => window.benchTimes.frames[n] !== undefined, before);
    return page.evaluate(n => window.benchTimes.frames[n] - window.benchTimes.pressed, before);
}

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

async function at10000(url) {
    return withBrowser(async (browser, page) => {
        await page.evaluateOnNewDocument(watch);
        await page.goto(url, {waitUntil: 'load'});
        await waitIn(page, () => document.documentElement.dataset.ready === 'true');
        await page.focus('#countBar');
        await page.keyboard.press('End'); // 50 per click
        for (let i = 0; i < 200; i++) await timedClick(page, 'createButton');
        const create = await timedClick(page, 'createButton'); // the 10,001st to 10,050th
        const overlap = await timedClick(page, 'overlapButton');
        return [create, overlap];
    });
}

const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const row = (name, v) => console.log(`| ${name} | ${median(v).toFixed(0)} | ${Math.min(...v).toFixed(0)} to ${Math.max(...v).toFixed(0)} |`);

async function main() {
    const {files, total} = sizes();
    const kb = n => `${(n / 1024).toFixed(1)} KiB`;
    console.log(`page: ${files.length} files, ${kb(total.raw)} (${total.raw} bytes); gzip ${kb(total.gzip)}, brotli ${kb(total.brotli)}`);
    const plain = await serve(PAGE), brotli = fs.existsSync(path.join(PAGE, 'overlap.js.br')) ? await serve(PAGE, 'br') : null;
    const runs = [['localhost', plain, false], ['10 Mbit/s, 40 ms', plain, true]];
    if (brotli) runs.push(['10 Mbit/s, 40 ms, brotli', brotli, true]);
    console.log(`\n${SAMPLES} samples, ms (median, range); load average ${require('os').loadavg()[0].toFixed(1)}\n`);
    console.log('| | median | range |\n|---|---:|---:|');
    try {
        for (const [name, server, network] of runs) {
            const samples = [];
            for (let i = 0; i < SAMPLES; i++) samples.push(await usable(server.url + 'index.html', network));
            row(`${name}: navigation to data-ready`, samples.map(s => s[0]));
            row(`${name}: navigation to the first create's frame`, samples.map(s => s[1]));
        }
        const samples = [];
        for (let i = 0; i < SAMPLES; i++) samples.push(await at10000(plain.url + 'index.html'));
        row('"Rechtecke erstellen" at 10,000, click to frame', samples.map(s => s[0]));
        row('"Überlagerungsflächen" at 10,000, click to frame', samples.map(s => s[1]));
    } finally {
        await plain.stop();
        if (brotli) await brotli.stop();
    }
    console.log(`\nload average ${require('os').loadavg()[0].toFixed(1)} at the end`);
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
