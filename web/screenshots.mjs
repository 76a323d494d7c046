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
import { createRequire } from 'node:module';
import os from 'node:os';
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

// puppeteer-core from the browser tests' own packages.
async function loadPuppeteer() {
    const require = createRequire(path.join(root, 'tests/web/package.json'));
    let entry;
    try {
        entry = require.resolve('puppeteer-core');
    } catch {
        throw new Error('screenshots.mjs: puppeteer-core is missing; run tests/web/npm-ci.sh');
    }
    const module = await import(pathToFileURL(entry).href);
    return module.default && module.default.launch ? module.default : module;
}

// What each picture shows: the window after the clicks, at its screen size.
const Shots = [
    { width: 1366, height: 768, clicks: ['Button6', 'Button3'] },
    { width: 1024, height: 768, clicks: ['Button6', 'Button3', 'LeastSquaresButton'] },
];

async function shoot(browser, o, shot) {
    const page = await browser.newPage();
    const problems = [];
    page.on('request', (request) => {
        if (!/^(file|data|blob):/.test(request.url())) {
            problems.push(`request for ${request.url()}`);
        }
    });
    page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
    page.on('pageerror', (e) => problems.push(e.message));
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
    const puppeteer = await loadPuppeteer();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-screenshots-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.RV_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--disable-dev-shm-usage',
            '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--hide-scrollbars'],
    });
    try {
        fs.mkdirSync(o.out, { recursive: true });
        for (const shot of Shots) {
            await shoot(browser, o, shot);
        }
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

main().catch((e) => {
    console.error(e.message);
    process.exit(1);
});
