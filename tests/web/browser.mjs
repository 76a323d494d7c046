// SPDX-License-Identifier: GPL-3.0-or-later
// The browser, headless with a fresh profile, and the guard on a page: what
// the browser tests, the web benchmark and the screenshot script share.
// RV_BROWSER chooses the engine: chromium (Debian's, the default), firefox
// (Debian's Firefox ESR over WebDriver BiDi) or webkit (WebKitGTK through
// its WebDriver server, webdriver.mjs). Each has its own profile folder and
// port, so that the engines' tests can run side by side.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { launchWebKit } from './webdriver.mjs';

export const engine = process.env.RV_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) {
    throw new Error(`RV_BROWSER=${engine}: chromium, firefox or webkit`);
}

const chromiumPath = process.env.RV_CHROMIUM || '/usr/bin/chromium';
const firefoxPath = process.env.RV_FIREFOX || '/usr/bin/firefox-esr';

// The folder Firefox saves downloads into, by browser (Chromium is told per
// test, WebKit's are caught in the page).
const downloadFolders = new WeakMap();
export function downloadFolderOf(browser) {
    return downloadFolders.get(browser);
}

// `extraArgs`: more Chromium switches (the screenshots hide scroll bars).
export async function launchBrowser({ extraArgs = [] } = {}) {
    if (engine === 'webkit') {
        return launchWebKit();
    }
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-profile-'));
    if (engine === 'firefox') {
        const downloads = path.join(profile, 'downloads');
        fs.mkdirSync(downloads);
        const browser = await puppeteer.launch({
            browser: 'firefox',
            // Firefox keeps its cache under XDG_CACHE_HOME, not in the profile.
            env: {
                ...process.env,
                HOME: profile,
                XDG_CACHE_HOME: path.join(profile, 'cache'),
                XDG_CONFIG_HOME: path.join(profile, 'config'),
                XDG_DATA_HOME: path.join(profile, 'data'),
            },
            protocol: 'webDriverBiDi',
            executablePath: firefoxPath,
            headless: true,
            userDataDir: profile,
            extraPrefsFirefox: {
                // Downloads without a dialog, into the test's own folder.
                'browser.download.folderList': 2,
                'browser.download.dir': downloads,
                'browser.download.useDownloadDir': true,
                'browser.download.always_ask_before_handling_new_types': false,
                'browser.download.start_downloads_in_tmp_dir': false,
                'browser.helperApps.neverAsk.saveToDisk': 'image/png,text/csv',
            },
        });
        downloadFolders.set(browser, downloads);
        return {
            browser,
            async close() {
                await browser.close();
                fs.rmSync(profile, { recursive: true, force: true });
            },
        };
    }
    const browser = await puppeteer.launch({
        executablePath: chromiumPath,
        headless: true,
        userDataDir: profile,
        args: [
            '--no-sandbox', // root in a container has no sandbox
            '--headless=new',
            '--disable-gpu',
            '--disable-dev-shm-usage',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            ...extraArgs,
        ],
    });
    return {
        browser,
        async close() {
            await browser.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

const AllowedSchemes = ['file:', 'data:', 'blob:'];

// Collects every request other than file:, data: and blob:, every failed
// request, every console error and every uncaught exception of `page`.
export function watchForProblems(page) {
    const problems = [];
    page.on('request', (request) => {
        const url = request.url();
        if (!AllowedSchemes.some((scheme) => url.startsWith(scheme))) {
            problems.push(`request for ${url}`);
        }
    });
    page.on('requestfailed', (request) => {
        problems.push(`request failed: ${request.url().slice(0, 100)} ${request.failure()?.errorText}`);
    });
    page.on('console', (message) => {
        if (message.type() === 'error') {
            problems.push(`console error: ${message.text()}`);
        }
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    return problems;
}
