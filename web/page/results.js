// SPDX-License-Identifier: GPL-3.0-or-later
// Results that leave the page: downloads instead of files, a printable A4
// page instead of a PDF. The texts are the desktop's, from the core.

// The names the desktop's save dialog offers.
const FileTexts = ['WindowPictureFile', 'WindowSheetFile', 'WindowTableFile'];

// The sheet is printed, not saved as a file by the page.
const PrintWords = {
    de: { print: 'Drucken …', close: 'Schließen' },
    en: { print: 'Print …', close: 'Close' },
};

const Chart = { width: 940, height: 470 };
// The caption strip under the chart, as the desktop draws it [px].
const CaptionStripHeight = 184;
const Sans = '"Liberation Sans", sans-serif';
const Muted = 'rgb(89, 89, 89)';
const FittedColour = 'rgb(214, 69, 32)';

function font(size, bold = false, italic = false) {
    return `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${size}px ${Sans}`;
}

// Words of `text` in lines no wider than `width`.
function wrapped(context, text, width) {
    const lines = [];
    let line = '';
    for (const word of text.split(/\s+/).filter((w) => w)) {
        const candidate = line ? `${line} ${word}` : word;
        if (line && context.measureText(candidate).width > width) {
            lines.push(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (line) {
        lines.push(line);
    }
    return lines;
}

// The strip the desktop puts under the saved chart, laid out as the desktop
// lays it out; what it says is the core's (s.strip): system, the seven
// results, the fit figures, the verdict and, with a least-squares fit, its
// legend and elements.
export function drawCaptionStrip(context, s, top) {
    const c = s.strip;
    const Left = 14;
    const ColumnWidth = 228;
    const LineHeight = 21;
    context.fillStyle = '#ffffff';
    context.fillRect(0, top, Chart.width, CaptionStripHeight);
    context.fillStyle = 'rgb(191, 191, 191)';
    context.fillRect(0, top, Chart.width, 1);
    context.textBaseline = 'alphabetic';
    let baseline = top + 22;
    context.fillStyle = '#000000';
    context.font = font(15, true);
    context.fillText(c.caption, Left, baseline);
    if (c.withoutErrorsNote) {
        const width = context.measureText(c.caption).width;
        context.font = font(13, false, true);
        context.fillStyle = Muted;
        context.fillText(c.withoutErrorsNote, Left + width + 12, baseline);
    }
    const figure = (x, row) => {
        context.font = font(13, true);
        context.fillStyle = Muted;
        context.fillText(row.label, x, baseline);
        const w = context.measureText(row.label).width;
        context.font = font(13);
        context.fillStyle = '#000000';
        context.fillText(row.value, x + w + 6, baseline);
    };
    baseline += LineHeight + 2;
    c.fields.forEach((f, i) => {
        if (i === 4) {
            baseline += LineHeight;
        }
        figure(Left + (i % 4) * ColumnWidth, f);
    });
    baseline += LineHeight;
    c.fitFigures.forEach((f, i) => figure(Left + i * ColumnWidth, f));

    // The verdict, wrapped.
    context.font = font(13, true, true);
    context.fillStyle = '#000000';
    const lines = wrapped(context, c.verdict, Chart.width - 2 * Left);
    const lineSpacing = 15;
    baseline += LineHeight;
    lines.forEach((line, i) => context.fillText(line, Left, baseline + i * lineSpacing));
    baseline += Math.max(0, lines.length - 1) * lineSpacing;

    if (!c.legend) {
        return;
    }
    baseline += LineHeight + 4;
    const legendY = baseline - 4.5;
    context.save();
    context.strokeStyle = FittedColour;
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(Left, legendY);
    context.lineTo(Left + 22, legendY);
    context.stroke();
    context.restore();
    context.font = font(13, true);
    context.fillStyle = '#000000';
    context.fillText(c.legend, Left + 28, baseline);
    const FitLeft = Left + 196;
    const FitColumnWidth = 238;
    c.fittedFigures.forEach((f, i) => {
        if (i === 3) {
            baseline += LineHeight;
        }
        figure(FitLeft + (i % 3) * FitColumnWidth, f);
    });
}

// The fitted orbit as the desktop's overlay draws it: antialiased, 2 px.
export function drawFittedCurve(context, xy) {
    if (!xy || xy.length < 4) {
        return;
    }
    context.save();
    context.strokeStyle = FittedColour;
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(xy[0], xy[1]);
    for (let i = 2; i < xy.length; i += 2) {
        context.lineTo(xy[i], xy[i + 1]);
    }
    context.stroke();
    context.restore();
}

function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) {
        e.className = className;
    }
    if (text !== undefined) {
        e.textContent = text;
    }
    return e;
}

function download(name, href) {
    const a = document.createElement('a');
    a.href = href;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
}

export class ResultWriter {
    constructor(program) {
        this.program = program;
    }

    words() {
        return PrintWords[this.program.language] || PrintWords.de;
    }

    // "Gaia BH1 Kurve.png": the desktop's suggested name.
    fileName(kind, system) {
        return this.program.texts[FileTexts[kind]].replace('%1', this.program.systems[system].caption);
    }

    write(request) {
        try {
            if (request.kind === 0) {
                const summary = this.program.lesson.summary();
                download(request.path, this.captionedChart(summary).toDataURL('image/png'));
            } else if (request.kind === 1) {
                this.openSheet(this.program.lesson.summary(), request.path);
            } else {
                // The core's UTF-8 bytes: a JS string holds them as text, and
                // the Blob writes that text back as the same UTF-8 bytes.
                const table = this.program.lesson.measurementsTable();
                const url = URL.createObjectURL(new Blob([table], { type: 'text/csv' }));
                download(request.path, url);
                setTimeout(() => URL.revokeObjectURL(url), 60000);
            }
            return { written: true, error: '' };
        } catch (e) {
            return { written: false, error: String(e && e.message ? e.message : e) };
        }
    }

    // The chart area's pixels as shown (the bare chart where no curve is
    // drawn), the red curve of a least-squares fit the results still carry.
    chartPixels(summary) {
        const canvas = document.createElement('canvas');
        canvas.width = Chart.width;
        canvas.height = Chart.height;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        if (this.program.chartShown) {
            const source = this.program.chartCanvas.getContext('2d');
            context.putImageData(source.getImageData(0, 0, Chart.width, Chart.height), 0, 0);
        } else {
            context.drawImage(this.program.e.Image.querySelector('img'), 0, 0);
        }
        const curve = summary.fittedCurve || this.program.fittedCurve;
        if (curve) {
            context.save();
            context.beginPath();
            context.rect(0, 0, Chart.width, Chart.height);
            context.clip();
            drawFittedCurve(context, curve);
            context.restore();
        }
        return canvas;
    }

    captionedChart(summary) {
        const canvas = document.createElement('canvas');
        canvas.width = Chart.width;
        canvas.height = Chart.height + CaptionStripHeight;
        const context = canvas.getContext('2d');
        context.drawImage(this.chartPixels(summary), 0, 0);
        drawCaptionStrip(context, summary, Chart.height);
        return canvas;
    }

    // The sheet as one A4 page over the window, printed by the browser (or
    // saved as PDF from its print dialog).
    openSheet(s, name) {
        const host = document.getElementById('ResultSheet');
        host.replaceChildren();
        const bar = element('div', 'sheetbar');
        const print = element('button', 'control', this.words().print);
        print.type = 'button';
        print.id = 'PrintSheetButton';
        // A browser offers the page's title as the name of a PDF it saves.
        print.addEventListener('click', () => {
            const title = document.title;
            document.title = name.replace(/\.pdf$/, '');
            window.print();
            document.title = title;
        });
        const close = element('button', 'control', this.words().close);
        close.type = 'button';
        close.id = 'CloseSheetButton';
        close.addEventListener('click', () => this.closeSheet());
        bar.append(print, close);
        const sheet = this.sheet(s);
        host.append(bar, sheet);
        host.hidden = false;
        // The chart gives way where the texts would run off the page, as on
        // the desktop's sheet, down to half the width.
        const chart = sheet.querySelector('img');
        for (let width = 100; sheet.scrollHeight > sheet.clientHeight && width > 50; width -= 2) {
            chart.style.width = `${width - 2}%`;
            chart.style.marginLeft = 'auto';
            chart.style.marginRight = 'auto';
        }
        print.focus({ preventScroll: true });
    }

    closeSheet() {
        const host = document.getElementById('ResultSheet');
        if (host.hidden) {
            return false;
        }
        host.hidden = true;
        host.replaceChildren();
        this.program.giveKeyboardBack();
        return true;
    }

    // The sheet as the desktop lays it out, from the core's content (s.sheet).
    sheet(s) {
        const c = s.sheet;
        const sheet = element('div', 'sheet');
        sheet.id = 'Sheet';
        sheet.appendChild(element('div', 'program', c.program));
        sheet.appendChild(element('h1', '', c.title));
        const meta = element('div', 'meta');
        const date = new Date();
        const pad = (n) => String(n).padStart(2, '0');
        const day = this.program.language === 'en'
            ? `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`
            : `${pad(date.getDate())}.${pad(date.getMonth() + 1)}.${date.getFullYear()}`;
        meta.append(element('span', '', `${c.nameLabel} ________________________________`),
            element('span', '', `${c.dateLabel} ${day}`));
        sheet.appendChild(meta);

        const img = element('img');
        img.width = Chart.width; // its shape is known before it is decoded
        img.height = Chart.height;
        img.alt = s.caption;
        img.src = this.chartPixels(s).toDataURL('image/png');
        sheet.appendChild(img);
        if (c.legend.length === 2) {
            sheet.appendChild(element('p', 'legend', `\u2014 ${c.legend[0]}    \u2014 ${c.legend[1]}`));
        }

        const table = (rows) => {
            const tbl = element('table');
            for (const row of rows) {
                const tr = element('tr');
                tr.append(element('td', 'name', row.label), element('td', 'meaning', row.meaning),
                    element('td', 'value', row.value));
                tbl.appendChild(tr);
            }
            return tbl;
        };
        const NoteClass = { NOTE: 'note', RICHNOTE: 'note', CAUTION: 'warning', VERDICT: 'verdict' };
        const note = (n) => {
            const p = element('p', NoteClass[n.kind] || 'note');
            if (n.kind === 'RICHNOTE') {
                p.innerHTML = n.text; // the catalogue's rich text (an exponent)
            } else {
                p.textContent = n.text;
            }
            return p;
        };
        const section = (content, parent = sheet) => {
            const div = element('div', 'section');
            div.appendChild(element('h2', '', content.heading));
            if (content.rows.length) {
                div.appendChild(table(content.rows));
            }
            div.append(...content.notes.map(note));
            parent.appendChild(div);
            return div;
        };
        if (c.task) {
            sheet.insertBefore(section(c.task), img); // above the chart, as on the desktop
        }
        // Two columns: the results on the left, the fit measure on the right.
        const columns = element('div', 'columns');
        sheet.appendChild(columns);
        section(c.orbit, columns);
        section(c.fit, columns);
        section(c.massFunction);
        if (c.leastSquares) {
            section(c.leastSquares);
        }
        section(c.companion);
        if (c.massView) {
            section(c.massView).classList.add('massview');
        }
        // Where the points come from: one citation per paper, after the note
        // on points without errors.
        const sources = section(c.sources);
        sources.querySelectorAll('p.note').forEach((p) => { p.className = 'sources'; });
        sources.querySelectorAll('p.warning').forEach((p) => { p.className = 'computed'; });
        return sheet;
    }

    // `title` null: the message alone (a file that could not be loaded is
    // no failed saving).
    showFailure(message, title = this.program.texts.WindowSaveFailedTitle) {
        this.closeFailure();
        const box = document.createElement('div');
        box.id = 'FailureMessage';
        box.setAttribute('role', 'alertdialog');
        const heading = document.createElement('p');
        heading.className = 'title';
        heading.textContent = title || '';
        const text = document.createElement('p');
        text.textContent = message;
        const ok = document.createElement('button');
        ok.type = 'button';
        ok.className = 'control';
        ok.textContent = 'OK';
        ok.addEventListener('click', () => this.closeFailure());
        box.append(...(title ? [heading] : []), text, ok);
        this.program.stage.appendChild(box);
        ok.focus({ preventScroll: true });
    }

    closeFailure() {
        const box = document.getElementById('FailureMessage');
        if (!box) {
            return false;
        }
        box.remove();
        this.program.giveKeyboardBack();
        return true;
    }

    // Escape: what this writer opened goes first.
    closeTopmost() {
        return this.closeFailure() || this.closeSheet();
    }
}
