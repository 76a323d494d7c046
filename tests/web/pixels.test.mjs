// SPDX-License-Identifier: GPL-3.0-or-later
// The page draws what the desktop draws: for a table of slider positions the
// PaintBox1 canvas holds exactly the pixels of rvcurve --png and Edit1 ..
// Edit7 its printed fields. The rows: every slider at its ends, seeded random
// positions, and long high-eccentricity traces, where one last bit of a
// cosine moves a point first.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
    ResultFields,
    Sliders,
    Systems,
    assertSamePixels,
    canvasPixels,
    click,
    decodePng,
    fieldsOf,
    launchBrowser,
    openPage,
    positionsOf,
    rvcurve,
    setPositions,
    sliderOf,
    textsOf,
} from './support.mjs';

// A row sets its system, starts from its stored best fit and moves the
// sliders it names: a number, or 'min' / 'max' for the end of that slider in
// the page (rvcurve refuses a position outside the desktop's range).
const rows = [
    { name: 'Gaia BH1, every slider at its minimum', system: 'Gaia BH1', set: allAt('min') },
    { name: 'Gaia BH1, every slider at its maximum', system: 'Gaia BH1', set: allAt('max') },
    { name: 'Gaia NS1, longest period', system: 'Gaia NS1', set: { ScrollBar1: 'max' } },
    { name: 'Gaia BH2, eccentricity at its maximum', system: 'Gaia BH2', set: { ScrollBar2: 'max' } },
    { name: 'Gaia BH3, offset at both ends', system: 'Gaia BH3', set: { ScrollBar5: 'min', ScrollBar3: 'max' } },
    { name: 'Gaia BH3, edge on, lightest companion', system: 'Gaia BH3', set: { ScrollBar6: 900, ScrollBar4: 'min' } },
    // Long traces at high eccentricity: many periastron passages, each one
    // sweeping a large angle in one 0.1-day step.
    { name: 'Gaia BH1, e 0.95 over 7 days', system: 'Gaia BH1', set: { ScrollBar1: 700, ScrollBar2: 950 } },
    { name: 'Gaia BH1, e 0.99 over 30 days', system: 'Gaia BH1', set: { ScrollBar1: 3000, ScrollBar2: 990 } },
    { name: 'Gaia NS1, e 0.97 over 12.5 days', system: 'Gaia NS1', set: { ScrollBar1: 1250, ScrollBar2: 970 } },
    { name: 'Gaia BH2, e 0.92 over 216 days', system: 'Gaia BH2', set: { ScrollBar1: 21600, ScrollBar2: 920 } },
    { name: 'Gaia BH3, e 0.999 over 1 day', system: 'Gaia BH3', set: { ScrollBar1: 100, ScrollBar2: 999 } },
    ...randomRows(20251216, 8),
];

function allAt(end) {
    return Object.fromEntries(Sliders.map(({ id }) => [id, end]));
}

// Positions anywhere in each slider's range, the same every run.
function randomRows(seed, count) {
    let state = seed >>> 0;
    const next = () => {
        // mulberry32
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const made = [];
    for (let i = 0; i < count; ++i) {
        const system = Systems[Math.floor(next() * Systems.length)];
        const set = Object.fromEntries(Sliders.map(({ id }) => [id, { fraction: next() }]));
        made.push({ name: `random ${i + 1} of seed ${seed} (${system})`, system, set });
    }
    return made;
}

// The position a row asks for, in the page's range of that slider.
function resolve(wanted, range) {
    if (wanted === 'min') {
        return range.min;
    }
    if (wanted === 'max') {
        return range.max;
    }
    if (typeof wanted === 'object') {
        return range.min + Math.floor(wanted.fraction * (range.max - range.min + 1));
    }
    return wanted;
}

let browser;
let closeBrowser;
let opened;
before(async () => {
    ({ browser, close: closeBrowser } = await launchBrowser());
    // One page for the whole table, as a student moves from one setting to
    // the next; its guard is checked after every row.
    opened = await openPage(browser);
    await click(opened.page, 'Button6');
});
after(async () => {
    await closeBrowser();
});

for (const row of rows) {
    test(row.name, async () => {
        const { page } = opened;
        await click(page, `RadioButton${Systems.indexOf(row.system) + 1}`);
        await click(page, 'Button3');
        const wanted = {};
        for (const [id, value] of Object.entries(row.set)) {
            wanted[id] = resolve(value, await sliderOf(page, id));
        }
        await setPositions(page, wanted);
        const positions = await positionsOf(page);
        const native = rvcurve({ system: row.system, positions, files: { png: true } });
        assert.deepEqual(await textsOf(page, ResultFields), fieldsOf(native.printed), 'Edit1 .. Edit7');
        assertSamePixels(await canvasPixels(page), decodePng(native.files.png), 'PaintBox1');
        await opened.checkClean();
    });
}
