// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's speed, printed only (no test is timed):
//  - the three redraw cases of bench_drawcurve as WebAssembly under node and
//    natively, run in turn, and the ratio of each (at most 1.5 wanted);
//  - the size of schwarze-loecher.html (under 5 MB wanted);
//  - in headless Chromium: the time from opening the file (file://) to the
//    intro page shown, and a slider step on Gaia BH3's best fit (one 60 Hz
//    frame, 16.7 ms, wanted): its redraw, and whether the frame after it
//    came on time; and the same for an omega step at every setting of the
//    sweep over Gaia BH3's period and eccentricity at offset -800 (the
//    grid of bench/cases.h), its worst setting (bench_redraw times the
//    sweep's redraws natively and as WebAssembly under node too).
//
// The redraws are timed after half a second of warming up, in both builds:
// WebAssembly starts on baseline code and is optimised once it runs hot.
//
//   cmake --build --preset release --target bench_redraw
//   cmake --build --preset web
//   tests/web/npm-ci.sh            (puppeteer-core, once)
//   node bench/web/bench.mjs [runs]
//
// Paths can be given by RV_BENCH_NATIVE, RV_BENCH_WASM and RV_WEB_PAGE.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.RV_BENCH_NATIVE || path.join(root, 'build/release/bench/web/bench_redraw');
const wasm = process.env.RV_BENCH_WASM || path.join(root, 'build/web/bench/web/bench_redraw.js');
const pagePath = process.env.RV_WEB_PAGE || path.join(root, 'build/web/schwarze-loecher.html');
const runs = Number(process.argv[2] || 3);
// The sweep's slider positions, as in bench/cases.h.
const SweepPeriods = [1, 3, 10, 100, 1000, 10000, 100000, 425310, 500000];
const SweepEccentricities = [0, 500, 900, 990, 999];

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
    const { launchBrowser } = await import(pathToFileURL(path.join(root, 'tests/web/browser.mjs')).href);
    const url = `${pathToFileURL(pagePath).href}?lang=de`;

    // Each load in a browser of its own, as when a teacher opens the file:
    // the first frame that shows the intro page, and when every command runs
    // at once (the charts are decoded into the core a moment later; a command
    // given before waits for them), in ms after the navigation began.
    const shown = [];
    const ready = [];
    for (let i = 0; i < 5; ++i) {
        const { browser, close } = await launchBrowser();
        try {
            const page = await browser.newPage();
            await page.setViewport({ width: 1366, height: 768 });
            await page.evaluateOnNewDocument(() => {
                const look = () => {
                    const intro = document.getElementById('Panel4');
                    if (intro && intro.getBoundingClientRect().width > 0 &&
                        performance.getEntriesByName('intro-shown').length > 0) {
                        window.introShownAt = performance.now();
                    } else {
                        requestAnimationFrame(look);
                    }
                };
                requestAnimationFrame(look);
            });
            await page.goto(url, { waitUntil: 'load' });
            await page.waitForFunction(() => window.introShownAt !== undefined && window.schwarzeLoecher);
            shown.push(await page.evaluate(() => window.introShownAt));
            ready.push(await page.evaluate(() => performance.getEntriesByName('charts-loaded')[0].startTime));
        } finally {
            await close();
        }
    }
    const list = (values) => values.map((t) => t.toFixed(0)).join(', ');
    console.log(`\nIntro shown from file://, each load in a new browser: median ${median(shown).toFixed(0)} ms ` +
        `(${list(shown)}; wanted < 1000 ms); every command at once from median ${median(ready).toFixed(0)} ms ` +
        `(${list(ready)})`);

    const { browser, close } = await launchBrowser();
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1366, height: 768 });
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => window.schwarzeLoecher !== undefined);

        // Gaia BH3's best fit, then one step of the period slider at a time,
        // as the right and left arrow keys make them, each sent as a frame
        // begins: the redraw inside the key event, and whether the frame after
        // it came on time (one frame interval later, as when nothing is done)
        // or was late because the step's work and painting did not fit.
        await page.click('#Button6');
        await page.click('#RadioButton4');
        await page.click('#Button3');
        const steps = await page.evaluate(async () => {
            const slider = window.schwarzeLoecher.ui.sliders.ScrollBar1;
            const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
            const idle = [];
            let last = await frame();
            for (let i = 0; i < 20; ++i) {
                const now = await frame();
                idle.push(now - last);
                last = now;
            }
            const handler = [];
            const toFrame = [];
            for (let i = 0; i < 41; ++i) {
                const begun = await frame();
                const start = performance.now();
                slider.element.dispatchEvent(
                    new KeyboardEvent('keydown', { key: i % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true }),
                );
                handler.push(performance.now() - start);
                toFrame.push((await frame()) - begun);
            }
            return { idle, handler, toFrame };
        });
        const interval = median(steps.idle);
        const onTime = steps.toFrame.filter((t) => t < 1.5 * interval).length;
        console.log(`Gaia BH3 slider step: redraw in the key event median ${median(steps.handler).toFixed(2)} ms, ` +
            `max ${Math.max(...steps.handler).toFixed(2)} ms; the next frame on time after ${onTime} of ` +
            `${steps.toFrame.length} steps (frame interval ${interval.toFixed(2)} ms, after a step median ` +
            `${median(steps.toFrame).toFixed(2)} ms, max ${Math.max(...steps.toFrame).toFixed(2)} ms; ` +
            'wanted: every step within one 60 Hz frame, 16.7 ms)');

        // The sweep: the sliders set (not timed), then omega steps, each sent
        // as a frame begins; the median step of each setting, the worst shown.
        const sweep = await page.evaluate(async (periods, eccentricities) => {
            const sliders = window.schwarzeLoecher.ui.sliders;
            const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
            const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
            const settings = [];
            for (const period of periods) {
                for (const eccentricity of eccentricities) {
                    sliders.ScrollBar1.userSet(period);
                    sliders.ScrollBar2.userSet(eccentricity);
                    sliders.ScrollBar5.userSet(-800);
                    await frame();
                    const handler = [];
                    const toFrame = [];
                    for (let i = 0; i < 5; ++i) {
                        const begun = await frame();
                        const start = performance.now();
                        sliders.ScrollBar3.element.dispatchEvent(
                            new KeyboardEvent('keydown', { key: i % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true }),
                        );
                        handler.push(performance.now() - start);
                        toFrame.push((await frame()) - begun);
                    }
                    settings.push({ period, eccentricity, handler: median(handler), toFrame: median(toFrame) });
                }
            }
            return settings;
        }, SweepPeriods, SweepEccentricities);
        const worst = sweep.reduce((a, b) => (b.handler > a.handler ? b : a));
        const late = sweep.filter((s) => s.toFrame >= 1.5 * interval).length;
        console.log(`Gaia BH3 sweep at offset -800, ${sweep.length} settings: worst omega step ` +
            `${worst.handler.toFixed(2)} ms (period slider ${worst.period}, eccentricity slider ` +
            `${worst.eccentricity}); the next frame late after the median step of ${late} settings ` +
            '(wanted: every step within one 60 Hz frame, 16.7 ms)');
    } finally {
        await close();
    }
}

redrawRatios();
fileSize();
await pageTimes();
