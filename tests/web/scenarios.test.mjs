// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a class uses it, in the browser (RV_BROWSER), opened from disk: the
// scenarios of the desktop window's tests (tests/ui). Every figure, text,
// picture and file is compared with what the native rvcurve computes for the
// same system, positions and language.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import {
    ChartHeight,
    ChartWidth,
    FitFigures,
    ResultFields,
    Sliders,
    Systems,
    assertSamePixels,
    bestFit,
    canvasPixels,
    catchDownloads,
    click,
    crop,
    decodePng,
    engine,
    fieldsOf,
    fitPanelOf,
    focusedId,
    isShown,
    oneBrowserPerFile,
    pagePath,
    pdfPages,
    positionsOf,
    press,
    rvcurve,
    rvcurveLeastSquares,
    rvcurveResultText,
    squeezed,
    settle,
    shiftTab,
    sliderOf,
    textOf,
    textsOf,
    toTheProgram,
} from './support.mjs';

// A fresh page for each case; its guard is checked when the case ends.
const shared = oneBrowserPerFile();
const onPage = shared.onPage;

// Fields, fit panel and chart canvas against rvcurve at the page's positions.
async function assertShowsWhatRvcurveDraws(page, system, language) {
    const positions = await positionsOf(page);
    const native = rvcurve({ system, positions, language, fit: true, files: { png: true } });
    assert.deepEqual(await textsOf(page, ResultFields), fieldsOf(native.printed), 'Edit1 .. Edit7');
    assert.deepEqual(
        await textsOf(
            page,
            FitFigures.map(({ id }) => id),
        ),
        fitPanelOf(native.printed),
        'fit panel',
    );
    assertSamePixels(await canvasPixels(page), decodePng(native.files.png), 'PaintBox1');
    return { positions, native };
}

describe('start', () => {
    test('the intro page shows first; "zum Programm" closes it', async () => {
        await onPage({}, async (page) => {
            assert.ok(await isShown(page, 'Panel4'));
            for (const id of ['Button6', 'Button7']) {
                assert.ok(await isShown(page, id), id);
            }
            await toTheProgram(page);
            assert.ok(await isShown(page, 'PaintBox1'));
        });
    });
});

describe('while the charts load', () => {
    // The window shows before the charts are decoded into the core. Clicks
    // in that moment (sent as soon as the window is built) must wait for
    // them and then run in order, drawing over the right chart.
    test('commands given before the charts are in wait for them', async () => {
        const clickAtOnce = () => {
            new MutationObserver((changes, observer) => {
                if (!document.getElementById('Button3') ||
                    performance.getEntriesByName('intro-shown').length === 0) {
                    return;
                }
                observer.disconnect();
                window.clickedBeforeCharts = window.schwarzeLoecher === undefined;
                for (const id of ['Button6', 'RadioButton4', 'Button3']) {
                    document.getElementById(id).click();
                }
            }).observe(document, { childList: true, subtree: true });
        };
        await onPage({ beforeLoad: clickAtOnce }, async (page) => {
            assert.equal(await page.evaluate(() => window.clickedBeforeCharts), true,
                'the clicks came before the charts were in');
            await settle(page);
            assert.equal(await isShown(page, 'Panel4'), false, 'the intro page stays open');
            await assertShowsWhatRvcurveDraws(page, 'Gaia BH3', 'de');
        });
    });
});

describe('"optimaler Fit" for each system', () => {
    const rows = [
        ...Systems.map((system) => ({ name: `${system} in German`, system, language: 'de' })),
        { name: 'Gaia BH2 in English', system: 'Gaia BH2', language: 'en' },
        { name: 'Gaia BH3 in English', system: 'Gaia BH3', language: 'en' },
    ];
    for (const row of rows) {
        test(row.name, async () => {
            const query = `lang=${row.language}`;
            await onPage({ query }, async (page) => {
                await toTheProgram(page);
                await bestFit(page, row.system);
                const { positions } = await assertShowsWhatRvcurveDraws(page, row.system, row.language);
                // The stored best fit itself: rvcurve --best-fit draws the same.
                const stored = rvcurve({ system: row.system, positions: 'best-fit', language: row.language });
                assert.deepEqual(rvcurve({ system: row.system, positions, language: row.language }).printed,
                    stored.printed, 'the sliders hold the stored best fit');
            });
        });
    }
});

describe('slider keys', () => {
    // From the best fit of Gaia BH3 (the longest trace), one key on one slider.
    const rows = [
        { name: 'right arrow on the period', slider: 'ScrollBar1', key: 'ArrowRight', step: (s) => s.value + 1 },
        { name: 'left arrow on the eccentricity', slider: 'ScrollBar2', key: 'ArrowLeft', step: (s) => s.value - 1 },
        { name: 'right arrow on the offset', slider: 'ScrollBar5', key: 'ArrowRight', step: (s) => s.value + 1 },
        { name: 'Home on the inclination', slider: 'ScrollBar6', key: 'Home', step: (s) => s.min },
        { name: 'End on the mass', slider: 'ScrollBar4', key: 'End', step: (s) => s.max },
        // A page key moves by the page step, 10.
        { name: 'Page Up on the period', slider: 'ScrollBar1', key: 'PageUp', step: (s) => s.value + 10 },
        { name: 'Page Down on the omega', slider: 'ScrollBar3', key: 'PageDown', step: (s) => s.value - 10 },
    ];
    for (const row of rows) {
        test(row.name, async () => {
            await onPage({}, async (page) => {
                await toTheProgram(page);
                await bestFit(page, 'Gaia BH3');
                const before = await sliderOf(page, row.slider);
                await press(page, row.slider, row.key);
                assert.equal((await sliderOf(page, row.slider)).value, row.step(before));
                await assertShowsWhatRvcurveDraws(page, 'Gaia BH3', 'de');
            });
        });
    }
});

// A press in the groove left of the handle moves the slider one page (10)
// toward it, as a scroll bar does; released at once, it does not repeat.
test('a click in the groove left of the handle moves one page', async () => {
    await onPage({}, async (page) => {
        await toTheProgram(page);
        await bestFit(page, 'Gaia BH3');
        const before = await sliderOf(page, 'ScrollBar3');
        const groove = await page.evaluate(() => {
            const slider = document.getElementById('ScrollBar3');
            const g = slider.querySelector('.groove').getBoundingClientRect();
            const h = slider.querySelector('.handle').getBoundingClientRect();
            return { x: (g.left + h.left) / 2, y: g.top + g.height / 2, roomLeft: h.left - g.left };
        });
        assert.ok(groove.roomLeft > 4, 'the handle leaves groove to its left');
        await page.mouse.click(groove.x, groove.y);
        await settle(page);
        assert.equal((await sliderOf(page, 'ScrollBar3')).value, before.value - 10);
        await assertShowsWhatRvcurveDraws(page, 'Gaia BH3', 'de');
    });
});

// A save command that cannot be used yet looks different from the same
// command once it can (its pixels differ, and its text is paler).
test('disabled commands look disabled', async (t) => {
    await onPage({}, async (page) => {
        await toTheProgram(page);
        const look = (id) => page.evaluate((id) => {
            const e = document.getElementById(id);
            const s = getComputedStyle(e);
            return { disabled: e.disabled, colour: s.color, face: s.backgroundColor };
        }, id);
        const shot = async (id) => (await (await page.$(`#${id}`)).screenshot()).toString('base64');
        const disabled = await look('SavePictureButton');
        const disabledPixels = engine === 'webkit' ? null : await shot('SavePictureButton');
        await click(page, 'Button1'); // "Start": a curve, the save commands can be used
        const enabled = await look('SavePictureButton');
        assert.equal(disabled.disabled, true);
        assert.equal(enabled.disabled, false);
        assert.notEqual(disabled.colour, enabled.colour, 'paler text');
        assert.notEqual(disabled.face, enabled.face, 'paler face');
        // This WebKit's WebDriver returns an element screenshot blank (one
        // colour, the same before and after): its pixels are compared in
        // Chromium and Firefox, its computed look above in all three.
        if (engine === 'webkit') {
            t.diagnostic('no pixel comparison: WebKitWebDriver element screenshots come back blank');
        } else {
            assert.notEqual(disabledPixels, await shot('SavePictureButton'), 'other pixels');
        }
    });
});

// F1 opens the how-to page from the window, as on the desktop.
test('F1 opens the how-to page', async () => {
    await onPage({}, async (page) => {
        await toTheProgram(page);
        assert.equal(await isShown(page, 'HowToPage'), false);
        await press(page, 'ScrollBar1', 'F1');
        assert.ok(await isShown(page, 'HowToPage'), 'F1 shows the how-to page');
    });
});

describe('keys while a page covers the window', () => {
    // No key reaches the sliders beneath a page (three Right presses once set
    // T to 199.93 behind the intro page); Tab goes round the page's own
    // buttons, forward and back; after the page closes the keys work on the
    // slider again.
    const rows = [
        { name: 'intro page at start', page: 'Panel4', stops: ['Button7', 'Button6'] },
        { name: 'data page', open: 'Button9', page: 'Panel6', stops: ['Button11'] },
        { name: 'how-to page', open: 'HowToButton', page: 'HowToPage', stops: ['HowToCloseButton', 'HowToAboutButton'] },
        { name: 'About page', first: 'HowToButton', open: 'HowToAboutButton', page: 'AboutPage', stops: ['AboutCloseButton'] },
    ];
    for (const row of rows) {
        test(row.name, async () => {
            await onPage({}, async (page) => {
                if (row.open) {
                    await toTheProgram(page);
                    for (const id of [row.first, row.open].filter(Boolean)) {
                        await click(page, id);
                    }
                }
                assert.ok(await isShown(page, row.page), `${row.page} is up`);
                const before = await sliderOf(page, 'ScrollBar1');
                for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'PageUp', 'End', 'Home']) {
                    await press(page, 'ScrollBar1', key);
                }
                assert.equal((await sliderOf(page, 'ScrollBar1')).value, before.value, 'the slider beneath stays');
                assert.equal(await textOf(page, 'Edit1'), '', 'nothing drawn behind the page');
                await page.focus('#ScrollBar1');
                for (let round = 0; round < 2; ++round) {
                    for (const id of row.stops) {
                        await page.keyboard.press('Tab');
                        assert.equal(await page.evaluate(() => document.activeElement.id), id);
                    }
                }
                for (const id of [...row.stops.slice(0, -1).reverse(), row.stops.at(-1)]) {
                    await shiftTab(page);
                    assert.equal(await focusedId(page), id, 'Shift+Tab');
                }
                await page.keyboard.press('Escape');
                await settle(page);
                assert.equal(await isShown(page, row.page), false, 'Escape closes the page');
                if (row.first) {
                    // The page it was opened from is still up.
                    await page.keyboard.press('Escape');
                    await settle(page);
                }
                await press(page, 'ScrollBar1', 'ArrowRight');
                assert.equal((await sliderOf(page, 'ScrollBar1')).value, before.value + 1, 'the keys work again');
            });
        });
    }
});

describe('pages', () => {
    // Each page opens with its command and closes with its "X" or Escape.
    const rows = [
        { name: 'data page, closed by its X', open: 'Button9', page: 'Panel6', close: 'Button11' },
        { name: 'data page, closed by Escape', open: 'Button9', page: 'Panel6', close: 'Escape' },
        { name: 'intro page again, closed by "zum Programm"', open: 'Button5', page: 'Panel4', close: 'Button6' },
        { name: 'intro page again, closed by its X', open: 'Button5', page: 'Panel4', close: 'Button7' },
        { name: 'how-to page, closed by its X', open: 'HowToButton', page: 'HowToPage', close: 'HowToCloseButton' },
        { name: 'how-to page, closed by Escape', open: 'HowToButton', page: 'HowToPage', close: 'Escape' },
        // "About ..." on the how-to page; closing it leaves the how-to page.
        { name: 'About page, closed by its X', first: 'HowToButton', open: 'HowToAboutButton', page: 'AboutPage', close: 'AboutCloseButton', under: 'HowToPage' },
        { name: 'About page, closed by Escape', first: 'HowToButton', open: 'HowToAboutButton', page: 'AboutPage', close: 'Escape', under: 'HowToPage' },
    ];
    for (const row of rows) {
        test(row.name, async () => {
            await onPage({}, async (page) => {
                await toTheProgram(page);
                await bestFit(page, 'Gaia BH1');
                const chart = await canvasPixels(page);
                if (row.first) {
                    await click(page, row.first);
                }
                await click(page, row.open);
                assert.ok(await isShown(page, row.page), `${row.page} opens`);
                if (row.close === 'Escape') {
                    await press(page, row.page, 'Escape');
                } else {
                    await click(page, row.close);
                }
                assert.equal(await isShown(page, row.page), false, `${row.page} closes`);
                if (row.under) {
                    assert.ok(await isShown(page, row.under), `${row.under} stays`);
                }
                // The chart is as it was: pages never redraw it.
                assertSamePixels(await canvasPixels(page), chart, 'PaintBox1 after the page');
            });
        });
    }
});

// The file carries its licence and every embedded part's notice in the
// comment that opens it, wherever it is copied.
test('the file opens with its licence and notices', () => {
    const head = readFileSync(pagePath, 'utf8').slice(0, 20000);
    const comment = /^<!DOCTYPE html>\n<!--([\s\S]*?)-->/.exec(head);
    assert.ok(comment, 'a comment right after the doctype');
    for (const notice of ['GPL-3.0-or-later', 'Copyright \u00A9 2005-2020 Rich Felker',
        'Sun Microsystems', 'SIL OPEN FONT LICENSE Version 1.1', 'Red Hat, Inc.',
        'Mozilla Public License 2.0', 'Emscripten', 'Apache-2.0 WITH LLVM-exception']) {
        assert.ok(comment[1].includes(notice), notice);
    }
});

describe('least squares', () => {
    // The dialog's figures are rvcurve --least-squares rounded as shown;
    // "Übernehmen" moves the sliders to the positions nearest the fitted
    // orbit and redraws: each field within one slider step (0.01 day, 0.001,
    // 0.01 degree) of the fitted value, as the field rounds it.
    const rows = [
        { name: 'Gaia BH1 in German', system: 'Gaia BH1', language: 'de' },
        { name: 'Gaia NS1 in English', system: 'Gaia NS1', language: 'en' },
    ];
    // Dialog rows and rvcurve's names, in the table's order. T_p and gamma
    // are left out: the dialog gives them on the chart's scales, rvcurve on
    // the data's.
    const figures = [
        { row: 1, name: 'P_d', field: 'Edit1', step: 0.01 },
        { row: 2, name: 'e', field: 'Edit2', step: 0.001 },
        { row: 3, name: 'omega_deg', field: 'Edit3', step: 0.01 },
        { row: 4, name: 'K_kms' },
        { row: 8, name: 'fM_msun' },
        { row: 9, name: 'Mmin_msun' },
    ];
    const numbers = (text, decimal) =>
        (text.match(/-?\d+(?:[.,]\d+)?/g) || []).map((n) => ({
            value: Number(n.replace(decimal, '.')),
            decimals: n.includes(decimal) ? n.length - n.indexOf(decimal) - 1 : 0,
        }));
    for (const row of rows) {
        test(row.name, async () => {
            const decimal = row.language === 'en' ? '.' : ',';
            await onPage({ query: `lang=${row.language}` }, async (page) => {
                await toTheProgram(page);
                await bestFit(page, row.system);
                const byEye = await positionsOf(page);
                const native = rvcurveLeastSquares({ system: row.system, positions: byEye });
                await click(page, 'LeastSquaresButton');
                assert.ok(await isShown(page, 'LeastSquaresDialog'));
                for (const { row: r, name } of figures) {
                    const shown = numbers(await textOf(page, `LeastSquaresRow${r}Value`), decimal);
                    assert.ok(shown.length >= 2, `row ${r}: value and uncertainty`);
                    const [value, sigma] = native[name];
                    for (const [figure, expected] of [[shown[0], value], [shown[1], sigma]]) {
                        assert.equal(figure.value.toFixed(figure.decimals), expected.toFixed(figure.decimals),
                            `${name}: ${JSON.stringify(figure)} against ${expected}`);
                    }
                }
                assert.deepEqual(await positionsOf(page), byEye, 'the dialog moves no slider');

                await click(page, 'AdoptButton'); // "Übernehmen"
                const adopted = await positionsOf(page);
                assert.notDeepEqual(adopted, byEye);
                const { native: drawn } = await assertShowsWhatRvcurveDraws(page, row.system, row.language);
                for (const { name, field, step } of figures.filter((f) => f.field)) {
                    const shown = Number(drawn.printed[field].replace(decimal, '.').replace('°', ''));
                    assert.ok(Math.abs(shown - native[name][0]) <= step + 1e-9,
                        `${field} ${shown} is a position next to ${native[name][0]}`);
                }
            });
        });
    }
});

describe('downloads', () => {
    const rows = [
        { name: 'Gaia BH1 in German', system: 'Gaia BH1', language: 'de' },
        { name: 'Gaia BH2 in English', system: 'Gaia BH2', language: 'en' },
        { name: 'Gaia BH2 in English with least squares', system: 'Gaia BH2', language: 'en', leastSquares: true },
        { name: 'Gaia NS1 in German with least squares', system: 'Gaia NS1', language: 'de', leastSquares: true },
    ];
    for (const row of rows) {
        test(row.name, async (t) => {
            let downloads;
            try {
                await onPage({ query: `lang=${row.language}` }, async (page) => {
                    downloads = await catchDownloads(shared.browser, page);
                    await toTheProgram(page);
                    await bestFit(page, row.system);
                    const positions = await positionsOf(page);
                    const native = rvcurve({ system: row.system, positions, language: row.language, fit: true,
                        files: { csv: true } });
                    const said = rvcurveResultText({ system: row.system, positions, language: row.language,
                        leastSquares: row.leastSquares });
                    if (row.leastSquares) {
                        await click(page, 'LeastSquaresButton');
                        await page.keyboard.press('Escape');
                        await settle(page);
                    }

                    // "Bild speichern ...": the chart's pixels, a caption strip below
                    // that says what rvcurve says it says, in its order.
                    await page.evaluate(() => {
                        window.drawnTexts = [];
                        const fillText = CanvasRenderingContext2D.prototype.fillText;
                        CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
                            window.drawnTexts.push(text);
                            return fillText.call(this, text, ...rest);
                        };
                    });
                    await click(page, 'SavePictureButton');
                    const picture = await downloads.next();
                    assert.match(picture.name, /\.png$/);
                    const png = decodePng(picture.bytes);
                    assert.equal(png.width, ChartWidth);
                    assert.ok(png.height > ChartHeight, 'a caption strip below the chart');
                    if (!row.leastSquares) { // else the red curve is on the picture, over the canvas
                        assertSamePixels(crop(png, ChartWidth, ChartHeight), await canvasPixels(page), 'saved chart');
                    }
                    const drawn = await page.evaluate(() => window.drawnTexts);
                    assert.equal(squeezed(drawn.join('')), squeezed(said.strip.join('')),
                        'the strip says what rvcurve says');

                    // "Messwerte (CSV) ...": rvcurve's bytes.
                    await click(page, 'SaveTableButton');
                    const table = await downloads.next();
                    assert.match(table.name, /\.csv$/);
                    assert.equal(table.bytes.toString('latin1'), native.files.csv.toString('latin1'));

                    // "Ergebnisblatt ...": one A4 page that names the results.
                    const { sheet, text } = await openSheet(page);
                    for (const id of [...ResultFields, 'Urteil']) {
                        const expected = native.printed[id];
                        assert.ok(text.includes(expected), `the sheet shows ${id} "${expected}"`);
                    }
                    // Everything rvcurve says the sheet says, in its order.
                    const shown = squeezed(text);
                    let at = 0;
                    for (const words of said.sheet) {
                        const found = shown.indexOf(squeezed(words), at);
                        assert.ok(found >= 0, `the sheet says "${words}" in its place`);
                        at = found + squeezed(words).length;
                    }
                    // WebKit's WebDriver has no command that prints a page
                    // (its Print Page is an unknown command), so the printed
                    // sheet is checked in Chromium and Firefox only.
                    if (engine === 'webkit') {
                        t.diagnostic('the sheet is not printed: WebKitWebDriver cannot print');
                    } else {
                        const pdf = pdfPages(await sheet.pdf({ preferCSSPageSize: true, printBackground: true }));
                        assert.equal(pdf.count, 1, 'the sheet prints to one page');
                        // A4: 210 x 297 mm = 595.3 x 841.9 pt (Firefox rounds
                        // the page up to whole points: 596 x 842).
                        assert.ok(pdf.size && Math.abs(pdf.size[0] - 595.3) < 1 && Math.abs(pdf.size[1] - 841.9) < 1,
                            `an A4 page, not ${pdf.size}`);
                    }
                });
            } finally {
                downloads?.remove();
            }
        });
    }
});

// "Ergebnisblatt ...": the sheet, over the window in the page (the page opens
// no window of its own), with its text as shown.
async function openSheet(page) {
    await click(page, 'SaveSheetButton');
    assert.ok(await isShown(page, 'ResultSheet'), 'the sheet opens in the page');
    const text = await page.evaluate(() => document.getElementById('ResultSheet').innerText);
    return { sheet: page, text };
}

// The page's sheet after least squares on Gaia BH2 warns, in the page's
// language, that the points cover only part of the orbit (the words, not a
// percentage).
test('the English BH2 sheet with least squares carries the caution', async () => {
    await onPage({ query: 'lang=en' }, async (page) => {
        await toTheProgram(page);
        await bestFit(page, 'Gaia BH2');
        await click(page, 'LeastSquaresButton');
        await page.keyboard.press('Escape');
        await settle(page);
        const { text } = await openSheet(page);
        assert.ok(text.includes('Caution: the points cover only'), 'the caution is on the sheet');
        assert.ok(!text.includes('Vorsicht'), 'in English');
    });
});

describe('captions fit their controls', () => {
    // In this engine's rendering of the fonts the page carries: both faces
    // are loaded, and every one-line caption (button, label, radio button)
    // shown lies inside its control from left to right.
    const rows = [
        { name: 'intro page, German', language: 'de' },
        { name: 'intro page, English', language: 'en' },
        { name: 'window after "optimaler Fit", German', language: 'de', open: ['Button6', 'Button3'] },
        { name: 'window after "optimaler Fit", English', language: 'en', open: ['Button6', 'Button3'] },
        { name: 'least-squares dialog, German', language: 'de', open: ['Button6', 'Button3', 'LeastSquaresButton'] },
        { name: 'least-squares dialog, English', language: 'en', open: ['Button6', 'Button3', 'LeastSquaresButton'] },
    ];
    for (const row of rows) {
        test(row.name, async () => {
            await onPage({ query: `lang=${row.language}` }, async (page) => {
                for (const id of row.open || []) {
                    await click(page, id);
                }
                const faces = await page.evaluate(() => [...document.fonts]
                    .filter((f) => f.family.replace(/"/g, '') === 'Liberation Sans' && f.status === 'loaded')
                    .map((f) => f.weight).sort());
                assert.deepEqual(faces, ['bold', 'normal'], 'the carried faces are in use');
                const outside = await page.evaluate(() => {
                    const found = [];
                    for (const e of document.querySelectorAll('button.control, .label:not(.wrap), label.radio')) {
                        const box = e.getBoundingClientRect();
                        if (box.width <= 0 || e.offsetParent === null || !e.textContent.trim()) {
                            continue;
                        }
                        // Layout pixels: the stage is scaled to the viewport.
                        const scale = box.width / e.offsetWidth;
                        const range = document.createRange();
                        range.selectNodeContents(e);
                        const text = range.getBoundingClientRect();
                        const left = box.left + e.clientLeft * scale;
                        const right = left + e.clientWidth * scale;
                        const over = Math.max(left - text.left, text.right - right) / scale;
                        if (over > 0.01) {
                            found.push(`${e.id} "${e.textContent.trim()}": ${over.toFixed(2)} px too wide`);
                        }
                    }
                    return found;
                });
                assert.deepEqual(outside, []);
            });
        });
    }
});

describe('a 1024 x 768 screen', () => {
    // The main window's controls, each whole inside the viewport and not
    // covered by anything else.
    const controls = [
        'Button1', 'Button2', 'Button3', 'Button4', 'Button5', 'Button8', 'Button9',
        ...Sliders.map(({ id }) => id),
        ...ResultFields, 'Edit8',
        'RadioButton1', 'RadioButton2', 'RadioButton3', 'RadioButton4',
        'PaintBox1', 'FitPanel', ...FitFigures.map(({ id }) => id),
        'LeastSquaresButton', 'HowToButton', 'SavePictureButton', 'SaveSheetButton', 'SaveTableButton',
    ];
    test('every control lies whole on the screen', async () => {
        await onPage({ width: 1024, height: 768 }, async (page) => {
            for (const id of ['Button6', 'Button7']) {
                assert.equal(await visibleOnScreen(page, id), '', id);
            }
            await toTheProgram(page);
            await bestFit(page, 'Gaia BH1');
            const problems = [];
            for (const id of controls) {
                const problem = await visibleOnScreen(page, id);
                if (problem) {
                    problems.push(`${id}: ${problem}`);
                }
            }
            assert.deepEqual(problems, []);
        });
    });
});

// '' when the element lies whole inside the viewport and its middle is not
// covered; else what is wrong.
async function visibleOnScreen(page, id) {
    return page.evaluate((id) => {
        const element = document.getElementById(id);
        if (!element) {
            return 'missing';
        }
        const box = element.getBoundingClientRect();
        if (box.width <= 0 || box.height <= 0) {
            return 'not shown';
        }
        if (box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight) {
            return `outside: ${box.left},${box.top} .. ${box.right},${box.bottom}`;
        }
        const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        if (!hit || !(hit === element || element.contains(hit) || hit.contains(element))) {
            return `covered by ${hit ? hit.id || hit.tagName : 'nothing'}`;
        }
        return '';
    }, id);
}

// The page's canvas draws a chart from the core's description where the
// desktop renderer's picture has it: the axes and ticks exactly (their
// pixels), every marker on its place. Text is the browser's own type, so
// only its place is the description's.
test('a chart drawn on the canvas from its description matches the picture', async () => {
    await onPage({ query: 'lang=en' }, async (page) => {
        const problems = await page.evaluate(async () => {
            const p = window.schwarzeLoecher;
            const found = [];
            for (let s = 0; s < p.systems.length; s++) {
                if (p.systems[s].dataSystem) {
                    continue; // no picture: its chart is only ever drawn (datasystems.test.mjs)
                }
                const c = p.core.chartContent(s, p.language);
                const drawn = p.chartFromContent(s).getContext('2d').getImageData(0, 0, c.width, c.height);
                const blob = await (await fetch(p.pictures[p.systems[s].exportName])).blob();
                const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
                const canvas = document.createElement('canvas');
                canvas.width = c.width;
                canvas.height = c.height;
                const context = canvas.getContext('2d', { willReadFrequently: true });
                context.drawImage(bitmap, 0, 0);
                const picture = context.getImageData(0, 0, c.width, c.height);
                const at = (image, x, y) => Array.from(image.data.slice(4 * (y * c.width + x), 4 * (y * c.width + x) + 3));
                const black = (rgb) => rgb.every((v) => v === 0);
                const bluish = (rgb) => rgb[2] > rgb[0] + 30;
                const lines = [];
                for (let y = c.velocityTopRow; y <= c.velocityBottomRow; y++) {
                    lines.push([c.originColumn, y]);
                }
                for (let x = c.originColumn; x <= c.timeAxisEnd; x++) {
                    lines.push([x, c.zeroRow]);
                }
                for (const t of c.velocityLabels) {
                    for (let i = 1; i <= 5; i++) {
                        lines.push([c.velocityTicksLeft ? c.originColumn - i : c.originColumn + i, t.pixel]);
                    }
                }
                for (const t of c.dayLabels.filter((d) => d.value !== 0)) {
                    for (let i = 1; i <= 5; i++) {
                        lines.push([t.pixel, c.dayTicksBelow ? c.zeroRow + i : c.zeroRow - i]);
                    }
                }
                for (const [x, y] of lines) {
                    if (black(at(picture, x, y)) !== black(at(drawn, x, y)) || !black(at(drawn, x, y))) {
                        found.push(`${p.systems[s].caption}: (${x}, ${y}) ${at(drawn, x, y)} against ${at(picture, x, y)}`);
                    }
                }
                for (const m of c.points) {
                    const x = Math.floor(m.x);
                    const y = Math.floor(m.y);
                    if (x === c.originColumn || y === c.zeroRow) {
                        continue; // the axes go over the markers
                    }
                    if (!bluish(at(drawn, x, y)) || !bluish(at(picture, x, y))) {
                        found.push(`${p.systems[s].caption}: marker at (${x}, ${y}) ${at(drawn, x, y)}`);
                    }
                }
                if (c.points.length === 0) {
                    found.push(`${p.systems[s].caption}: no points`);
                }
            }
            return found;
        });
        assert.deepEqual(problems, []);
    });
});
