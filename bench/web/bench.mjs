// The web edition's speed, printed only (no test is timed):
//  - the three redraw cases of bench_drawcurve as WebAssembly under node and
//    natively, run in turn, and the ratio of each (at most 1.5 wanted);
//  - the size of schwarze-loecher.html (under 5 MB wanted);
//  - in headless Chromium: the time from opening the file (file://) to the
//    intro page shown, and a slider step on Gaia BH3's best fit (one 60 Hz
//    frame, 16.7 ms, wanted).
//
//   cmake --build --preset release --target bench_redraw
//   cmake --build --preset web
//   tests/web/npm-ci.sh            (puppeteer-core, once)
//   node bench/web/bench.mjs [runs]
//
// Paths can be given by RV_BENCH_NATIVE, RV_BENCH_WASM and RV_WEB_PAGE.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.RV_BENCH_NATIVE || path.join(root, 'build/release/bench/web/bench_redraw');
const wasm = process.env.RV_BENCH_WASM || path.join(root, 'build/web/bench/web/bench_redraw.js');
const pagePath = process.env.RV_WEB_PAGE || path.join(root, 'build/web/schwarze-loecher.html');
const runs = Number(process.argv[2] || 3);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// label -> milliseconds per redraw, from one run of bench_redraw.
function redraws(command, args) {
    const output = execFileSync(command, args, { encoding: 'utf8' });
    return Object.fromEntries(
        output
            .trim()
            .split('\n')
            .map((line) => line.split('\t'))
            .map(([label, ms]) => [label, Number(ms)]),
    );
}

function redrawRatios() {
    // In turn, so that a drift of the shared machine's speed hits both.
    const times = { native: {}, wasm: {} };
    for (let run = 0; run < runs; ++run) {
        for (const [kind, command, args] of [
            ['native', native, []],
            ['wasm', process.execPath, [wasm]],
        ]) {
            for (const [label, ms] of Object.entries(redraws(command, args))) {
                (times[kind][label] ||= []).push(ms);
            }
        }
    }
    console.log(`Redraw with the fit measure, median of ${runs} runs in turn [ms per redraw]:`);
    console.log('case                          native    wasm   ratio (wanted <= 1.5)');
    for (const label of Object.keys(times.native)) {
        const n = median(times.native[label]);
        const w = median(times.wasm[label]);
        console.log(
            `${label.padEnd(28)} ${n.toFixed(3).padStart(7)} ${w.toFixed(3).padStart(7)} ${(w / n).toFixed(2).padStart(7)}`,
        );
    }
}

function fileSize() {
    const bytes = fs.statSync(pagePath).size;
    console.log(`\n${path.relative(root, pagePath)}: ${(bytes / 1e6).toFixed(2)} MB (${bytes} bytes; wanted < 5 MB)`);
}

async function pageTimes() {
    const require = createRequire(path.join(root, 'tests/web/package.json'));
    const puppeteer = require('puppeteer-core');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-bench-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.RV_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
            '--disable-background-networking', '--disable-component-update'],
    });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1366, height: 768 });
        // The first frame in which the intro page is shown, in ms after the
        // navigation began.
        await page.evaluateOnNewDocument(() => {
            const look = () => {
                const intro = document.getElementById('Panel4');
                if (intro && intro.getBoundingClientRect().width > 0 && window.schwarzeLoecher) {
                    window.introShownAt = performance.now();
                } else {
                    requestAnimationFrame(look);
                }
            };
            requestAnimationFrame(look);
        });
        const loads = [];
        for (let i = 0; i < 5; ++i) {
            await page.goto(`${pathToFileURL(pagePath).href}?lang=de`, { waitUntil: 'load' });
            await page.waitForFunction(() => window.introShownAt !== undefined);
            loads.push(await page.evaluate(() => window.introShownAt));
        }
        console.log(`\nIntro shown from file://: median ${median(loads).toFixed(0)} ms of 5 loads ` +
            `(${loads.map((t) => t.toFixed(0)).join(', ')}; wanted < 1000 ms)`);

        // Gaia BH3's best fit, then one step of the period slider at a time,
        // as the right and left arrow keys make them: the redraw inside the
        // event, and until the next frame has started after it.
        await page.click('#Button6');
        await page.click('#RadioButton4');
        await page.click('#Button3');
        const steps = await page.evaluate(async () => {
            const slider = window.schwarzeLoecher.ui.sliders.ScrollBar1;
            const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
            const handler = [];
            const toFrame = [];
            for (let i = 0; i < 21; ++i) {
                await frame();
                const start = performance.now();
                slider.element.dispatchEvent(
                    new KeyboardEvent('keydown', { key: i % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true }),
                );
                handler.push(performance.now() - start);
                await frame();
                toFrame.push(performance.now() - start);
            }
            return { handler, toFrame };
        });
        console.log(`Gaia BH3 slider step: redraw in the key event median ${median(steps.handler).toFixed(2)} ms, ` +
            `max ${Math.max(...steps.handler).toFixed(2)} ms; until the next frame median ` +
            `${median(steps.toFrame).toFixed(2)} ms (wanted within one 60 Hz frame, 16.7 ms)`);
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

redrawRatios();
fileSize();
await pageTimes();
