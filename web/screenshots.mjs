// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's pictures in docs/: the page opened from disk in headless
// Chromium as a teacher opens it, after "zum Programm" and "optimaler Fit"
// on Gaia BH1, at 1366 x 768, and at 1024 x 768 with the least-squares
// dialog open over it.
//
// node web/screenshots.mjs [--page build/web/schwarze-loecher.html] [--out docs] [--lang de]
//
// It drives Debian's /usr/bin/chromium (RV_CHROMIUM to choose another) with
// the puppeteer-core the browser tests pin (tests/web, installed by
// tests/web/npm-ci.sh). A language other than German names its files
// web-WIDTHxHEIGHT-LANG.png.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function options(argv) {
    const o = {
        page: path.join(root, 'build/web/schwarze-loecher.html'),
        out: path.join(root, 'docs'),
        lang: 'de',
    };
    for (let i = 2; i < argv.length; i += 2) {
        const name = argv[i].replace(/^--/, '');
        if (!argv[i].startsWith('--') || !(name in o) || i + 1 >= argv.length) {
            throw new Error(`screenshots.mjs: unexpected argument ${argv[i]}`);
        }
        o[name] = name === 'lang' ? argv[i + 1] : path.resolve(argv[i + 1]);
    }
    if (!fs.existsSync(o.page)) {
        throw new Error(`screenshots.mjs: ${o.page} does not exist (cmake --build --preset web)`);
    }
    return o;
}

// Chromium as the browser tests start it (tests/web/browser.mjs, with the
// puppeteer-core that tests/web/npm-ci.sh installs).
async function loadBrowserModule() {
    if (!fs.existsSync(path.join(root, 'tests/web/node_modules/puppeteer-core'))) {
        throw new Error('screenshots.mjs: puppeteer-core is missing; run tests/web/npm-ci.sh');
    }
    return import(pathToFileURL(path.join(root, 'tests/web/browser.mjs')).href);
}

// What each picture shows: the window after the clicks, at its screen size.
const Shots = [
    { width: 1366, height: 768, clicks: ['Button6', 'Button3'] },
    { width: 1024, height: 768, clicks: ['Button6', 'Button3', 'LeastSquaresButton'] },
];

async function shoot(browser, watchForProblems, o, shot) {
    const page = await browser.newPage();
    const problems = watchForProblems(page);
    await page.setViewport({ width: shot.width, height: shot.height });
    await page.goto(`${pathToFileURL(o.page).href}?lang=${o.lang}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.schwarzeLoecher !== undefined);
    for (const id of shot.clicks) {
        await page.waitForSelector(`#${id}:not([disabled])`, { visible: true });
        await page.click(`#${id}`);
    }
    // Fonts loaded and the last change painted.
    await page.evaluate(async () => {
        await document.fonts.ready;
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    });
    const suffix = o.lang === 'de' ? '' : `-${o.lang}`;
    const file = path.join(o.out, `web-${shot.width}x${shot.height}${suffix}.png`);
    await page.screenshot({ path: file });
    await page.close();
    if (problems.length) {
        throw new Error(`screenshots.mjs: ${problems.join('; ')}`);
    }
    console.log(file);
}

async function main() {
    const o = options(process.argv);
    const { launchBrowser, watchForProblems } = await loadBrowserModule();
    const { browser, close } = await launchBrowser({ extraArgs: ['--hide-scrollbars'] });
    try {
        fs.mkdirSync(o.out, { recursive: true });
        for (const shot of Shots) {
            await shoot(browser, watchForProblems, o, shot);
        }
    } finally {
        await close();
    }
}

main().catch((e) => {
    console.error(e.message);
    process.exit(1);
});
