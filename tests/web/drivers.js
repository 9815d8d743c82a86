// One small adapter per driver, so that each check is written once for every engine:
// Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi), WebKit through
// WebKitWebDriver with selenium-webdriver. Each adapter opens a URL, evaluates a function in
// the page, presses and releases keys, clicks, taps and drags by touch, and takes a
// screenshot. Browsers are started as their users start them: headless, and --no-sandbox
// only because the tests run as root.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');

// Every process group a test starts, ended whatever happens (see endAll).
const groups = new Set();

function endAll() {
    for (const pid of groups) {
        try {
            process.kill(-pid, 'SIGKILL');
        } catch (e) { /* already gone */ }
    }
    groups.clear();
}

class Skip extends Error {}

function executable(path, why) {
    if (!fs.existsSync(path))
        throw new Skip(`${path} is not installed (Debian: ${why})`);
    return path;
}

function requireDriver(name) {
    try {
        return require(name);
    } catch (e) {
        throw new Skip(`${name} is not installed: run npm ci in tests/web (the test command does)`);
    }
}

const KEYS = ['Enter', 'Space', 'Tab', 'Shift', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
              'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End'];

class PuppeteerPage {
    static async start(engine, viewport) {
        const puppeteer = requireDriver('puppeteer-core');
        const firefox = engine === 'firefox';
        const options = firefox
            ? {browser: 'firefox', executablePath: executable('/usr/bin/firefox-esr', 'firefox-esr'), args: []}
            : {browser: 'chrome', executablePath: executable('/usr/bin/chromium', 'chromium'),
               args: ['--no-sandbox', ...(engine === 'chromium-disable-gpu' ? ['--disable-gpu'] : [])]};
        const browser = await puppeteer.launch({
            ...options, headless: true, detached: true, timeout: 60000, protocolTimeout: 60000,
            handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false,
            defaultViewport: null,
        });
        groups.add(browser.process().pid);
        const self = new PuppeteerPage();
        self.engine = engine;
        self.browser = browser;
        self.page = await browser.newPage();
        for (const other of await browser.pages()) if (other !== self.page) await other.close();
        self.errors = [];
        self.page.on('pageerror', error => self.errors.push(String(error)));
        await self.page.setViewport(firefox ? {width: viewport.width, height: viewport.height} : viewport);
        return self;
    }
    async open(url) {
        await this.page.goto(url, {waitUntil: 'load', timeout: 30000});
        await this.page.bringToFront();
    }
    async reload() { await this.page.reload({waitUntil: 'load', timeout: 30000}); }
    evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
    // Space by its key value, which both of puppeteer's protocols know.
    keyDown(key) { return this.page.keyboard.down(key === 'Space' ? ' ' : key); }
    keyUp(key) { return this.page.keyboard.up(key === 'Space' ? ' ' : key); }
    async click(x, y) { await this.page.mouse.click(x, y); }
    // A key held down: pressed, then repeated as a keyboard repeats a held key, until the
    // release that this gives back.
    async hold(key) {
        await this.keyDown(key);
        let held = true;
        const repeating = (async () => {
            while (held) {
                await new Promise(r => setTimeout(r, 40));
                if (held) await this.keyDown(key);
            }
        })();
        return async () => {
            held = false;
            await repeating;
            await this.keyUp(key);
        };
    }
    tap(x, y) {
        if (this.engine === 'firefox') return this.bidiTouch([[x, y]]);
        return this.page.touchscreen.tap(Math.round(x), Math.round(y));
    }
    // Firefox's touch, as WebDriver BiDi actions of the test's own: the touchscreen of
    // puppeteer-core 23.11 gives each touch an altitudeAngle that Firefox ESR on Linux refuses
    // (NS_ERROR_ILLEGAL_VALUE from its touch synthesis). The browsing context is that pinned
    // version's own.
    bidiTouch(points) {
        const [first, ...rest] = points.map(([x, y]) => ({x: Math.round(x), y: Math.round(y)}));
        const still = rest.length ? rest[rest.length - 1] : first;
        return this.page.mainFrame().browsingContext.performActions([{
            type: 'pointer', id: 'finger', parameters: {pointerType: 'touch'},
            actions: [{type: 'pointerMove', ...first},
                      {type: 'pointerDown', button: 0, width: 1, height: 1, pressure: 0.5},
                      ...rest.map(p => ({type: 'pointerMove', duration: 20, ...p})),
                      ...(rest.length ? [{type: 'pause', duration: 150}, {type: 'pointerMove', ...still}] : []),
                      {type: 'pointerUp', button: 0}],
        }]);
    }
    async touchDrag(points) {
        if (this.engine === 'firefox') return this.bidiTouch(points);
        const [first, ...rest] = points.map(([x, y]) => [Math.round(x), Math.round(y)]);
        await this.page.touchscreen.touchStart(...first);
        for (const point of rest)
            await this.page.touchscreen.touchMove(...point);
        // Held still before lifting, as a finger that places the thumb: lifted moving, the
        // drag would end in a fling, and Chromium spends the next tap on stopping it.
        for (let i = 0; i < 3; i++) {
            await new Promise(r => setTimeout(r, 50));
            await this.page.touchscreen.touchMove(...(rest.length ? rest[rest.length - 1] : first));
        }
        await this.page.touchscreen.touchEnd();
    }
    async screenshot() { return Buffer.from(await this.page.screenshot({type: 'png'})); }
    accessibility() { return this.page.accessibility.snapshot({interestingOnly: false}); }
    async close() {
        const pid = this.browser.process().pid;
        await Promise.race([this.browser.close(), new Promise(r => setTimeout(r, 5000))]);
        try { process.kill(-pid, 'SIGKILL'); } catch (e) { /* ended */ }
        groups.delete(pid);
    }
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const {port} = server.address();
            server.close(() => resolve(port));
        });
    });
}

// W3C WebDriver key values.
const WEBDRIVER_KEYS = {Enter: '\uE007', Space: ' ', Tab: '\uE004', Shift: '\uE008',
                        ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
                        ArrowDown: '\uE015', PageUp: '\uE00E', PageDown: '\uE00F',
                        End: '\uE010', Home: '\uE011'};

class WebKitPage {
    static async start(engine, viewport) {
        const driverPath = executable('/usr/bin/WebKitWebDriver', 'webkit2gtk-driver');
        const browserPath = executable('/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', 'webkit2gtk-driver');
        if (!process.env.DISPLAY)
            throw new Skip('WebKitWebDriver needs a display (the test starts one with xvfb-run)');
        const {Builder} = requireDriver('selenium-webdriver');
        const port = await freePort();
        const driverProcess = childProcess.spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'],
                                                 {detached: true, stdio: ['ignore', 'ignore', 'inherit']});
        groups.add(driverProcess.pid);
        const self = new WebKitPage();
        self.engine = engine;
        self.driverProcess = driverProcess;
        const url = `http://127.0.0.1:${port}`;
        const deadline = Date.now() + 30000;
        for (;;) {
            try {
                if ((await fetch(`${url}/status`)).ok) break;
            } catch (e) { /* not listening yet */ }
            if (Date.now() > deadline) throw new Error('WebKitWebDriver did not answer within 30 s');
            await new Promise(r => setTimeout(r, 50));
        }
        self.driver = await new Builder().usingServer(url).forBrowser('MiniBrowser')
            .withCapabilities({'browserName': 'MiniBrowser',
                               'webkitgtk:browserOptions': {binary: browserPath, args: ['--automation']}})
            .build();
        await self.driver.manage().setTimeouts({script: 60000, pageLoad: 30000});
        await self.driver.manage().window().setRect({width: viewport.width, height: viewport.height});
        self.errors = [];
        return self;
    }
    async open(url) {
        await this.driver.get(url);
        await this.collectErrors();
    }
    async reload() {
        await this.driver.navigate().refresh();
        await this.collectErrors();
    }
    // WebDriver has no event for the page's uncaught errors: the page gathers them itself.
    collectErrors() {
        return this.evaluate(() => {
            window.testErrors = window.testErrors || [];
            window.addEventListener('error', e => window.testErrors.push(String(e.message)));
            window.addEventListener('unhandledrejection', e => window.testErrors.push(String(e.reason)));
        });
    }
    async pageErrors() { return (await this.evaluate(() => window.testErrors || [])); }
    evaluate(fn, ...args) {
        return this.driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args);
    }
    actions(actions) {
        const {Command, Name} = require('selenium-webdriver/lib/command');
        return this.driver.execute(new Command(Name.ACTIONS).setParameter('actions', actions));
    }
    keyDown(key) { return this.actions([{type: 'key', id: 'keys', actions: [{type: 'keyDown', value: WEBDRIVER_KEYS[key]}]}]); }
    keyUp(key) { return this.actions([{type: 'key', id: 'keys', actions: [{type: 'keyUp', value: WEBDRIVER_KEYS[key]}]}]); }
    pointer(type, steps) {
        return this.actions([{type: 'pointer', id: type, parameters: {pointerType: type}, actions: steps}]);
    }
    click(x, y) {
        return this.pointer('mouse', [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
                                      {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]);
    }
    tap(x, y) { return this.touchDrag([[x, y]]); }
    // A key held down on the X server, which repeats it as it does a keyboard's: the browser's
    // window given the X focus. WebKitWebDriver sends no repeats of a key pressed again.
    async hold(key) {
        const x = (...args) => {
            try {
                return childProcess.execFileSync('xdotool', args, {encoding: 'utf8', timeout: 10000});
            } catch (error) {
                if (error.code === 'ENOENT') throw new Skip('xdotool, which holds a key on the X server, is not installed (Debian: xdotool)');
                throw error;
            }
        };
        const name = {Enter: 'Return', Space: 'space'}[key];
        const window = x('search', '--onlyvisible', '--class', 'MiniBrowser').trim().split('\n')[0];
        x('windowfocus', '--sync', window);
        x('keydown', name);
        return async () => { x('keyup', name); };
    }
    touchDrag(points) {
        const [first, ...rest] = points.map(([x, y]) => ({x: Math.round(x), y: Math.round(y)}));
        return this.pointer('touch', [{type: 'pointerMove', ...first}, {type: 'pointerDown', button: 0},
                                      ...rest.map(p => ({type: 'pointerMove', duration: 20, ...p})),
                                      {type: 'pointerUp', button: 0}]);
    }
    async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }
    accessibility() { return undefined; }
    async close() {
        await Promise.race([this.driver.quit().catch(() => {}), new Promise(r => setTimeout(r, 5000))]);
        try { process.kill(-this.driverProcess.pid, 'SIGKILL'); } catch (e) { /* ended */ }
        groups.delete(this.driverProcess.pid);
    }
}

PuppeteerPage.prototype.pageErrors = async function () { return this.errors; };

const ENGINES = {'chromium': PuppeteerPage, 'chromium-disable-gpu': PuppeteerPage,
                 'firefox': PuppeteerPage, 'webkit': WebKitPage};

function startBrowser(engine, viewport = {width: 800, height: 700}) {
    return ENGINES[engine].start(engine, viewport);
}

module.exports = {startBrowser, endAll, Skip, KEYS, ENGINES, groups};
