// The page's window: the core's module (overlap.js) places, names and runs it; this script
// joins it to the page's own elements. A classic script, so the page opens from file:// too.
'use strict';

(function () {
    const root = document.documentElement;
    const $ = (id) => document.getElementById(id);
    const status = $('pageStatus');
    const form = $('form1');
    const canvas = $('drawingArea');
    const bar = $('countBar');
    const thumb = $('countThumb');
    const errorBox = $('errorBox');
    // In the order of the module's places (overlap_places).
    const placed = ['drawingArea', 'createButton', 'deleteButton', 'overlapButton', 'countBar',
        'countLabel', 'countValue', 'areaTitle', 'areaValue'].map($);
    // By the module's control numbers (overlap_caption, overlap_tab_order).
    const controls = ['createButton', 'deleteButton', 'overlapButton', 'countBar'].map($);
    // Where the window is too wide for the screen, its controls go under the drawing area,
    // this much larger, so that each is a touch target of 24 px or more.
    const touchScale = 1.5;
    const gap = 8;

    status.textContent = '';
    status.classList.remove('waiting');

    function fail(words) {
        status.textContent = words;
        form.setAttribute('aria-disabled', 'true');
    }

    let core; // the module's functions, once it runs
    let module;
    let count;
    let frames = 0;

    // The core's picture at its own size; the drawing area shows it enlarged by a whole
    // number of its pixels, once a picture has come.
    const picture = document.createElement('canvas');
    let hasPicture = false;

    // Each picture pixel an exact block of device pixels: the largest block that fits width
    // CSS pixels, drawn into the canvas at that size, and the canvas shown one to one on the
    // device's pixels (a CSS size in px would be rounded to the browser's layout unit and
    // the picture resampled); where not even one device pixel per picture pixel fits, the
    // picture is scaled down to width. Returns the size it takes, in CSS px.
    function sizeCanvas(width) {
        const ratio = window.devicePixelRatio || 1;
        const block = Math.max(1, Math.floor((width * ratio) / picture.width));
        if (canvas.width !== picture.width * block) {
            canvas.width = picture.width * block;
            canvas.height = picture.height * block;
            drawPicture();
        }
        const scale = Math.min(1 / ratio, width / canvas.width);
        canvas.style.width = canvas.width + 'px';
        canvas.style.height = canvas.height + 'px';
        canvas.style.transform = `scale(${scale})`;
        return [canvas.width * scale, canvas.height * scale];
    }

    function drawPicture() {
        const context = canvas.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.clearRect(0, 0, canvas.width, canvas.height);
        if (hasPicture) {
            context.drawImage(picture, 0, 0, canvas.width, canvas.height);
        }
    }

    // The place nearest value (CSS px) that is a whole device pixel and a whole layout unit,
    // which a browser then draws at without blending the picture's edges.
    function onDevicePixel(value) {
        const ratio = window.devicePixelRatio || 1;
        const near = Math.round(value * ratio);
        for (let step = 0; step < 64; ++step) {
            for (const pixel of [near + step, near - step]) {
                const units = (pixel / ratio) * 64;
                if (Math.abs(units - Math.round(units)) < 0.01) {
                    return Math.round(units) / 64;
                }
            }
        }
        return value;
    }

    function setBox(element, x, y, width, height) {
        element.style.left = x + 'px';
        element.style.top = y + 'px';
        if (width !== undefined) {
            element.style.width = width + 'px';
        }
        if (height !== undefined) {
            element.style.height = height + 'px';
        }
    }

    let places;
    function layOut() {
        const [windowWidth, windowHeight] = places;
        const rect = (i) => ({ x: places[2 + 4 * i], y: places[3 + 4 * i],
            width: places[4 + 4 * i], height: places[5 + 4 * i] });
        const room = document.documentElement.clientWidth - 2 * gap;
        const area = rect(0);
        const labels = new Set(['countLabel', 'countValue', 'areaTitle', 'areaValue']);
        let scale = 1, dx = 0, dy = 0, formWidth = windowWidth, formHeight = windowHeight;
        if (room >= windowWidth) {
            sizeCanvas(area.width);
            setBox(canvas, area.x, area.y);
        } else {
            // The right-hand column, kept as it is but scaled, under the drawing area.
            const column = placed.slice(1).map((element, i) => rect(i + 1));
            const left = Math.min(...column.map((r) => r.x));
            const top = Math.min(...column.map((r) => r.y));
            const bottom = Math.max(...column.map((r) => r.y + r.height));
            scale = touchScale;
            formWidth = room;
            const areaHeight = sizeCanvas(room - 2 * gap)[1];
            setBox(canvas, gap, gap);
            dx = gap - left * scale;
            dy = 2 * gap + areaHeight - top * scale;
            formHeight = dy + bottom * scale + gap;
        }
        form.style.setProperty('--scale', scale);
        form.style.width = formWidth + 'px';
        form.style.height = formHeight + 'px';
        placed.slice(1).forEach((element, i) => {
            const r = rect(i + 1);
            setBox(element, dx + r.x * scale, dy + r.y * scale,
                labels.has(element.id) ? undefined : r.width * scale, r.height * scale);
        });
        bar.style.setProperty('--bar-height', rect(4).height * scale + 'px');
        // The picture's corner on a device pixel, wherever centring put the window.
        const at = canvas.getBoundingClientRect();
        canvas.style.left = parseFloat(canvas.style.left) + onDevicePixel(at.left) - at.left + 'px';
        canvas.style.top = parseFloat(canvas.style.top) + onDevicePixel(at.top) - at.top + 'px';
    }

    // Lays out again when the window's width or the device pixels per CSS pixel change
    // (zoom, another screen).
    function followResolution() {
        const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener('change', () => {
            layOut();
            followResolution();
        }, { once: true });
    }

    function showPicture() {
        const at = core.picture();
        hasPicture = at !== 0;
        if (hasPicture) {
            // A fresh view each time: the memory's buffer is replaced when it grows.
            const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, at,
                4 * picture.width * picture.height);
            picture.getContext('2d').putImageData(new ImageData(bytes, picture.width,
                picture.height), 0, 0);
        }
        drawPicture();
    }

    function showError(words) {
        // The failure's words, ending with a full stop, as the desktop's box shows them.
        $('errorText').textContent = /[.!?]$/.test(words) ? words : words + '.';
        returnFocus = document.activeElement;
        errorBox.showModal();
    }
    let returnFocus = null;
    errorBox.addEventListener('close', () => {
        if (returnFocus && returnFocus.focus) {
            returnFocus.focus();
        }
    });
    // A key held from the press that failed does not answer the box by repeating.
    errorBox.addEventListener('keydown', (event) => {
        if (event.repeat) {
            event.preventDefault();
        }
    });
    $('errorOk').addEventListener('click', () => errorBox.close());
    // While the box shows, a press elsewhere leaves the focus on its OK, as a modal box keeps
    // it: Enter still answers it.
    document.addEventListener('mousedown', (event) => {
        if (errorBox.open && event.target !== $('errorOk')) {
            event.preventDefault();
        }
    }, true);
    errorBox.addEventListener('focus', () => $('errorOk').focus());

    // A command, refused while a failure shows; its picture and sum shown, then its failure.
    function run(command) {
        if (errorBox.open || !core) {
            return;
        }
        let failure;
        try {
            failure = command();
        } catch (error) {
            // The module itself broke: nothing more can run.
            core = null;
            fail('Overlap has stopped: ' + (error && error.message ? error.message : String(error)));
            return;
        }
        showPicture();
        $('areaValue').textContent = module.UTF8ToString(core.areaText());
        root.dataset.frames = String(++frames);
        if (failure) {
            showError(module.UTF8ToString(failure));
        }
    }

    // The module keeps the count within its range; the bar changes only when the count does.
    function setCount(value) {
        const next = core.setCount(value);
        if (next === count) {
            return;
        }
        count = next;
        bar.setAttribute('aria-valuenow', String(count));
        $('countValue').textContent = String(count);
        thumb.style.setProperty('--at', (count - core.countMin) / (core.countMax - core.countMin));
    }

    // The count bar's keys, as the desktop's.
    bar.addEventListener('keydown', (event) => {
        const steps = { ArrowLeft: -1, ArrowUp: -1, PageUp: -1, ArrowRight: 1, ArrowDown: 1, PageDown: 1 };
        if (!core || errorBox.open || event.altKey || event.ctrlKey || event.metaKey) {
            return;
        }
        if (event.key in steps) {
            setCount(count + steps[event.key]);
        } else if (event.key === 'Home') {
            setCount(core.countMin);
        } else if (event.key === 'End') {
            setCount(core.countMax);
        } else {
            return;
        }
        event.preventDefault();
    });

    // Its pointer: an arrow, or the track beside the thumb, steps by 1 and repeats while held
    // (the track until the thumb reaches the pointer); the thumb follows a drag.
    let repeat = null;
    function stopRepeat() {
        clearTimeout(repeat);
        repeat = null;
    }
    function thumbSide(x) {
        const box = thumb.getBoundingClientRect();
        return x < box.left ? -1 : x >= box.right ? 1 : 0;
    }
    function valueAt(x) {
        const track = $('countTrack').getBoundingClientRect();
        const width = thumb.getBoundingClientRect().width;
        const at = (x - track.left - width / 2) / Math.max(1, track.width - width);
        return Math.round(core.countMin + at * (core.countMax - core.countMin));
    }
    let dragging = false;
    let lastX = 0; // where the pointer is, for a held track
    bar.addEventListener('pointerdown', (event) => {
        if (!core || errorBox.open || event.button !== 0) {
            return;
        }
        bar.setPointerCapture(event.pointerId);
        const arrowStep = $('countDown').contains(event.target) ? -1
            : $('countUp').contains(event.target) ? 1 : 0;
        const x = event.clientX;
        if (event.target === thumb) {
            dragging = true;
            return;
        }
        const step = arrowStep || thumbSide(x);
        const stepOnce = () => {
            if (arrowStep || thumbSide(lastX) === step) {
                setCount(count + step);
            }
        };
        lastX = x;
        stepOnce();
        const again = () => {
            stepOnce();
            repeat = setTimeout(again, 50);
        };
        repeat = setTimeout(again, 400);
    });
    bar.addEventListener('pointermove', (event) => {
        lastX = event.clientX;
        if (dragging) {
            setCount(valueAt(event.clientX));
        }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        bar.addEventListener(type, () => {
            dragging = false;
            stopRepeat();
        });
    }
    bar.addEventListener('wheel', (event) => {
        if (!core || errorBox.open) {
            return;
        }
        const delta = event.deltaY || event.deltaX;
        if (delta) {
            setCount(count + Math.sign(delta));
            event.preventDefault();
        }
    }, { passive: false });

    // A press on the drawing area or a label leaves the focus where it was.
    form.addEventListener('mousedown', (event) => {
        if (!event.target.closest('button, [role="slider"]')) {
            event.preventDefault();
        }
    });

    function start(instance) {
        module = instance;
        const call = (name) => (...args) => module['_' + name](...args);
        core = {
            places: call('overlap_places'),
            caption: call('overlap_caption'),
            areaTitle: call('overlap_area_title'),
            tabCount: call('overlap_tab_count'),
            tabOrder: call('overlap_tab_order'),
            count: call('overlap_count'),
            setCount: call('overlap_set_count'),
            start: call('overlap_start'),
            create: call('overlap_create'),
            overlap: call('overlap_overlap'),
            remove: call('overlap_delete'),
            areaText: call('overlap_area_text'),
            picture: call('overlap_picture'),
            countMin: module._overlap_count_min(),
            countMax: module._overlap_count_max(),
        };
        window.overlapModule = module;
        const failure = core.start();
        if (failure) {
            fail('Overlap could not start: ' + module.UTF8ToString(failure) + '.');
            return;
        }
        const at = core.places() / 4;
        places = Array.from(module.HEAP32.subarray(at, at + 2 + 4 * placed.length));
        [picture.width, picture.height] = places.slice(4, 6);
        controls.forEach((control, i) => {
            const caption = module.UTF8ToString(core.caption(i));
            if (control === bar) {
                $('countLabel').textContent = caption;
            } else {
                control.textContent = caption;
            }
        });
        $('areaTitle').textContent = module.UTF8ToString(core.areaTitle());
        // The controls in Tab order, which the page's order is.
        for (let i = core.tabCount() - 1; i >= 0; --i) {
            controls[0].parentNode.prepend(controls[core.tabOrder(i)]);
        }
        bar.setAttribute('aria-valuemin', String(core.countMin));
        bar.setAttribute('aria-valuemax', String(core.countMax));
        bar.removeAttribute('aria-disabled');
        setCount(core.count());
        $('areaValue').textContent = module.UTF8ToString(core.areaText());
        layOut();
        window.addEventListener('resize', layOut);
        followResolution();

        $('createButton').addEventListener('click', () => run(core.create));
        $('overlapButton').addEventListener('click', () => run(core.overlap));
        $('deleteButton').addEventListener('click', () => run(core.remove));
        for (const button of controls.slice(0, 3)) {
            button.disabled = false;
        }
        root.dataset.frames = '0';
        root.dataset.ready = 'true'; // first: the window shows, so that its button takes the focus
        $('createButton').focus();
    }

    if (typeof WebAssembly !== 'object') {
        fail('Overlap cannot run in this browser: it needs WebAssembly, which this browser ' +
            'does not have or has turned off.');
        return;
    }
    const script = document.createElement('script');
    script.src = 'overlap.js';
    script.addEventListener('error', () => fail('Overlap cannot start: its file overlap.js ' +
        'is missing or could not be read.'));
    script.addEventListener('load', () => {
        if (typeof createOverlapModule !== 'function') {
            fail('Overlap cannot start: its file overlap.js is damaged.');
            return;
        }
        createOverlapModule().then(start, (error) => fail('Overlap cannot start in this ' +
            'browser: ' + (error && error.message ? error.message : String(error))));
    });
    document.head.append(script);

    // Offline use and installing: a service worker, where the page is served (not from a file).
    if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
        navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }
})();
