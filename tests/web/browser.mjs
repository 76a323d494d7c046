// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium, headless with a fresh profile, and the guard on a page:
// what the browser tests, the web benchmark and the screenshot script share.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

const chromiumPath = process.env.RV_CHROMIUM || '/usr/bin/chromium';

// `extraArgs`: more Chromium switches (the screenshots hide scroll bars).
export async function launchBrowser({ extraArgs = [] } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-profile-'));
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
