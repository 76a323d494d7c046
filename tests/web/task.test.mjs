// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's task in the page's address (RV_BROWSER): "?aufgabe=" as
// rvcurve --aufgabe-link writes it. What the task hides stays out of the
// page through clicks, keys and "Ende"; a damaged link is one line.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { click, isShown, oneBrowserPerFile, press, rvcurvePath, settle, textOf, toTheProgram }
    from './support.mjs';

const shared = oneBrowserPerFile();

const Words = 'Finden Sie die Bahn von Stern X. Was ist sein Begleiter?';

// The link part for a task, made as a teacher makes it.
function taskLink(task) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-task-'));
    try {
        const file = path.join(folder, 'aufgabe.json');
        fs.writeFileSync(file, JSON.stringify(task));
        return execFileSync(rvcurvePath, ['--aufgabe-link', file], { encoding: 'utf8' }).trim();
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

const Hidden = taskLink({
    system: 'Gaia BH3',
    hide: ['bestfit', 'leastsquares', 'verdict', 'inclination', 'name'],
    text: Words,
});

// (WebKit's driver evaluates, but knows no $eval.)
async function isDisabled(page, id) {
    return page.evaluate((id) => document.getElementById(id).disabled, id);
}

// Nothing on the page names the system or gives its verdict: no text, no
// tool tip, no accessible name; the commands the task hides are off.
async function expectHidden(page, after) {
    const found = await page.evaluate(() => {
        const hits = [];
        for (const element of document.body.querySelectorAll('*:not(script)')) {
            // (A picture's bytes are no text a glance reads.)
            for (const a of element.attributes) {
                if (a.name !== 'src' && a.value.includes('BH3')) {
                    hits.push(`${element.id} ${a.name}`);
                }
            }
            for (const n of element.childNodes) {
                if (n.nodeType === Node.TEXT_NODE && n.textContent.includes('BH3')) {
                    hits.push(`${element.id} text`);
                }
            }
        }
        return hits;
    });
    assert.deepEqual(found, [], after);
    for (const id of ['Button3', 'LeastSquaresButton', 'LoadDataButton', 'SystemList']) {
        assert.equal(await isDisabled(page, id), true, `${after}: ${id}`);
    }
    assert.equal(await isShown(page, 'TaskStrip'), true, after);
    assert.equal(await textOf(page, 'TaskStrip'), `Aufgabe: ${Words}`, after);
    assert.equal(await isShown(page, 'RadioButton1'), false, after);
    assert.equal(await isShown(page, 'RadioButton4'), true, after);
    const verdict = await textOf(page, 'VerdictLabel');
    assert.ok(verdict === '' || verdict === 'Das Urteil bleibt in dieser Aufgabe verborgen.',
        `${after}: ${verdict}`);
}

for (const [width, height] of [[1366, 768], [1024, 768]]) {
    test(`the task hides what it says at ${width} x ${height}`, async () => {
        await shared.onPage({ query: `lang=de&aufgabe=${Hidden.replace('?aufgabe=', '')}`, width,
            height }, async (page) => {
            await expectHidden(page, 'start');
            await toTheProgram(page);
            const steps = [
                ['Start', () => click(page, 'Button1')],
                ['optimaler Fit', () => page.evaluate(() => document.getElementById('Button3').click())],
                ['Ausgleichsrechnung', () => page.evaluate(() => document.getElementById('LeastSquaresButton').click())],
                ['edge on', () => click(page, 'Button8')],
                ['Daten', () => click(page, 'Button9')],
                ['Escape', () => press(page, 'Button11', 'Escape')],
                ['F1', () => press(page, 'Button1', 'F1')],
                ['Escape again', () => press(page, 'HowToCloseButton', 'Escape')],
                ['Ende', () => click(page, 'Button2')],
            ];
            for (const [name, step] of steps) {
                await step();
                await settle(page);
                await expectHidden(page, name);
                assert.equal(await isShown(page, 'LeastSquaresDialog'), false, name);
            }
        });
    });
}

test('the data page names no source while the name is hidden', async () => {
    await shared.onPage({ query: `lang=de&${Hidden.slice(1)}` }, async (page) => {
        await toTheProgram(page);
        await click(page, 'Button9');
        const words = await page.evaluate(() => document.querySelector('#Panel6 .concealed').innerText);
        assert.match(words, /^Stern X\n/);
        assert.match(words, /Woher diese Messwerte stammen, bleibt verborgen/);
    });
});

test('a damaged link is one line, and the page runs without a task', async () => {
    const damaged = Hidden.slice(1, -6);
    await shared.onPage({ query: `lang=de&${damaged}` }, async (page) => {
        assert.equal(await page.evaluate(() => document.querySelector('#FailureMessage p').textContent),
            'Der Aufgabenlink ist beschädigt oder unvollständig; bitte den ganzen Link erneut '
            + 'kopieren.');
        assert.equal(await isShown(page, 'TaskStrip'), false);
        assert.equal(await isShown(page, 'RadioButton1'), true);
        assert.equal(await isDisabled(page, 'Button3'), false);
    });
});

// With a goal the verdict appears once the curve reaches it, here through
// "optimaler Fit", which this task leaves on; without one it stays hidden.
for (const goal of [2, null]) {
    test(`the verdict ${goal ? 'appears at the goal' : 'stays hidden without a goal'}`, async () => {
        const task = { system: 'Gaia BH1', hide: ['verdict'], text: Words };
        if (goal) {
            task.goal_chi2 = goal;
        }
        await shared.onPage({ query: `lang=de&${taskLink(task).slice(1)}` }, async (page) => {
            await toTheProgram(page);
            await click(page, 'Button1');
            assert.equal(await textOf(page, 'VerdictLabel'),
                'Das Urteil bleibt in dieser Aufgabe verborgen.');
            await click(page, 'Button3');
            const verdict = await textOf(page, 'VerdictLabel');
            if (goal) {
                assert.match(verdict, /Schwarzes Loch/);
            } else {
                assert.equal(verdict, 'Das Urteil bleibt in dieser Aufgabe verborgen.');
            }
        });
    });
}
