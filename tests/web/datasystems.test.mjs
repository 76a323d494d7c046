// SPDX-License-Identifier: GPL-3.0-or-later
// Systems made from a data file, on the page (RV_BROWSER): the list of further
// systems beside the four radio buttons, "Messwerte laden ..." with a file,
// and the star-mass question. A data system's chart is drawn by the page from
// the core's chart content, so its text pixels differ per engine: the markers
// and the curve over the chart are compared, not the labels.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasPixels, click, engine, isShown, launchBrowser, openPage, positionsOf, settle, textOf }
    from './support.mjs';

// The slots (systems/referencesystem.h).
const HD114762 = 6;
const Loaded = 8;

let browser;
let closeBrowser;
let folder;
before(async () => {
    ({ browser, close: closeBrowser } = await launchBrowser());
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rv-web-data-'));
});
after(async () => {
    await closeBrowser();
    fs.rmSync(folder, { recursive: true, force: true });
});

async function onPage(options, body) {
    const opened = await openPage(browser, options);
    try {
        await body(opened.page);
        await opened.checkClean();
    } finally {
        await opened.page.close();
    }
}

// A circular orbit sampled at uneven epochs: P = 12.3 d, K = 40 km/s,
// 10 km/s systemic, each point with an error of 1.5 km/s.
function orbitRows(decimal) {
    const rows = [];
    for (let i = 0; i < 16; ++i) {
        const t = 2459000.25 + i * 3.7 + (i % 3) * 0.9;
        const v = 10 + 40 * Math.sin((2 * Math.PI * (t - 2459000)) / 12.3);
        rows.push([t.toFixed(4), v.toFixed(2), '1.5'].map((f) => f.replace('.', decimal)));
    }
    return rows;
}

// Data files as a teacher's spreadsheet writes them; latin1 gives the
// Windows-1252 bytes of the umlauts.
const Files = {
    semicolon: {
        name: 'messwerte-semikolon.csv',
        bytes: Buffer.from(['# name: Testsystem Semikolon', '# Sternmasse: 0,9',
            'Epoche (JD);RV (km/s);Fehler (km/s)',
            ...orbitRows(',').map((r) => r.join(';'))].join('\r\n') + '\r\n', 'utf8'),
        caption: 'Testsystem Semikolon',
    },
    windows1252: {
        name: 'stern-muller.csv',
        bytes: Buffer.from(['# name: Stern M\u00fcller', '# star_mass: 0.85',
            'Zeitpunkt (JD);Radialgeschwindigkeit;Messunsicherheit;Ger\u00e4t',
            ...orbitRows(',').map((r) => [...r, 'S\u00fcd'].join(';'))].join('\r\n') + '\r\n',
        'latin1'),
        caption: 'Stern M\u00fcller',
    },
    badVelocity: {
        name: 'kaputt.csv',
        bytes: Buffer.from(['# name: Kaputt', '# star_mass: 0.9', 'epoch_jd,rv_km_s,rv_err_km_s',
            '2459000.5,12.5,1.0', '2459003.5,schnell,1.0', '2459007.5,-20.0,1.0'].join('\n') + '\n'),
    },
    withoutStarMass: {
        name: 'ohne-masse.csv',
        bytes: Buffer.from(['# name: Ohne Masse', 'epoch_jd,rv_km_s,rv_err_km_s',
            ...orbitRows('.').map((r) => r.join(','))].join('\n') + '\n'),
        caption: 'Ohne Masse',
    },
};

// The file through the page's hidden file input: puppeteer sets the input's
// files as the browser's file dialog would. WebKit's WebDriver cannot send
// a file to a hidden input: there the same bytes go into the input's files
// from inside the page, and the same change event loads them.
async function upload(page, file) {
    const filePath = path.join(folder, file.name);
    fs.writeFileSync(filePath, file.bytes);
    if (engine === 'webkit') {
        await page.evaluate((name, base64) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            const input = document.getElementById('DataFileInput');
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], name));
            input.files = transfer.files;
            input.dispatchEvent(new Event('change'));
        }, file.name, file.bytes.toString('base64'));
    } else {
        const input = await page.$('#DataFileInput');
        await input.uploadFile(filePath);
    }
    // Loaded, refused or asking: the page answers after reading the file.
    await page.waitForFunction((caption) => {
        const list = document.getElementById('SystemList');
        return Boolean(document.getElementById('FailureMessage') ||
            document.getElementById('StarMassQuestion') ||
            (list.value === '8' && list.options[list.options.length - 1].textContent === caption));
    }, {}, file.caption ?? null);
    await settle(page);
}

// Typed key by key into a field, as a user types.
async function typeInto(page, id, text) {
    await page.focus(`#${id}`);
    for (const key of text) {
        await page.keyboard.press(key);
    }
}

// What the system choice shows.
async function choiceOf(page) {
    return page.evaluate(() => {
        const list = document.getElementById('SystemList');
        return {
            radios: [...document.querySelectorAll('input[name=system]')].map((r) => r.checked),
            list: list.value,
            options: [...list.options].map((o) => o.textContent),
            chosen: window.schwarzeLoecher.lesson.chosenSystem(),
        };
    });
}

async function chooseFromList(page, id) {
    await page.evaluate((id) => {
        const list = document.getElementById('SystemList');
        list.value = String(id);
        list.dispatchEvent(new Event('change'));
    }, id);
    await settle(page);
}

async function toTheProgram(page) {
    await click(page, 'Button6');
}

// The chart area after "Start" against the bare chart the page draws from
// the core's content: every marker where the content puts it, and a curve
// over the chart (pixels the bare chart does not have).
async function assertChartWithCurve(page, id) {
    const content = await page.evaluate((id) => {
        const p = window.schwarzeLoecher;
        return p.core.chartContent(id, p.language);
    }, id);
    assert.ok(content.points.length > 0, 'the chart content has markers');
    const bare = Buffer.from(await page.evaluate((id) => {
        const canvas = window.schwarzeLoecher.chartFromContent(id);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        }
        return btoa(binary);
    }, id), 'base64');
    const shown = await canvasPixels(page);
    const marker = Number.parseInt(content.markerColour.slice(1), 16);
    const at = (x, y) => {
        const i = 4 * (Math.floor(y) * shown.width + Math.floor(x));
        return (shown.rgba[i] << 16) | (shown.rgba[i + 1] << 8) | shown.rgba[i + 2];
    };
    const onMarkers = content.points.filter((p) => at(p.x, p.y) === marker).length;
    // The curve may cover a few markers' middles; most show through.
    assert.ok(onMarkers >= content.points.length * 0.6,
        `${onMarkers} of ${content.points.length} markers at their pixels`);
    let changed = 0;
    for (let i = 0; i < bare.length; i += 4) {
        if (shown.rgba[i] !== bare[i] || shown.rgba[i + 1] !== bare[i + 1] ||
            shown.rgba[i + 2] !== bare[i + 2]) {
            ++changed;
        }
    }
    assert.ok(changed > 300, `the curve changed only ${changed} pixels of the chart`);
}

describe(`data-file systems in ${engine}`, () => {
    test('a prepared system from the list: drawn, traced, and a radio button takes the choice back', async () => {
        await onPage({}, async (page) => {
            await toTheProgram(page);
            const start = await choiceOf(page);
            assert.equal(start.list, '', 'no list system chosen at the start');
            assert.deepEqual(start.options.slice(1), ['J0553-1349', 'J0639-3655', 'HD 114762', 'Gaia-4']);
            await chooseFromList(page, HD114762);
            const chosen = await choiceOf(page);
            assert.deepEqual(chosen.radios, [false, false, false, false]);
            assert.equal(chosen.list, String(HD114762));
            assert.equal(chosen.chosen, HD114762);
            // The chart shown is the page's drawing, not a packed picture.
            assert.match(await page.evaluate(() => document.querySelector('#Image img').src),
                /^data:image\/png/);
            await click(page, 'Button1'); // "Start"
            await assertChartWithCurve(page, HD114762);
            assert.notEqual(await textOf(page, 'RmsEdit'), '', 'a fit measure after "Start"');
            // Its data page is its own text, not the four systems' picture.
            const dataPage = async () => page.evaluate(() => {
                const holder = document.getElementById('Image6');
                const text = holder.querySelector('.systempage');
                return {
                    picture: !holder.querySelector('img').hidden,
                    heading: text && !text.hidden ? text.querySelector('h2').textContent : '',
                    paragraphs: text && !text.hidden ? text.querySelectorAll('p').length : 0,
                };
            });
            await click(page, 'Button9');
            const own = await dataPage();
            assert.equal(own.picture, false);
            assert.match(own.heading, /HD 114762/);
            assert.ok(own.paragraphs >= 5, `${own.paragraphs} paragraphs`);
            await click(page, 'Button11');

            await click(page, 'RadioButton2');
            await click(page, 'Button9');
            assert.equal((await dataPage()).picture, true, 'the four systems\' page again');
            await click(page, 'Button11');
            const back = await choiceOf(page);
            assert.deepEqual(back.radios, [false, true, false, false]);
            assert.equal(back.list, '', 'the list shows its caption again');
            assert.equal(back.chosen, 1);
        });
    });

    for (const kind of ['semicolon', 'windows1252']) {
        test(`a loaded file (${kind}) appears in the list under its name, drawn, with a fit measure`, async () => {
            const file = Files[kind];
            await onPage({}, async (page) => {
                await toTheProgram(page);
                await upload(page, file);
                assert.equal(await isShown(page, 'FailureMessage'), false, 'loaded without a failure');
                const choice = await choiceOf(page);
                assert.equal(choice.chosen, Loaded);
                assert.equal(choice.list, String(Loaded));
                assert.equal(choice.options.at(-1), file.caption);
                assert.deepEqual(choice.radios, [false, false, false, false]);
                assert.match(await textOf(page, 'SaveNote'), new RegExp(file.caption),
                    'the note names the loaded system');
                await click(page, 'Button1');
                await assertChartWithCurve(page, Loaded);
                assert.notEqual(await textOf(page, 'RmsEdit'), '', 'a fit measure after "Start"');
            });
        });
    }

    test('a file dropped on the page loads as one chosen with the button; the next replaces it', async () => {
        await onPage({}, async (page) => {
            await toTheProgram(page);
            // The drop as the browser hands it to the page: a synthetic event,
            // since neither puppeteer nor WebDriver drags files from the disk.
            const dropped = await page.evaluate((name, base64) => {
                const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                const transfer = new DataTransfer();
                transfer.items.add(new File([bytes], name));
                const target = document.getElementById('PaintBox1');
                const over = new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true });
                target.dispatchEvent(over);
                target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
                return over.defaultPrevented; // else the browser would open the file itself
            }, Files.semicolon.name, Files.semicolon.bytes.toString('base64'));
            assert.equal(dropped, true, 'the page takes the drop');
            await page.waitForFunction(() => document.getElementById('SystemList').value === '8');
            const choice = await choiceOf(page);
            assert.equal(choice.chosen, Loaded);
            assert.equal(choice.options.at(-1), Files.semicolon.caption);

            // Another file replaces it: one entry, its chart drawn anew.
            await upload(page, Files.windows1252);
            const again = await choiceOf(page);
            assert.deepEqual(again.options, [...choice.options.slice(0, -1), Files.windows1252.caption]);
            await click(page, 'Button1');
            await assertChartWithCurve(page, Loaded);
        });
    });

    test('a file that cannot be a system: one line, and nothing changes', async () => {
        await onPage({}, async (page) => {
            await toTheProgram(page);
            await click(page, 'Button3'); // "optimaler Fit" on Gaia BH1
            const positions = await positionsOf(page);
            const choice = await choiceOf(page);
            const chart = await canvasPixels(page);
            await upload(page, Files.badVelocity);
            const lines = await page.evaluate(() =>
                [...document.querySelectorAll('#FailureMessage p')].map((p) => p.innerText.trim()));
            assert.equal(lines.length, 1, `one line: ${JSON.stringify(lines)}`);
            assert.match(lines[0], /kaputt\.csv/);
            assert.doesNotMatch(lines[0], /\n/);
            assert.deepEqual(await positionsOf(page), positions);
            assert.deepEqual(await choiceOf(page), choice);
            assert.ok(Buffer.from((await canvasPixels(page)).rgba).equals(Buffer.from(chart.rgba)),
                'the chart area is unchanged');
        });
    });

    test('a file without a star mass asks for it: cancelled changes nothing, typed loads', async () => {
        await onPage({ query: 'lang=en' }, async (page) => {
            await toTheProgram(page);
            const choice = await choiceOf(page);
            await upload(page, Files.withoutStarMass);
            assert.equal(await isShown(page, 'StarMassQuestion'), true);
            assert.match(await textOf(page, 'StarMassQuestion'), /ohne-masse\.csv/);
            await click(page, 'StarMassCancel');
            assert.equal(await isShown(page, 'StarMassQuestion'), false);
            assert.deepEqual(await choiceOf(page), choice, 'cancelled: nothing changed');

            // Not a star's mass: one line, nothing loaded.
            await upload(page, Files.withoutStarMass);
            await typeInto(page, 'StarMassInput', 'heavy');
            await click(page, 'StarMassOk');
            const lines = await page.evaluate(() =>
                [...document.querySelectorAll('#FailureMessage p')].map((p) => p.innerText.trim()));
            assert.equal(lines.length, 1, `one line: ${JSON.stringify(lines)}`);
            assert.deepEqual(await choiceOf(page), choice, 'refused: nothing changed');
            await click(page, 'FailureMessage button');

            await upload(page, Files.withoutStarMass);
            await typeInto(page, 'StarMassInput', '0.8');
            await click(page, 'StarMassOk');
            const loaded = await choiceOf(page);
            assert.equal(loaded.chosen, Loaded);
            assert.equal(loaded.options.at(-1), Files.withoutStarMass.caption);
            assert.equal(await textOf(page, 'Edit8'), await page.evaluate(() =>
                window.schwarzeLoecher.core.systems().find((s) => s.id === 8).starMassText));
            assert.match(await textOf(page, 'Edit8'), /^0[.,]8/);
        });
    });
});
