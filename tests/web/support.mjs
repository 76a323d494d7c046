// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: the browser (browser.mjs), the page opened from
// disk with a guard that fails the test on any request other than file:,
// data: and blob: and on any console error, and the native program (rvcurve)
// that gives every expectation.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before } from 'node:test';
import zlib from 'node:zlib';

import { downloadFolderOf, engine, launchBrowser, watchForProblems } from './browser.mjs';

// Set by CTest (tests/web/CMakeLists.txt); by hand: RV_WEB_PAGE=build/web/...
export const pagePath = requiredFile('RV_WEB_PAGE');
export const rvcurvePath = requiredFile('RV_RVCURVE');

function requiredFile(name) {
    const file = process.env[name];
    assert.ok(file, `${name} is not set`);
    assert.ok(fs.existsSync(file), `${name}: ${file} does not exist`);
    return path.resolve(file);
}

export const ChartWidth = 940;
export const ChartHeight = 470;
export const Systems = ['Gaia BH1', 'Gaia NS1', 'Gaia BH2', 'Gaia BH3'];
// ScrollBar1 .. ScrollBar6 and rvcurve's option for each.
export const Sliders = [
    { id: 'ScrollBar1', option: '--period' },
    { id: 'ScrollBar2', option: '--eccentricity' },
    { id: 'ScrollBar3', option: '--omega' },
    { id: 'ScrollBar4', option: '--mass' },
    { id: 'ScrollBar5', option: '--offset' },
    { id: 'ScrollBar6', option: '--inclination' },
];
export const ResultFields = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6', 'Edit7'];
// The fit panel's figures and rvcurve's key for each.
export const FitFigures = [
    { id: 'RmsEdit', key: 'RMS' },
    { id: 'ChiSquareEdit', key: 'Chi2' },
    { id: 'MassFunctionEdit', key: 'f(M)' },
    { id: 'MinimumMassEdit', key: 'Mmin' },
    { id: 'VerdictLabel', key: 'Urteil' },
];

// --- The browser -------------------------------------------------------------

export { engine, launchBrowser };

// Opens the page from disk; `query` is the address's query: German unless a
// case asks otherwise (headless Chromium's own language is English).
// Every request other than file:, data: and blob:, every console error and
// every uncaught exception is collected; `await checkClean()` fails on any
// of them (in WebKit the guard collects them inside the page, webdriver.mjs).
// `beforeLoad`, if given, runs in the page before any of its scripts (and
// the intro page is then not waited for: it may have acted on it).
export async function openPage(browser, { query = 'lang=de', width = 1366, height = 768, beforeLoad } = {}) {
    const page = await browser.newPage();
    if (beforeLoad) {
        await page.evaluateOnNewDocument(beforeLoad);
    }
    const problems = engine === 'webkit' ? null : watchForProblems(page);
    await page.setViewport({ width, height });
    const url = pathToFileURL(pagePath).href + (query ? `?${query}` : '');
    await page.goto(url, { waitUntil: 'load' });
    // The page announces itself when its lesson has started.
    await page.waitForFunction(() => window.schwarzeLoecher !== undefined);
    if (!beforeLoad) {
        await waitUntilShown(page, 'Panel4');
    }
    return {
        page,
        async checkClean() {
            const found = problems ?? (await page.problems());
            assert.deepEqual(found, [], 'requests outside the file, or console errors');
        },
    };
}

// One test's browser and page, closed however the test ends.
export async function withPage(options, body) {
    const { browser, close } = await launchBrowser();
    try {
        const opened = await openPage(browser, options);
        await body({ browser, ...opened });
        await opened.checkClean();
    } finally {
        await close();
    }
}

// One browser for a test file, launched before its first case and closed
// after its last: `shared.browser`, and `shared.onPage(options, body)` for
// a fresh page in it.
export function oneBrowserPerFile() {
    const shared = { browser: null, close: null };
    before(async () => {
        ({ browser: shared.browser, close: shared.close } = await launchBrowser());
    });
    after(async () => {
        await shared.close();
    });
    shared.onPage = (options, body) => onPageIn(shared.browser, options, body);
    return shared;
}

// A fresh page of `browser`; its guard is checked when the case ends.
export async function onPageIn(browser, options, body) {
    const opened = await openPage(browser, options);
    try {
        await body(opened.page);
        await opened.checkClean();
    } finally {
        await opened.page.close();
    }
}

export async function toTheProgram(page) {
    await click(page, 'Button6'); // "zum Programm"
    assert.equal(await isShown(page, 'Panel4'), false, 'the intro page stays open');
}

export async function bestFit(page, system) {
    await click(page, `RadioButton${Systems.indexOf(system) + 1}`);
    await click(page, 'Button3'); // "optimaler Fit"
}

// Two animation frames: whatever the last event changed has been painted.
export async function settle(page) {
    await page.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
    );
}

export async function isShown(page, id) {
    return page.evaluate((id) => {
        const element = document.getElementById(id);
        if (!element) {
            return false;
        }
        for (let e = element; e; e = e.parentElement) {
            const style = getComputedStyle(e);
            if (style.display === 'none' || style.visibility === 'hidden') {
                return false;
            }
        }
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.height > 0;
    }, id);
}

export async function waitUntilShown(page, id) {
    await page.waitForFunction(
        (id) => {
            const element = document.getElementById(id);
            return element && element.getBoundingClientRect().width > 0;
        },
        {},
        id,
    );
}

// Clicks the middle of the control, as a user does (so that whatever lies
// over it would take the click instead).
export async function click(page, id) {
    const element = await page.$(`#${id}`);
    assert.ok(element, `no element #${id}`);
    await element.click();
    await settle(page);
}

export async function press(page, id, key) {
    await page.focus(`#${id}`);
    await page.keyboard.press(key);
    await settle(page);
}

// Shift+Tab, by whichever driver runs the page.
export async function shiftTab(page) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
}

export async function focusedId(page) {
    return page.evaluate(() => document.activeElement && document.activeElement.id);
}

// A field's, label's or button's text as shown.
export async function textOf(page, id) {
    return page.evaluate((id) => {
        const element = document.getElementById(id);
        if (!element) {
            return null;
        }
        return 'value' in element && element.tagName !== 'BUTTON'
            ? element.value
            : element.innerText.trim();
    }, id);
}

export async function textsOf(page, ids) {
    const texts = {};
    for (const id of ids) {
        texts[id] = await textOf(page, id);
    }
    return texts;
}

// A slider's position and range.
export async function sliderOf(page, id) {
    return page.evaluate((id) => {
        const element = document.getElementById(id);
        const number = (name, aria) =>
            Number(name in element ? element[name] : element.getAttribute(aria));
        return {
            value: number('value', 'aria-valuenow'),
            min: number('min', 'aria-valuemin'),
            max: number('max', 'aria-valuemax'),
        };
    }, id);
}

export async function positionsOf(page) {
    const positions = {};
    for (const { id } of Sliders) {
        positions[id] = (await sliderOf(page, id)).value;
    }
    return positions;
}

// Moves the sliders to `positions` ({ScrollBar1: ..., ...}) one after the
// other, each as a user's move of that slider (keys and drags end in the
// same call), each redrawing.
export async function setPositions(page, positions) {
    for (const [id, value] of Object.entries(positions)) {
        await page.evaluate((id, value) => window.schwarzeLoecher.ui.sliders[id].userSet(value), id, value);
    }
    await settle(page);
    const now = await positionsOf(page);
    for (const [id, value] of Object.entries(positions)) {
        assert.equal(now[id], value, `${id} does not take ${value}`);
    }
}

// The chart canvas's pixels, RGBA, exactly as held.
export async function canvasPixels(page, id = 'PaintBox1') {
    const base64 = await page.evaluate((id) => {
        const canvas = document.getElementById(id);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        }
        return { width: canvas.width, height: canvas.height, data: btoa(binary) };
    }, id);
    return {
        width: base64.width,
        height: base64.height,
        rgba: new Uint8Array(Buffer.from(base64.data, 'base64')),
    };
}

// --- Downloads ------------------------------------------------------------------

// Catches the page's downloads; `next()` waits for the next finished one and
// returns its suggested name and bytes. A command that starts no download
// fails there, after a generous wait (not a measure of speed).
// Chromium saves them into a fresh folder and reports each one; Firefox
// saves them into its profile's folder (browser.mjs), watched here. WebKit's
// WebDriver has neither a download folder nor download events: there the
// page's download link is caught in the page, where the browser would take
// it, and its name and bytes are what the page hands over.
export async function catchDownloads(browser, page) {
    if (engine === 'webkit') {
        return catchDownloadsInPage(page);
    }
    if (engine === 'firefox') {
        return catchDownloadsInFolder(downloadFolderOf(browser));
    }
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-downloads-'));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
        behavior: 'allow',
        downloadPath: folder,
        eventsEnabled: true,
    });
    const names = new Map();
    const finished = [];
    let waiting = null;
    session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
        if (event.state === 'completed' || event.state === 'canceled') {
            finished.push(event);
            if (waiting) {
                waiting();
            }
        }
    });
    return {
        async next(patienceMs = 30000) {
            const deadline = Date.now() + patienceMs;
            while (finished.length === 0) {
                const left = deadline - Date.now();
                assert.ok(left > 0, 'no download started');
                await new Promise((resolve) => {
                    waiting = resolve;
                    setTimeout(resolve, left);
                });
            }
            const event = finished.shift();
            assert.equal(event.state, 'completed', 'the download was cancelled');
            const name = names.get(event.guid);
            return { name, bytes: fs.readFileSync(path.join(folder, name)) };
        },
        remove() {
            fs.rmSync(folder, { recursive: true, force: true });
        },
    };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A download is finished when its file is there and Firefox's partial file
// beside it is gone; each one is taken out of the folder once read.
function catchDownloadsInFolder(folder) {
    assert.ok(folder, 'the browser has no download folder');
    return {
        async next(patienceMs = 30000) {
            const deadline = Date.now() + patienceMs;
            for (;;) {
                const files = fs.readdirSync(folder);
                const done = files.filter((f) => !f.endsWith('.part') && !files.includes(`${f}.part`));
                if (done.length > 0 && !files.some((f) => f.endsWith('.part'))) {
                    const name = done[0];
                    const bytes = fs.readFileSync(path.join(folder, name));
                    fs.rmSync(path.join(folder, name));
                    return { name, bytes };
                }
                assert.ok(Date.now() < deadline, 'no download finished');
                await pause(50);
            }
        },
        remove() {
            for (const f of fs.readdirSync(folder)) {
                fs.rmSync(path.join(folder, f), { force: true });
            }
        },
    };
}

// Each click on a link with a download name is kept (name and address) and
// goes no further; `next()` reads the address's bytes in the page.
async function catchDownloadsInPage(page) {
    assert.ok(page, 'catching downloads in WebKit needs the page');
    await page.evaluate(() => {
        window.rvDownloads = [];
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
            if (this.hasAttribute('download')) {
                window.rvDownloads.push({ name: this.download, href: this.href });
            } else {
                click.call(this);
            }
        };
    });
    return {
        async next(patienceMs = 30000) {
            const deadline = Date.now() + patienceMs;
            for (;;) {
                const base64 = await page.evaluate(async () => {
                    const download = window.rvDownloads.shift();
                    if (!download) {
                        return null;
                    }
                    const bytes = new Uint8Array(await (await fetch(download.href)).arrayBuffer());
                    let binary = '';
                    for (let i = 0; i < bytes.length; i += 0x8000) {
                        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                    }
                    return { name: download.name, data: btoa(binary) };
                });
                if (base64) {
                    return { name: base64.name, bytes: Buffer.from(base64.data, 'base64') };
                }
                assert.ok(Date.now() < deadline, 'no download started');
                await pause(50);
            }
        },
        remove() {},
    };
}

// A PDF as the browser writes it: its pages (one "/Type /Page" object each) and
// the first page's size [pt]. The objects may lie in compressed object
// streams (Firefox puts them there), so every stream that inflates is read
// too.
export function pdfPages(bytes) {
    const raw = Buffer.from(bytes);
    const parts = [raw.toString('latin1')];
    for (let at = raw.indexOf('stream'); at >= 0; at = raw.indexOf('stream', at + 6)) {
        const start = at + 6 + (raw[at + 6] === 0x0d ? 2 : 1);
        const end = raw.indexOf('endstream', start);
        if (end < 0 || raw.subarray(at - 3, at).toString('latin1') === 'end') {
            continue;
        }
        try {
            parts.push(zlib.inflateSync(raw.subarray(start, end)).toString('latin1'));
        } catch {
            // Not a deflated stream (or a picture's): nothing to read in it.
        }
    }
    const text = parts.join('\n');
    const count = (text.match(/\/Type\s*\/Page(?![s\w])/g) || []).length;
    const box = text.match(/\/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]/);
    const size = box ? [Number(box[3]) - Number(box[1]), Number(box[4]) - Number(box[2])] : null;
    return { count, size };
}

// --- PNG ------------------------------------------------------------------------

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what Qt and a canvas
// write) into RGBA.
export function decodePng(bytes) {
    assert.equal(bytes.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n', 'not a PNG');
    let offset = 8;
    let header = null;
    const data = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString('latin1', offset + 4, offset + 8);
        const body = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colour: body[9],
                interlace: body[12],
            };
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    assert.ok(header, 'no IHDR');
    const channels = { 2: 3, 6: 4 }[header.colour];
    assert.ok(header.depth === 8 && channels && header.interlace === 0, 'unexpected PNG kind');
    const raw = zlib.inflateSync(Buffer.concat(data));
    const { width, height } = header;
    const stride = width * channels;
    const rgba = new Uint8Array(width * height * 4);
    let previous = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) {
                add = a;
            } else if (filter === 2) {
                add = b;
            } else if (filter === 3) {
                add = (a + b) >> 1;
            } else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            const to = (y * width + x) * 4;
            const from = x * channels;
            rgba[to] = line[from];
            rgba[to + 1] = line[from + 1];
            rgba[to + 2] = line[from + 2];
            rgba[to + 3] = channels === 4 ? line[from + 3] : 255;
        }
        previous = line;
    }
    return { width, height, rgba };
}

// The part of `image` from its top-left corner, `width` x `height`.
export function crop(image, width, height) {
    const rgba = new Uint8Array(width * height * 4);
    for (let y = 0; y < height; ++y) {
        rgba.set(image.rgba.subarray(y * image.width * 4, (y * image.width + width) * 4), y * width * 4);
    }
    return { width, height, rgba };
}

// Fails unless both pictures have the same size and every pixel; the message
// counts the differing pixels and names the first few.
export function assertSamePixels(actual, expected, what) {
    assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, `${what}: size`);
    const differing = [];
    let count = 0;
    for (let i = 0; i < expected.rgba.length; i += 4) {
        for (let k = 0; k < 4; ++k) {
            if (actual.rgba[i + k] !== expected.rgba[i + k]) {
                ++count;
                if (differing.length < 5) {
                    const p = i / 4;
                    const rgba = (image) => Array.from(image.rgba.subarray(i, i + 4)).join(',');
                    differing.push(
                        `(${p % expected.width}, ${Math.floor(p / expected.width)}) ` +
                            `${rgba(actual)} instead of ${rgba(expected)}`,
                    );
                }
                break;
            }
        }
    }
    assert.equal(count, 0, `${what}: ${count} pixels differ, e.g. ${differing.join('; ')}`);
}

// --- The native program ---------------------------------------------------------

// rvcurve's locale for a language: the page writes numbers as the desktop
// does in that language's locale (German: decimal comma).
const Locales = { de: 'de_DE.UTF-8', en: 'en_US.UTF-8' };

// Runs rvcurve for `system` at `positions` ({ScrollBar1: ...}, or 'best-fit')
// in `language`; returns its printed lines by key, and with `files` the bytes
// of the files it wrote ({png: true, csv: true}).
export function rvcurve({ system, positions, language = 'de', fit = false, files = {} }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-rvcurve-'));
    try {
        const args = ['--system', system, '--language', language];
        if (positions === 'best-fit') {
            args.push('--best-fit');
        } else {
            for (const { id, option } of Sliders) {
                args.push(option, String(positions[id]));
            }
        }
        if (fit) {
            args.push('--fit');
        }
        for (const kind of Object.keys(files)) {
            args.push(`--${kind}`, path.join(folder, `out.${kind}`));
        }
        const output = execFileSync(rvcurvePath, args, {
            env: { ...process.env, LC_ALL: Locales[language], QT_QPA_PLATFORM: 'offscreen' },
            encoding: 'utf8',
            stdio: ['ignore', 'pipe', 'ignore'],
        });
        const printed = {};
        for (const line of output.split('\n')) {
            const tab = line.indexOf('\t');
            if (tab > 0) {
                printed[line.slice(0, tab)] = line.slice(tab + 1);
            }
        }
        const written = {};
        for (const kind of Object.keys(files)) {
            written[kind] = fs.readFileSync(path.join(folder, `out.${kind}`));
        }
        return { printed, files: written };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// What rvcurve --result-text says the strip and the sheet say at the given
// positions (with least squares from them): each part's texts in the order
// they are drawn, a figure's name, meaning and value one after the other;
// rich text without its tags.
export function rvcurveResultText({ system, positions, language = 'de', leastSquares = false }) {
    const args = ['--system', system, '--language', language, '--result-text'];
    for (const { id, option } of Sliders) {
        args.push(option, String(positions[id]));
    }
    if (leastSquares) {
        args.push('--least-squares');
    }
    const output = execFileSync(rvcurvePath, args, {
        env: { ...process.env, LC_ALL: Locales[language], QT_QPA_PLATFORM: 'offscreen' },
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'ignore'],
    });
    const parts = { strip: [], sheet: [] };
    let part = parts.strip;
    for (const line of output.split('\n').filter((l) => l)) {
        const [kind, ...fields] = line.split('\t');
        if (kind === 'SHEET') {
            part = parts.sheet;
        }
        if (kind === 'ROW') {
            const [label, value, meaning] = fields;
            part.push(...(meaning ? [label, meaning, value] : [label, value]));
        } else if (kind === 'RICHNOTE') {
            part.push(fields[0].replace(/<[^>]*>/g, ''));
        } else {
            part.push(fields[0]);
        }
    }
    return parts;
}

// Text compared without any white space: wrapped lines break anywhere.
export function squeezed(text) {
    return text.replace(/\s+/g, '');
}

// rvcurve --least-squares from the given positions: NAME -> [value, sigma].
export function rvcurveLeastSquares({ system, positions }) {
    const args = ['--system', system, '--least-squares'];
    for (const { id, option } of Sliders) {
        args.push(option, String(positions[id]));
    }
    const output = execFileSync(rvcurvePath, args, {
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'ignore'],
    });
    const figures = {};
    for (const line of output.trim().split('\n')) {
        const [name, value, sigma] = line.split('\t');
        figures[name] = [Number(value), Number(sigma)];
    }
    return figures;
}

// The seven fields as rvcurve prints them, by element id.
export function fieldsOf(printed) {
    return Object.fromEntries(ResultFields.map((id) => [id, printed[id]]));
}

export function fitPanelOf(printed) {
    return Object.fromEntries(FitFigures.map(({ id, key }) => [id, printed[key]]));
}
