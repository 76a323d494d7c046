// SPDX-License-Identifier: GPL-3.0-or-later
// The page for a screen reader and the keyboard, in the browser (RV_BROWSER):
// axe-core's checks on every state a class sees (axe is put into the page
// from here: the page itself carries none of it), the keyboard order
// against the window's description, Tab kept inside the dialog, and the
// fields named by their captions.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';

import {
    bestFit,
    click,
    focusedId,
    isShown,
    oneBrowserPerFile,
    shiftTab,
    toTheProgram,
} from './support.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const { onPage } = oneBrowserPerFile();

// axe's violations on the page as it is now: rule, impact and the elements.
async function axeViolations(page) {
    return page.evaluate(async (source) => {
        if (!window.axe) {
            const script = document.createElement('script');
            script.textContent = source;
            document.head.appendChild(script);
        }
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({
            id: v.id,
            impact: v.impact,
            nodes: v.nodes.map((n) => n.target.join(' ')),
        }));
    }, axeSource);
}

describe('axe-core finds nothing serious', () => {
    const rows = [
        { name: 'the intro page at start', shown: 'Panel4' },
        { name: 'the window with a fit', fit: true, shown: 'FitPanel' },
        { name: 'the English window with a fit', query: 'lang=en', fit: true, shown: 'FitPanel' },
        { name: 'the data page', steps: ['Button9'], shown: 'Panel6' },
        { name: 'the how-to page', steps: ['HowToButton'], shown: 'HowToPage' },
        { name: 'the About page', steps: ['HowToButton', 'HowToAboutButton'], shown: 'AboutPage' },
        { name: 'the least-squares dialog', fit: true, steps: ['LeastSquaresButton'], shown: 'LeastSquaresDialog' },
        { name: 'the page "Masse und Neigung"', fit: true, steps: ['MassViewButton'], shown: 'MassPage' },
    ];
    for (const row of rows) {
        test(row.name, async (t) => {
            await onPage({ query: row.query ?? 'lang=de' }, async (page) => {
                if (row.steps || row.fit) {
                    await toTheProgram(page);
                }
                if (row.fit) {
                    await bestFit(page, 'Gaia BH1');
                }
                for (const id of row.steps ?? []) {
                    await click(page, id);
                }
                assert.ok(await isShown(page, row.shown), `${row.shown} is up`);
                const violations = await axeViolations(page);
                // Every finding, for the record; only the serious ones fail.
                for (const v of violations) {
                    t.diagnostic(`${v.id} (${v.impact}): ${v.nodes.join(', ')}`);
                }
                assert.deepEqual(violations.filter((v) => v.impact === 'serious' || v.impact === 'critical'), []);
            });
        });
    }
});

describe('the keyboard order', () => {
    // The described order, the window's first and then the dialog's, is the
    // document's order of every element that takes the keyboard; no
    // positive tabindex reorders it.
    test('is the document order and the described order', async () => {
        await onPage({}, async (page) => {
            const found = await page.evaluate(() => {
                const p = window.schwarzeLoecher;
                const byName = new Map(p.description.map((d) => [d.name, d]));
                const windowOf = (d) => (d.parent ? windowOf(byName.get(d.parent)) : d.name);
                const windows = ['Form1', 'LeastSquaresDialog'];
                const described = p.description.filter((d) => d.tabPosition > 0)
                    .sort((a, b) => windows.indexOf(windowOf(a)) - windows.indexOf(windowOf(b)) ||
                        a.tabPosition - b.tabPosition)
                    .map((d) => d.name);
                return {
                    described,
                    inDocument: [...document.querySelectorAll('#Stage *')].filter((e) => e.tabIndex >= 0)
                        .map((e) => e.id),
                    positive: [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0)
                        .map((e) => e.id),
                };
            });
            assert.equal(found.described.length > 40, true, 'the described order');
            assert.deepEqual(found.positive, []);
            assert.deepEqual(found.inDocument, found.described);
        });
    });

    // The browser's own Tab goes that way through the window: every shown
    // control that is not disabled, the radio buttons as one stop (a radio
    // group takes the keyboard at its checked button; the arrows move in it).
    test('Tab walks the window in the described order', async () => {
        await onPage({}, async (page) => {
            await toTheProgram(page);
            await bestFit(page, 'Gaia BH1');
            const expected = await page.evaluate(() => {
                const p = window.schwarzeLoecher;
                return p.description.filter((d) => d.tabPosition > 0)
                    .sort((a, b) => a.tabPosition - b.tabPosition)
                    .map((d) => document.getElementById(d.name))
                    .filter((e) => e && !e.disabled && e.getClientRects().length > 0 &&
                        !(e.type === 'radio' && !e.checked))
                    .map((e) => e.id);
            });
            assert.equal(expected.length > 25, true, `${expected.length} stops`);
            await page.focus(`#${expected[0]}`);
            const walked = [await focusedId(page)];
            for (let i = 1; i < expected.length; ++i) {
                await page.keyboard.press('Tab');
                walked.push(await focusedId(page));
            }
            assert.deepEqual(walked, expected);
            const back = [];
            for (let i = 1; i < expected.length; ++i) {
                await shiftTab(page);
                back.push(await focusedId(page));
            }
            assert.deepEqual(back, expected.slice(0, -1).reverse());
        });
    });

    // The least-squares dialog is a window of its own: Tab and Shift+Tab go
    // round its two buttons and never back into the window below it.
    test('Tab stays inside the least-squares dialog', async () => {
        await onPage({}, async (page) => {
            await toTheProgram(page);
            await bestFit(page, 'Gaia BH1');
            await click(page, 'LeastSquaresButton');
            assert.ok(await isShown(page, 'LeastSquaresDialog'));
            assert.equal(await focusedId(page), 'AdoptButton');
            const walked = [];
            for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
                if (key === 'Tab') {
                    await page.keyboard.press('Tab');
                } else {
                    await shiftTab(page);
                }
                walked.push(await focusedId(page));
            }
            assert.deepEqual(walked, ['CloseLeastSquaresButton', 'AdoptButton', 'CloseLeastSquaresButton',
                'AdoptButton', 'CloseLeastSquaresButton', 'AdoptButton']);
        });
    });
});

// Each field's accessible name is its caption with its unit, as they stand
// beside it: aria-labelledby, not a name of its own.
test('every field is named by its caption', async () => {
    await onPage({}, async (page) => {
        const names = await page.evaluate(() => {
            const found = {};
            for (const field of document.querySelectorAll('input.field')) {
                const ids = (field.getAttribute('aria-labelledby') || '').split(/\s+/).filter(Boolean);
                found[field.id] = {
                    name: ids.map((id) => document.getElementById(id)?.textContent.trim() ?? `(no #${id})`).join(' '),
                    ownLabel: field.getAttribute('aria-label'),
                };
            }
            return found;
        });
        const expected = {
            Edit1: 'T Tage',
            Edit2: 'e',
            Edit3: 'omega',
            Edit4: 'M_BH M Sonne',
            Edit5: 'Inklination',
            Edit6: 'Amplitude km/s',
            Edit7: 'gr. Halbachse AU',
            Edit8: 'Masse des sichtbaren Sterns M Sonne',
            RmsEdit: 'RMS km/s',
            ChiSquareEdit: 'χ² (reduziert)',
            MassFunctionEdit: 'f(M) M Sonne',
            MinimumMassEdit: 'Mindestmasse M Sonne',
        };
        assert.deepEqual(Object.fromEntries(Object.entries(names).map(([id, n]) => [id, n.name])), expected);
        for (const [id, n] of Object.entries(names)) {
            assert.equal(n.ownLabel, null, `${id} has no aria-label over its caption`);
        }
    });
});
