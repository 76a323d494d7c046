// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Masse und Neigung" in the browser (RV_BROWSER): opened from the
// fit panel over it, the red point dragged along the line and moved with the
// arrow keys moves "M_BH" and "Inklination" together and keeps the curve's
// amplitude (Edit6), the mass slider's end stops it with a note, and Escape
// closes the page.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    bestFit,
    click,
    isShown,
    oneBrowserPerFile,
    positionsOf,
    press,
    settle,
    textOf,
    toTheProgram,
} from './support.mjs';

const { onPage } = oneBrowserPerFile();

// The view as the page shows it now.
const massView = (page) => page.evaluate(() => window.schwarzeLoecher.massView);

// The canvas column of an inclination on the view's axis.
const column = (view, degrees) => view.plot.left + ((degrees - 5) / 85) * view.plot.width;

// A drag on the canvas from (x0, y0) to column x1, in canvas pixels, as
// pointer events (every engine's driver can send these).
async function drag(page, from, toX) {
    await page.evaluate((from, toX) => {
        const canvas = document.getElementById('MassViewCanvas');
        const r = canvas.getBoundingClientRect();
        const scale = r.width / canvas.width;
        const at = (x, y) => ({ clientX: r.left + x * scale, clientY: r.top + y * scale });
        const send = (type, x, y, buttons) => canvas.dispatchEvent(new PointerEvent(type, {
            bubbles: true, pointerId: 1, pointerType: 'mouse', button: 0, buttons, ...at(x, y),
        }));
        send('pointerdown', from.x, from.y, 1);
        send('pointermove', (from.x + toX) / 2, from.y, 1);
        send('pointermove', toX, from.y + 20, 1);
        send('pointerup', toX, from.y, 0);
    }, from, toX);
    await settle(page);
}

const amplitude = async (page) => Number((await textOf(page, 'Edit6')).replace(',', '.'));

describe('Masse und Neigung', () => {
    test('moves both sliders along the line and keeps the curve', () => onPage({}, async (page) => {
        await toTheProgram(page);
        await bestFit(page, 'Gaia BH1');
        const k = await amplitude(page);
        await click(page, 'MassViewButton');
        assert.ok(await isShown(page, 'MassPage'));
        assert.ok(!(await isShown(page, 'FitPanel')), 'nothing beneath it takes the keyboard');
        let view = await massView(page);
        assert.ok(view.shown, 'the best fit meets the points');
        assert.ok(view.line.length > 10);
        assert.match(await textOf(page, 'MassViewText'), /f\(M\) = 3,9\d M☉/);
        const before = await positionsOf(page);

        // Beside the point: nothing is grabbed.
        await drag(page, { x: view.sliderPoint.x + 40, y: view.sliderPoint.y }, column(view, 40));
        assert.deepEqual(await positionsOf(page), before);
        // On it: to 40 degrees, which for Gaia BH1 (seen beyond 90) is 140.
        await drag(page, view.sliderPoint, column(view, 40));
        // (WebKit gives pointer events whole CSS pixels: half a degree.)
        let now = await positionsOf(page);
        assert.ok(Math.abs(now.ScrollBar6 - 1400) <= 5, `ScrollBar6 ${now.ScrollBar6}`);
        assert.ok(now.ScrollBar4 > before.ScrollBar4, 'a heavier companion at a smaller sine');
        assert.equal(now.ScrollBar1, before.ScrollBar1);
        assert.ok(Math.abs((await amplitude(page)) / k - 1) < 0.003, `K ${await amplitude(page)} vs ${k}`);
        view = await massView(page);
        assert.ok(Math.abs(view.sliderPoint.inclination - (180 - now.ScrollBar6 / 10)) < 1e-9);

        // The keys on the view: a degree to the right.
        const dragged = now.ScrollBar6;
        await press(page, 'MassView', 'ArrowRight');
        now = await positionsOf(page);
        assert.equal(now.ScrollBar6, dragged - 10);
        assert.ok(Math.abs((await amplitude(page)) / k - 1) < 0.003);

        // Far left the mass slider ends, and the page says so.
        assert.equal(await textOf(page, 'MassViewNote'), '');
        view = await massView(page);
        await drag(page, view.sliderPoint, column(view, 10));
        now = await positionsOf(page);
        assert.equal(now.ScrollBar4, 4000);
        assert.ok(Math.abs(180 - now.ScrollBar6 / 10 - 28) < 1, `stopped at ${now.ScrollBar6}`);
        assert.match(await textOf(page, 'MassViewNote'), /M_BH/);

        // "edge on": the curve leaves the points, and the view asks to bring it back.
        await click(page, 'Button8');
        view = await massView(page);
        assert.equal(view.shown, false);
        assert.equal(await textOf(page, 'MassViewText'), view.advice);

        await press(page, 'MassView', 'Escape');
        assert.ok(!(await isShown(page, 'MassPage')));
        assert.ok(await isShown(page, 'FitPanel'));
    }));
});
