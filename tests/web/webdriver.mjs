// SPDX-License-Identifier: GPL-3.0-or-later
// WebKitGTK for the browser tests: Debian's WebKitWebDriver (a W3C WebDriver
// server) on a virtual X screen of its own, driven with plain WebDriver HTTP
// calls. A page here offers the few puppeteer Page calls the tests use, so
// that every test runs unchanged in this engine too.
//
// WebDriver has no request log, no console events and no script that runs
// before the page's own. So the page is opened from a copy of the file with
// one script put in front of the page's scripts (the page's policy allows
// inline scripts): the guard, which collects requests from inside the page
// (resource timing, the policy's reports, fetch and XMLHttpRequest), console
// errors and uncaught exceptions, and a test's `beforeLoad`.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const driverPath = process.env.RV_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';

// A free port for this run's driver, so that runs side by side do not meet.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Xvfb picks a free display itself and writes its number to fd 3.
function startXvfb() {
    return new Promise((resolve, reject) => {
        const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
        let text = '';
        xvfb.once('error', reject);
        xvfb.stdio[3].on('data', (chunk) => {
            text += chunk;
            if (text.includes('\n')) {
                resolve({ process: xvfb, display: `:${text.trim()}` });
            }
        });
        xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it had a display`)));
    });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// W3C key codes for the keys the tests press.
const Keys = {
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
    Tab: '\uE004', Escape: '\uE00C', Enter: '\uE007', Space: ' ', F1: '\uE031', Shift: '\uE008',
};

function keyCode(key) {
    const value = Keys[key] ?? (key.length === 1 ? key : undefined);
    if (value === undefined) {
        throw new Error(`no WebDriver code for the key ${key}`);
    }
    return value;
}

class Session {
    constructor(base) {
        this.base = base;
    }

    async call(method, route, body) {
        const response = await fetch(`${this.base}${route}`, {
            method,
            headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok || (answer.value && answer.value.error)) {
            const { error, message } = answer.value || {};
            throw new Error(`WebDriver ${method} ${route}: ${error}: ${message}`);
        }
        return answer.value;
    }
}

// The guard and `beforeLoad` as one classic script, which runs before the
// page's module script.
function pageScript(beforeLoad) {
    const guard = () => {
        const problems = [];
        window.rvProblems = problems;
        const allowed = ['file:', 'data:', 'blob:'];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                if (!allowed.some((scheme) => entry.name.startsWith(scheme))) {
                    problems.push(`request for ${entry.name}`);
                }
            }
        }).observe({ type: 'resource', buffered: true });
        // A request the policy blocks, or one that fails, leaves no resource
        // entry in WebKit: the policy's report and the page's own fetch and
        // XMLHttpRequest calls name those.
        addEventListener('securitypolicyviolation', (event) =>
            problems.push(`blocked by the page's policy: ${event.blockedURI} (${event.violatedDirective})`));
        const requested = (url) => {
            const address = new URL(String(url instanceof Request ? url.url : url), location.href).href;
            if (!allowed.some((scheme) => address.startsWith(scheme))) {
                problems.push(`request for ${address}`);
            }
        };
        const fetchFromPage = window.fetch;
        window.fetch = function (url, ...rest) {
            requested(url);
            return fetchFromPage.call(this, url, ...rest);
        };
        const open = XMLHttpRequest.prototype.open;
        XMLHttpRequest.prototype.open = function (method, url, ...rest) {
            requested(url);
            return open.call(this, method, url, ...rest);
        };
        // Resources that fail to load send `error` to their element, seen
        // here in the capture phase; the page's own exceptions reach window.
        addEventListener('error', (event) => {
            if (event.target !== window) {
                const t = event.target;
                problems.push(`request failed: ${String(t.src || t.href || t.tagName).slice(0, 100)}`);
            } else {
                problems.push(`uncaught: ${event.message}`);
            }
        }, true);
        addEventListener('unhandledrejection', (event) =>
            problems.push(`uncaught: ${event.reason && event.reason.message ? event.reason.message : event.reason}`));
        const error = console.error.bind(console);
        console.error = (...parts) => {
            problems.push(`console error: ${parts.join(' ')}`);
            error(...parts);
        };
    };
    return `<script>(${guard})();${beforeLoad ? `(${beforeLoad})();` : ''}</script>`;
}

class Page {
    constructor(browser, handle) {
        this.browser = browser;
        this.session = browser.session;
        this.handle = handle;
        this.beforeLoad = null;
        this.copies = [];
        this.keyboard = {
            press: (key) => this.press(key),
            down: (key) => this.key('keyDown', key),
            up: (key) => this.key('keyUp', key),
        };
        this.mouse = { click: (x, y) => this.clickAt(x, y) };
    }

    async evaluateOnNewDocument(fn) {
        this.beforeLoad = fn;
    }

    // The page's file copied with the guard in front of its scripts.
    async goto(url) {
        const file = new URL(url);
        const html = fs.readFileSync(file.pathname === '' ? url : decodeURIComponent(file.pathname), 'utf8');
        const at = html.indexOf('<script');
        if (at < 0) {
            throw new Error('the page has no script to put the guard before');
        }
        const copy = path.join(this.browser.folder, `page-${this.browser.pages++}.html`);
        fs.writeFileSync(copy, html.slice(0, at) + pageScript(this.beforeLoad) + html.slice(at));
        this.copies.push(copy);
        await this.session.call('POST', '/url', { url: pathToFileURL(copy).href + file.search });
    }

    async evaluate(fn, ...args) {
        return this.session.call('POST', '/execute/sync', {
            script: `return (${fn}).apply(null, arguments);`,
            args,
        });
    }

    async waitForFunction(fn, options = {}, ...args) {
        const deadline = Date.now() + (options.timeout ?? 30000);
        for (;;) {
            if (await this.evaluate(fn, ...args)) {
                return;
            }
            if (Date.now() > deadline) {
                throw new Error(`waitForFunction: still false after ${options.timeout ?? 30000} ms: ${fn}`);
            }
            await sleep(20);
        }
    }

    // The problems the guard in the page collected.
    async problems() {
        return (await this.evaluate(() => window.rvProblems)) || ['the guard did not run'];
    }

    // The viewport, not the window: the window's frame is added to the size
    // asked for. A resize reaches the page a little later: the inner size
    // is read once it has stayed the same for two frames.
    async setViewport({ width, height }) {
        const inner = async () => {
            let last = null;
            for (let i = 0; i < 50; ++i) {
                const now = await this.evaluate(() => new Promise((resolve) =>
                    requestAnimationFrame(() => requestAnimationFrame(() => resolve([innerWidth, innerHeight])))));
                if (last && now[0] === last[0] && now[1] === last[1]) {
                    return now;
                }
                last = now;
            }
            return last;
        };
        let now = await inner();
        let rect = await this.session.call('GET', '/window/rect');
        for (let attempt = 0; attempt < 5 && (now[0] !== width || now[1] !== height); ++attempt) {
            rect = await this.session.call('POST', '/window/rect', {
                width: rect.width + width - now[0],
                height: rect.height + height - now[1],
            });
            now = await inner();
        }
        if (now[0] !== width || now[1] !== height) {
            throw new Error(`the viewport is ${now.join('x')}, not ${width}x${height} (this WebKit's window is at least 447 wide)`);
        }
    }

    async $(selector) {
        let element;
        try {
            element = await this.session.call('POST', '/element', { using: 'css selector', value: selector });
        } catch {
            return null;
        }
        const id = Object.values(element)[0];
        return { click: () => this.session.call('POST', `/element/${id}/click`, {}) };
    }

    async focus(selector) {
        const found = await this.evaluate((selector) => {
            const element = document.querySelector(selector);
            if (element) {
                element.focus();
            }
            return Boolean(element);
        }, selector);
        if (!found) {
            throw new Error(`no element ${selector}`);
        }
    }

    async actions(source) {
        await this.session.call('POST', '/actions', { actions: [source] });
        await this.session.call('DELETE', '/actions');
    }

    async press(key) {
        const value = keyCode(key);
        await this.actions({
            type: 'key', id: 'keyboard',
            actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }],
        });
    }

    // One key held down or let go (a modifier: until its keyUp, the next
    // presses come with it).
    async key(type, key) {
        await this.session.call('POST', '/actions', {
            actions: [{ type: 'key', id: 'keyboard', actions: [{ type, value: keyCode(key) }] }],
        });
        if (type === 'keyUp') {
            await this.session.call('DELETE', '/actions');
        }
    }

    async clickAt(x, y) {
        await this.actions({
            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [
                { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
                { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 },
            ],
        });
    }

    // The last window stays, blank, for the next page: closing it would end
    // the session.
    async close() {
        this.browser.open = this.browser.open.filter((page) => page !== this);
        if (this.browser.open.length > 0) {
            await this.session.call('DELETE', '/window');
            await this.session.call('POST', '/window', { handle: this.browser.open.at(-1).handle });
        } else {
            await this.session.call('POST', '/url', { url: 'about:blank' });
            this.browser.first = this.handle;
        }
        for (const copy of this.copies) {
            fs.rmSync(copy, { force: true });
        }
    }
}

// One WebDriver session on its own display, port and home folder (the
// browser keeps nothing of the user's: its data lives under that folder).
export async function launchWebKit() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-webkit-'));
    const xvfb = await startXvfb();
    const port = await freePort();
    const env = {
        ...process.env,
        DISPLAY: xvfb.display,
        HOME: folder,
        XDG_CONFIG_HOME: path.join(folder, 'config'),
        XDG_DATA_HOME: path.join(folder, 'data'),
        XDG_CACHE_HOME: path.join(folder, 'cache'),
        XDG_DOWNLOAD_DIR: path.join(folder, 'downloads'),
    };
    const driver = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
    const base = `http://127.0.0.1:${port}`;
    let created;
    for (let attempt = 0; ; ++attempt) {
        try {
            const response = await fetch(`${base}/session`, {
                method: 'POST',
                headers: { 'content-type': 'application/json' },
                body: JSON.stringify({ capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { args: ['--automation'] } } } }),
            });
            created = (await response.json()).value;
            break;
        } catch (error) {
            if (attempt > 100) {
                throw error;
            }
            await sleep(50);
        }
    }
    if (!created.sessionId) {
        throw new Error(`WebKitWebDriver: no session: ${JSON.stringify(created)}`);
    }
    const session = new Session(`${base}/session/${created.sessionId}`);
    const browser = {
        engine: 'webkit',
        session,
        folder,
        pages: 0,
        open: [],
        first: await session.call('GET', '/window'),
        // The session's first window serves the first page; every further
        // page gets a window of its own.
        async newPage() {
            let handle;
            if (this.first) {
                handle = this.first;
                this.first = null;
            } else {
                handle = (await session.call('POST', '/window/new', { type: 'window' })).handle;
                await session.call('POST', '/window', { handle });
            }
            const page = new Page(this, handle);
            this.open.push(page);
            return page;
        },
    };
    return {
        browser,
        async close() {
            try {
                await fetch(`${base}/session/${created.sessionId}`, { method: 'DELETE' });
            } finally {
                driver.kill();
                xvfb.process.kill();
                fs.rmSync(folder, { recursive: true, force: true });
            }
        },
    };
}
