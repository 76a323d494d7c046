// SPDX-License-Identifier: GPL-3.0-or-later
// The page: loads the core, builds the window from its description and
// forwards every user action to the lesson; the lesson's view only shows.

import createCore from './core.mjs';
import { Pictures } from './pictures.js';
import { buildWindow, fitCaption } from './window.js';
import { ResultWriter, drawFittedCurve } from './results.js';
import { drawChart } from './chart.js';
import { drawMassView, massViewText } from './massview.js';

// The Slider enumeration's order: period, eccentricity, omega, mass, offset,
// inclination are ScrollBar1 .. ScrollBar6.
const SliderNames = ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4', 'ScrollBar5',
    'ScrollBar6'];
const FieldNames = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6', 'Edit7'];
const PageNames = ['Panel4', 'Panel6', 'HowToPage', 'AboutPage', 'MassPage'];
const MassPage = 4; // the Page enumeration's MassView
const CommandNames = ['SavePictureButton', 'SaveSheetButton', 'SaveTableButton', 'AdoptButton',
    'Button3', 'LeastSquaresButton', 'ChooseSystem'];
const ChartArea = { width: 940, height: 470 };
const SaveNoteShownMs = 4000;

// The decimal separator of a locale or language code ("de": ",").
function decimalSeparator(locale) {
    try {
        const parts = new Intl.NumberFormat(locale || undefined).formatToParts(1.5);
        return (parts.find((p) => p.type === 'decimal') || { value: '.' }).value;
    } catch (e) {
        return '.';
    }
}

// One of the core's languages: `?lang=de|en|...`, else the browser's
// language with the desktop's rule. The decimal separator follows the
// language asked for, or else the browser's locale.
function chooseLanguage(core) {
    const asked = new URLSearchParams(window.location.search).get('lang');
    const codes = new Set(core.languageCodes());
    if (codes.has(asked)) {
        return { language: asked, separator: decimalSeparator(asked) };
    }
    const locale = navigator.language || '';
    const language = core.languageForLocale(locale.replace('-', '_'));
    return { language, separator: decimalSeparator(locale) };
}

// The pictures of a language (the source language's where it has none of its own).
const picturesFor = (language) => Pictures[language] || Pictures[Object.keys(Pictures)[0]];

// A picture's exact pixels, RGBA. The pictures carry no colour profile or
// gamma, so the browser draws them as they are into an sRGB canvas. The
// decoding runs off the main thread, beside the page's own start-up; the
// reading back, on the main thread, waits for `mayUseMainThread`.
async function decodedPixels(dataUri, mayUseMainThread) {
    const blob = await (await fetch(dataUri)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    await mayUseMainThread;
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return context.getImageData(0, 0, canvas.width, canvas.height);
}

class Program {
    constructor(core, language, separator) {
        this.core = core;
        this.language = language;
        this.separator = separator;
        this.pictures = picturesFor(language);
        this.systems = core.systems();
        this.description = core.windowDescription(language);
        this.texts = core.pageTexts(language);
        this.client = core.clientArea();
        this.stage = document.getElementById('Stage');
        this.lesson = null;
        this.focusBeforePage = null;
        this.fittedCurve = null;
        this.saveNoteTimer = 0;
        this.fieldsToRewind = null;
        this.waitingForCharts = []; // until loadCharts has handed them over
        this.listChosen = null; // the data-file system chosen in SystemList
        this.loading = false; // a data file is being loaded: its failures are no saving's
        this.massQuestion = null;
        this.results = new ResultWriter(this);
        document.documentElement.lang = language;
        this.installKeys();
        this.installScaling();
        this.installDrop();
    }

    systemById(id) {
        return this.systems.find((s) => s.id === id);
    }

    // Hands the charts to the core, where the tracer draws over them, once
    // they are decoded: the window is shown before that, so a command given
    // in that moment would draw over nothing. It waits instead, in order.
    async loadCharts(decoding) {
        const decoded = await Promise.all(decoding);
        this.systems.filter((s) => !s.dataSystem).forEach((system, i) => {
            const data = decoded[i];
            this.core.setChart(system.id, data.width, data.height, new Uint8Array(data.data.buffer));
        });
        const waiting = this.waitingForCharts;
        this.waitingForCharts = null;
        waiting.forEach((action) => action());
    }

    // Runs a user's action on the lesson, or queues it while the charts load.
    // A system's chart drawn on a new canvas from the core's description.
    chartFromContent(system) {
        const content = this.core.chartContent(system, this.language);
        const canvas = document.createElement('canvas');
        canvas.width = content.width;
        canvas.height = content.height;
        drawChart(canvas.getContext('2d'), content);
        return canvas;
    }

    command(action) {
        if (this.waitingForCharts) {
            this.waitingForCharts.push(action);
        } else {
            action();
        }
    }

    // The window in its start state with a new lesson: at load and after "Ende".
    start() {
        if (this.lesson) {
            this.lesson.delete();
            this.lesson = null;
        }
        this.stage.replaceChildren();
        this.stage.style.width = `${this.client.width}px`;
        this.stage.style.height = `${this.client.height}px`;
        this.ui = buildWindow(this.description, this.stage,
            () => this.command(() => this.lesson.sliderMoved()));
        this.e = this.ui.elements;
        document.title = this.ui.descriptions.get('Form1').caption;
        this.buildChartArea();
        this.fillPictures();
        this.placeDialog();
        this.setStartPositions();
        this.wireCommands();
        // The teacher's dialog is the desktop's (rvcurve --aufgabe-link makes
        // the page's link); the page offers no button that does nothing.
        this.e.HowToTaskButton.classList.add('hidden');
        this.fitPanelEmpty(this.core.verdictNote(this.language, this.separator));
        this.setHtml('MassFunctionNote', this.core.massFunctionNote(this.language));
        this.ui.radios.RadioButton1.checked = true;
        this.listChosen = null;
        this.closeStarMassQuestion(null);
        this.e.Edit8.value = this.systems[0].starMassText;
        this.closeRequested = false;
        this.lesson = new this.core.Lesson(this.view(), this.language, this.separator);
        // The prepared systems are there once a lesson is.
        this.systems = this.core.systems();
        this.fillSystemList();
        this.lesson.start();
        // A teacher's task in the address holds for every lesson of the page, "Ende" too.
        const task = new URLSearchParams(window.location.search).get('aufgabe');
        if (task !== null) {
            this.loading = true; // a failure here is no failed saving: no such title
            this.lesson.startTaskLink(`aufgabe=${task}`);
            this.loading = false;
        }
        this.ui.sliders.ScrollBar1.element.focus({ preventScroll: true });
        this.fitToViewport();
    }

    // PaintBox1 holds the chart area's raster; the red curve has a layer of
    // its own above it.
    buildChartArea() {
        const box = this.e.PaintBox1;
        const canvas = (id) => {
            const c = document.createElement('canvas');
            c.id = id;
            c.className = 'chartarea';
            c.width = ChartArea.width;
            c.height = ChartArea.height;
            c.style.width = `${ChartArea.width}px`;
            c.style.height = `${ChartArea.height}px`;
            box.appendChild(c);
            // Read back for every saved picture: kept in memory, not on the GPU.
            c.getContext('2d', { willReadFrequently: true });
            return c;
        };
        // The described name belongs to the canvas itself.
        box.id = 'PaintBox1Area';
        this.chartCanvas = canvas('PaintBox1');
        this.overlayCanvas = canvas('FittedCurve');
        // The view "Masse und Neigung": a canvas in its described box.
        const view = this.ui.descriptions.get('MassView');
        const mass = document.createElement('canvas');
        mass.id = 'MassViewCanvas';
        mass.width = view.width;
        mass.height = view.height;
        mass.style.width = `${view.width}px`;
        mass.style.height = `${view.height}px`;
        this.e.MassView.appendChild(mass);
        this.massCanvas = mass;
        // For a screen reader the view is what its keys make it: a slider
        // of the inclination along the line.
        this.e.MassView.setAttribute('role', 'slider');
        this.e.MassView.setAttribute('aria-valuemin', '5');
        this.e.MassView.setAttribute('aria-valuemax', '90');
    }

    // A press on the red point and a drag move it along the line; the
    // arrow keys on the view move it a degree.
    wireMassView() {
        const box = this.e.MassView;
        const at = (ev) => {
            const r = this.massCanvas.getBoundingClientRect();
            const scale = r.width / this.massCanvas.width || 1;
            return { x: (ev.clientX - r.left) / scale, y: (ev.clientY - r.top) / scale };
        };
        let dragging = false;
        box.addEventListener('pointerdown', (ev) => {
            const p = at(ev);
            dragging = ev.button === 0 && this.lesson.massViewHitsSliderPoint(p.x, p.y);
            if (dragging) {
                try {
                    box.setPointerCapture(ev.pointerId); // the drag goes on outside the box
                } catch (e) {
                    // A pointer the browser does not track (a script's) is not captured.
                }
                ev.preventDefault();
            }
        });
        box.addEventListener('pointermove', (ev) => {
            if (dragging) {
                const x = at(ev).x;
                this.command(() => this.lesson.moveAlongLine(this.lesson.massViewInclinationAt(x)));
            }
        });
        const end = () => {
            dragging = false;
        };
        box.addEventListener('pointerup', end);
        box.addEventListener('pointercancel', end);
        box.addEventListener('keydown', (ev) => {
            if (ev.key === 'ArrowLeft' || ev.key === 'ArrowRight') {
                this.command(() => this.lesson.moveAlongLineBy(ev.key === 'ArrowLeft' ? -1 : 1));
                ev.preventDefault();
            }
        });
    }

    fillPictures() {
        const set = (name, picture) => {
            const img = this.e[name].querySelector('img');
            if (picture) {
                img.src = picture;
            }
        };
        const chartOf = { Image1: 0, Image3: 1, Image4: 2, Image5: 3 };
        for (const [name, id] of Object.entries(chartOf)) {
            set(name, this.pictures[this.systems[id].exportName]);
        }
        set('Image2', this.pictures.intro_page);
        set('Image6', this.pictures.data_page);
        set('HowToImage', this.pictures.howto_page);
        set('AboutImage', this.pictures.about_page);
    }

    // The data page: the four systems' picture, or a data file's own page as
    // text (its source, how it was read, what a prepared system shows).
    fillDataPage() {
        const holder = this.e.Image6;
        const img = holder.querySelector('img');
        let text = holder.querySelector('.systempage');
        const id = this.lesson.chosenSystem();
        const system = this.systems.find((s) => s.id === id);
        if (!system || !system.dataSystem) {
            img.hidden = false;
            if (text) {
                text.hidden = true;
            }
            return;
        }
        if (!text) {
            text = document.createElement('div');
            text.className = 'systempage';
            holder.appendChild(text);
        }
        const page = this.core.systemPage(id, this.language);
        const heading = document.createElement('h2');
        heading.textContent = page.heading;
        const parts = [heading];
        for (const paragraph of page.paragraphs) {
            const p = document.createElement('p');
            p.textContent = paragraph;
            parts.push(p);
        }
        if (page.lessonHeading) {
            const h = document.createElement('h3');
            h.textContent = page.lessonHeading;
            parts.push(h);
            for (const paragraph of page.lessonText) {
                const p = document.createElement('p');
                p.textContent = paragraph;
                parts.push(p);
            }
        }
        text.replaceChildren(...parts);
        img.hidden = true;
        text.hidden = false;
    }

    // The dialog lies over the middle of the window, below its title bar.
    placeDialog() {
        const dialog = this.e.LeastSquaresDialog;
        const d = this.ui.descriptions.get('LeastSquaresDialog');
        dialog.classList.add('hidden');
        dialog.style.left = `${Math.round((this.client.width - d.width) / 2)}px`;
        dialog.style.top = `${Math.round((this.client.height - d.height) / 2) + 13}px`;
        dialog.style.zIndex = '10';
        const bar = dialog.querySelector('.titlebar');
        let drag = null;
        bar.addEventListener('pointerdown', (ev) => {
            const scale = this.scale || 1;
            drag = { x: ev.clientX, y: ev.clientY, left: dialog.offsetLeft, top: dialog.offsetTop,
                scale };
            bar.setPointerCapture(ev.pointerId);
        });
        bar.addEventListener('pointermove', (ev) => {
            if (!drag) {
                return;
            }
            dialog.style.left = `${Math.round(drag.left + (ev.clientX - drag.x) / drag.scale)}px`;
            dialog.style.top = `${Math.round(drag.top + (ev.clientY - drag.y) / drag.scale)}px`;
        });
        const end = () => {
            drag = null;
        };
        bar.addEventListener('pointerup', end);
        bar.addEventListener('pointercancel', end);
    }

    setStartPositions() {
        const start = this.core.startPositions();
        SliderNames.forEach((name, i) => {
            const range = this.core.sliderRange(i, 0);
            const slider = this.ui.sliders[name];
            slider.setRange(range.minimum, range.maximum);
            slider.setValue(start[i]);
        });
    }

    wireCommands() {
        const on = (name, action) => {
            this.e[name].addEventListener('click', () => this.command(action));
        };
        const lesson = () => this.lesson;
        on('Button1', () => lesson().redraw());
        on('Button2', () => this.end());
        on('Button3', () => lesson().bestFit());
        on('Button4', () => lesson().clearCurve());
        on('Button5', () => lesson().showIntro());
        on('Button6', () => lesson().closeIntro());
        on('Button7', () => lesson().closeIntro());
        on('Button8', () => lesson().edgeOn());
        on('Button9', () => lesson().showDataPage());
        on('Button11', () => lesson().closeDataPage());
        on('HowToButton', () => lesson().showHowTo());
        on('HowToCloseButton', () => lesson().closeHowTo());
        on('HowToAboutButton', () => lesson().showAbout());
        on('AboutCloseButton', () => lesson().closeAbout());
        on('MassViewButton', () => lesson().showMassView());
        on('MassPageCloseButton', () => lesson().closeMassView());
        this.wireMassView();
        on('LeastSquaresButton', () => lesson().startLeastSquares());
        on('AdoptButton', () => lesson().adoptFit());
        on('CloseLeastSquaresButton', () => {
            this.hideDialog();
            lesson().leastSquaresClosed();
        });
        on('SavePictureButton', () => lesson().save(0));
        on('SaveSheetButton', () => lesson().save(1));
        on('SaveTableButton', () => lesson().save(2));
        this.systems.filter((s) => !s.dataSystem).forEach((system) => {
            const radio = this.ui.radios[`RadioButton${system.radioButton}`];
            radio.addEventListener('change', () => {
                if (radio.checked) {
                    if (this.listChosen !== null) {
                        this.listChosen = null; // a radio button takes the choice back
                        this.fillSystemList();
                    }
                    this.command(() => lesson().chooseSystem(system.id));
                }
            });
        });
        this.e.SystemList.addEventListener('change', () => {
            const id = Number(this.e.SystemList.value);
            if (this.e.SystemList.value === '' || id === this.listChosen) {
                return; // chosen already: nothing changes, as with a checked radio button
            }
            this.command(() => {
                this.showSystemChoice(id);
                lesson().chooseSystem(id);
            });
        });
        // "Messwerte laden ...": the browser's file dialog, from a hidden input.
        const input = document.createElement('input');
        input.type = 'file';
        input.id = 'DataFileInput';
        input.accept = '.csv,.tsv,.txt,.dat,text/plain,text/csv';
        input.hidden = true;
        input.tabIndex = -1; // "Messwerte laden ..." is the keyboard's way to it
        input.addEventListener('change', () => {
            const file = input.files[0];
            input.value = ''; // the same file chosen again loads again
            if (file) {
                this.loadFile(file);
            }
        });
        this.stage.appendChild(input);
        this.fileInput = input;
        on('LoadDataButton', () => input.click());
        // Remember where the keyboard was before it went onto a page.
        this.stage.addEventListener('focusin', (ev) => {
            const onPage = (el) => el && PageNames.some((p) => this.e[p].contains(el));
            if (onPage(ev.target) && ev.relatedTarget && !onPage(ev.relatedTarget) &&
                this.stage.contains(ev.relatedTarget)) {
                this.focusBeforePage = ev.relatedTarget;
            }
        });
    }

    // SystemList: the data-file systems there are, the chosen one selected,
    // else the caption.
    fillSystemList() {
        const list = this.e.SystemList;
        const placeholder = list.options[0];
        list.replaceChildren(placeholder);
        for (const system of this.systems.filter((s) => s.dataSystem &&
            (this.onlySystem === null || this.onlySystem === undefined || this.onlySystem === s.id))) {
            const option = document.createElement('option');
            option.value = String(system.id);
            option.textContent = system.caption;
            list.appendChild(option);
        }
        list.value = this.listChosen === null ? '' : String(this.listChosen);
        placeholder.selected = this.listChosen === null;
    }

    // The system choice shows `id` checked: a data-file system in the list,
    // with no radio button checked, or one of the four's radio buttons.
    showSystemChoice(id) {
        this.systems = this.core.systems(); // a loaded file's caption is new
        const system = this.systemById(id);
        if (!system.dataSystem) {
            this.ui.radios[`RadioButton${system.radioButton}`].checked = true;
            return;
        }
        this.listChosen = id;
        for (const radio of Object.values(this.ui.radios)) {
            radio.checked = false;
        }
        this.fillSystemList();
    }

    // A task's words over the chart's top edge; empty: no task.
    showTaskText(text) {
        const strip = this.e.TaskStrip;
        this.setText('TaskStrip', text);
        strip.title = text;
        strip.classList.toggle('hidden', text === '');
        strip.classList.add('taskstrip');
    }

    // During a task the choice holds only its system, under `caption` with
    // the tool tip `tip`; -1: all again.
    offerOnlySystem(id, caption, tip) {
        this.systems = this.core.systems(); // under the names the task lets stand
        this.onlySystem = id < 0 ? null : id;
        for (const system of this.systems.filter((s) => !s.dataSystem)) {
            const radio = this.ui.radios[`RadioButton${system.radioButton}`];
            const label = radio.parentElement;
            label.lastChild.textContent = system.caption;
            label.classList.toggle('hidden', id >= 0 && id !== system.id);
            label.title = id === system.id ? tip
                : this.ui.descriptions.get(`RadioButton${system.radioButton}`).toolTip;
        }
        const only = id >= 0 ? this.systemById(id) : null;
        this.e.SystemList.classList.toggle('hidden', only !== null && !only.dataSystem);
        this.fillSystemList();
    }

    // The data page: the described one, or while a task hides the name the
    // words that say why no source is given.
    showDataPage() {
        const concealed = this.lesson.concealedDataPage();
        let cover = this.e.Panel6.querySelector('.concealed');
        if (!concealed) {
            if (cover) {
                cover.remove();
            }
            return;
        }
        if (!cover) {
            cover = document.createElement('div');
            cover.className = 'concealed';
            this.e.Image6.appendChild(cover);
        }
        cover.replaceChildren();
        const heading = document.createElement('h2');
        heading.textContent = concealed.heading;
        const words = document.createElement('p');
        words.textContent = concealed.text;
        cover.append(heading, words);
    }

    // A file dropped anywhere on the page loads as one chosen with the button.
    installDrop() {
        const holdsFiles = (ev) => ev.dataTransfer && [...ev.dataTransfer.types].includes('Files');
        document.addEventListener('dragover', (ev) => {
            if (holdsFiles(ev)) {
                ev.preventDefault(); // else the browser opens the file instead of the page
                ev.dataTransfer.dropEffect = 'copy';
            }
        });
        document.addEventListener('drop', (ev) => {
            if (!holdsFiles(ev)) {
                return;
            }
            ev.preventDefault();
            if (this.lesson && ev.dataTransfer.files.length === 1) {
                this.loadFile(ev.dataTransfer.files[0]);
            }
        });
    }

    // The file's bytes as they are (the core tells the encodings apart), at
    // most one beyond what a data file may have: the core refuses a bigger one.
    async loadFile(file) {
        const buffer = await file.slice(0, this.core.maximumDataFileSize + 1).arrayBuffer();
        this.loadBytes(new Uint8Array(buffer), file.name);
    }

    // Loads a data file into the lesson; one without a star mass asks for it
    // first, and a cancelled question changes nothing.
    loadBytes(bytes, name) {
        this.command(async () => {
            let outcome = this.loadData(bytes, name, null);
            if (outcome.needsStarMass) {
                const typed = await this.askStarMass(name);
                if (typed === null) {
                    return;
                }
                const parsed = this.core.parseStarMass(typed, this.language);
                if (parsed.mass === null) {
                    this.results.showFailure(parsed.error, null);
                    return;
                }
                outcome = this.loadData(bytes, name, parsed.mass);
            }
            if (outcome.loaded) {
                this.showNote(outcome.note, name);
            }
        });
    }

    loadData(bytes, name, mass) {
        this.loading = true;
        try {
            return this.lesson.loadData(bytes, name, mass);
        } finally {
            this.loading = false;
        }
    }

    // The star mass for `file`, as typed, or null when cancelled.
    askStarMass(file) {
        this.closeStarMassQuestion(null);
        const back = document.activeElement;
        const cover = document.createElement('div');
        cover.id = 'StarMassQuestion';
        const box = document.createElement('div');
        box.className = 'box';
        box.setAttribute('role', 'dialog');
        box.setAttribute('aria-modal', 'true');
        const title = document.createElement('p');
        title.className = 'title';
        title.id = 'StarMassTitle';
        title.textContent = this.texts.AskStarMassTitle;
        box.setAttribute('aria-labelledby', title.id);
        const question = document.createElement('label');
        question.htmlFor = 'StarMassInput';
        question.textContent = this.texts.AskStarMass.replace('%1', file);
        const p = document.createElement('p');
        p.appendChild(question);
        const input = document.createElement('input');
        input.type = 'text';
        input.id = 'StarMassInput';
        input.className = 'control field';
        input.setAttribute('autocomplete', 'off');
        input.spellcheck = false;
        const button = (id, caption) => {
            const b = document.createElement('button');
            b.type = 'button';
            b.id = id;
            b.className = 'control';
            b.textContent = caption;
            return b;
        };
        const cancel = button('StarMassCancel', this.texts.CommandCancel);
        const ok = button('StarMassOk', 'OK');
        box.append(title, p, input, cancel, ok);
        cover.appendChild(box);
        this.stage.appendChild(cover);
        return new Promise((resolve) => {
            this.massQuestion = { cover, resolve, back };
            ok.addEventListener('click', () => this.closeStarMassQuestion(input.value));
            cancel.addEventListener('click', () => this.closeStarMassQuestion(null));
            box.addEventListener('keydown', (ev) => {
                if (ev.key === 'Enter' && ev.target === input) {
                    this.closeStarMassQuestion(input.value);
                } else if (ev.key === 'Escape') {
                    this.closeStarMassQuestion(null);
                } else if (ev.key === 'Tab') {
                    // The keyboard stays in the question while it is open.
                    const stops = [input, cancel, ok];
                    const at = stops.indexOf(document.activeElement);
                    stops[(at + (ev.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
                } else {
                    return;
                }
                ev.preventDefault();
                ev.stopPropagation();
            });
            input.focus({ preventScroll: true });
        });
    }

    closeStarMassQuestion(answer) {
        const q = this.massQuestion;
        if (!q) {
            return;
        }
        this.massQuestion = null;
        q.cover.remove();
        if (q.back && q.back.isConnected) {
            q.back.focus({ preventScroll: true });
        }
        q.resolve(answer);
    }

    // "Ende": a page cannot close its tab; it starts over at the intro.
    end() {
        this.lesson.quit();
        if (this.closeRequested) {
            this.start();
        }
    }

    // The page the lesson has over the others, or null.
    topmostPage() {
        const page = this.lesson.topmostPage();
        return page < 0 ? null : this.e[PageNames[page]];
    }

    // The page that covers the window for the keys: "Masse und Neigung"
    // covers only the fit panel, so the one beneath it counts.
    coveringPage() {
        const page = this.topmostPage();
        if (page !== this.e.MassPage) {
            return page;
        }
        return this.lesson.isPageOpen(1) ? this.e.Panel6
            : this.lesson.isPageOpen(0) ? this.e.Panel4 : null;
    }

    // A page's or the dialog's own keyboard stops, in the order the browser
    // tabs through them: the document's.
    tabStops(page) {
        return [...page.querySelectorAll('*')].filter(
            (el) => el.tabIndex >= 0 && !el.disabled && el.getClientRects().length > 0);
    }

    installKeys() {
        // While a page covers the window, the keys act on the page: Tab goes
        // round its buttons, and no key reaches a control beneath it (the
        // hidden sliders once drew curves nobody asked for). Escape and F1
        // go on to the handler below. The fit panel lies beside the pages,
        // never under one: its keys work as always.
        // The least-squares dialog is a window of its own: with the keyboard
        // in it, Tab goes round its buttons, over a page as well.
        document.addEventListener('keydown', (ev) => {
            const dialog = this.lesson ? this.e.LeastSquaresDialog : null;
            const inDialog = dialog && dialog.contains(document.activeElement);
            const page = inDialog ? dialog : this.lesson ? this.coveringPage() : null;
            if (!page || ev.key === 'Escape' || ev.key === 'F1' ||
                (this.massQuestion && this.massQuestion.cover.contains(ev.target))) {
                return;
            }
            const target = ev.target instanceof Element ? ev.target : null;
            // WebKitGTK names Shift+Tab's key "Unidentified"; its code is Tab.
            if (ev.key === 'Tab' || ev.code === 'Tab') {
                const stops = this.tabStops(page);
                if (stops.length) {
                    const at = stops.indexOf(document.activeElement);
                    const step = ev.shiftKey ? stops.length - 1 : 1;
                    const next = at < 0 ? (ev.shiftKey ? stops.length - 1 : 0) : (at + step) % stops.length;
                    stops[next].focus();
                }
                ev.preventDefault();
                ev.stopPropagation();
                return;
            }
            if (target && (page.contains(target) || this.e.FitPanel.contains(target) ||
                this.e.MassPage.contains(target))) {
                return;
            }
            if (target && this.stage.contains(target)) {
                ev.preventDefault();
                ev.stopPropagation();
            }
        }, true);
        document.addEventListener('keydown', (ev) => {
            if (!this.lesson || this.massQuestion) {
                return;
            }
            if (ev.key === 'Escape') {
                if (this.results.closeTopmost()) {
                    ev.preventDefault();
                    return;
                }
                this.command(() => this.lesson.closeTopmost());
                ev.preventDefault();
            } else if (ev.key === 'F1') {
                this.command(() => this.lesson.showHowTo());
                ev.preventDefault();
            }
        });
    }

    installScaling() {
        window.addEventListener('resize', () => this.fitToViewport());
    }

    // The whole window scaled to the viewport, keeping its proportions; in
    // portrait it takes the width and the rest scrolls.
    fitToViewport() {
        const viewport = document.getElementById('Viewport');
        const vw = document.documentElement.clientWidth || window.innerWidth;
        const vh = document.documentElement.clientHeight || window.innerHeight;
        const w = this.client.width;
        const h = this.client.height;
        const portrait = vh > vw;
        const scale = portrait ? vw / w : Math.min(vw / w, vh / h);
        this.scale = scale;
        const left = Math.max(0, (vw - w * scale) / 2);
        const top = portrait ? 0 : Math.max(0, (vh - h * scale) / 2);
        this.stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
        // Whole device pixels per picture pixel keep their edges; any other
        // ratio is smoothed, so that a one-pixel line stays even.
        const device = scale * (window.devicePixelRatio || 1);
        this.stage.classList.toggle('scaled-up',
            device >= 2 && Math.abs(device - Math.round(device)) < 1e-6);
        viewport.classList.toggle('scrolls', portrait && h * scale > vh);
        viewport.style.height = '';
        // Room to scroll to the bottom of a window taller than the screen.
        viewport.firstElementChild.style.marginBottom = '0';
        this.stage.parentElement.style.minHeight = `${Math.ceil(h * scale)}px`;
    }

    setText(name, text) {
        const e = this.e[name];
        const span = e.querySelector('.text');
        (span || e).textContent = text;
        fitCaption(e, this.ui.descriptions.get(name));
    }

    setHtml(name, html) {
        const e = this.e[name];
        const span = e.querySelector('.text');
        (span || e).innerHTML = html;
    }

    setField(name, text) {
        const e = this.e[name];
        e.value = text;
        // The first character at the left edge, for every changed field at
        // once before the next frame: each scroll forces a layout of its own.
        if (!this.fieldsToRewind) {
            this.fieldsToRewind = new Set();
            requestAnimationFrame(() => {
                this.fieldsToRewind.forEach((field) => {
                    field.scrollLeft = 0;
                });
                this.fieldsToRewind = null;
            });
        }
        this.fieldsToRewind.add(e);
    }

    fitPanelEmpty(verdictNote) {
        for (const f of ['RmsEdit', 'ChiSquareEdit', 'MassFunctionEdit', 'MinimumMassEdit']) {
            this.setField(f, '');
        }
        for (const l of ['FitNote', 'MinimumMassNote', 'VerdictLabel']) {
            this.setText(l, '');
        }
        this.setText('VerdictNote', verdictNote);
    }

    clearOverlay() {
        this.fittedCurve = null;
        this.overlayCanvas.getContext('2d').clearRect(0, 0, ChartArea.width, ChartArea.height);
    }

    drawOverlay() {
        const context = this.overlayCanvas.getContext('2d');
        context.clearRect(0, 0, ChartArea.width, ChartArea.height);
        drawFittedCurve(context, this.fittedCurve);
    }

    hideDialog() {
        const dialog = this.e.LeastSquaresDialog;
        const hadFocus = dialog.contains(document.activeElement);
        dialog.classList.add('hidden');
        if (hadFocus) {
            this.giveKeyboardBack();
        }
    }

    giveKeyboardBack() {
        const back = this.focusBeforePage && this.focusBeforePage.isConnected &&
            this.focusBeforePage.offsetParent !== null ? this.focusBeforePage
            : this.ui.sliders.ScrollBar1.element;
        back.focus({ preventScroll: true });
    }

    showSaveNote(path) {
        const name = path.split(/[\\/]/).pop();
        this.showNote(this.texts.WindowSaved.replace('%1', name), path);
    }

    // A short note at the chart area's lower right corner that fades.
    showNote(text, toolTip) {
        const note = this.e.SaveNote;
        this.setText('SaveNote', text);
        note.title = toolTip;
        note.classList.remove('hidden', 'fading');
        note.classList.remove('wrapped');
        note.style.width = 'auto';
        note.style.height = 'auto';
        const area = this.ui.descriptions.get('SaveNote');
        const w = Math.min(note.offsetWidth, area.width - 12);
        // A loaded file's note is longer than the chart is wide: it wraps.
        note.classList.toggle('wrapped', note.offsetWidth > w);
        note.style.width = `${w}px`;
        const h = note.offsetHeight;
        note.style.left = `${area.left + area.width - w - 5}px`;
        note.style.top = `${area.top + area.height - h - 3}px`;
        clearTimeout(this.saveNoteTimer);
        this.saveNoteTimer = setTimeout(() => note.classList.add('fading'), SaveNoteShownMs);
    }

    // The lesson's view: what each call shows.
    view() {
        const p = this;
        const slider = (i) => p.ui.sliders[SliderNames[i]];
        return {
            sliderPosition: (i) => slider(i).value,
            isRadioChecked: (s) => {
                const system = p.systemById(s);
                if (!system) {
                    return false;
                }
                return system.dataSystem ? p.listChosen === s
                    : p.ui.radios[`RadioButton${system.radioButton}`].checked;
            },
            setFieldText: (f, text) => p.setField(FieldNames[f], text),
            paintChartArea: (bytes, width, height) => {
                // R G B A bytes in the core's memory, read before this returns.
                const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
                const image = new ImageData(pixels, width, height);
                p.chartCanvas.getContext('2d').putImageData(image, 0, 0);
                p.chartShown = true;
                p.clearOverlay(); // a new drawing: the red curve belonged to the old one
            },
            showFitReport: (t) => {
                p.setField('RmsEdit', t.rms);
                p.setField('ChiSquareEdit', t.chiSquare);
                p.setText('FitNote', t.fitNote);
                p.setField('MassFunctionEdit', t.massFunction);
                p.setField('MinimumMassEdit', t.minimumMass);
                p.setText('MinimumMassNote', t.minimumNote);
                p.setText('VerdictLabel', t.verdict);
                p.setText('VerdictNote', t.verdictNote);
            },
            moveSlider: (i, position) => slider(i).setValue(position),
            setSliderMaximum: (i, maximum) => slider(i).setMaximum(maximum),
            setCommandEnabled: (c, enabled) => {
                if (CommandNames[c] === 'ChooseSystem') {
                    // The whole system choice: radio buttons, list and loading a file.
                    for (const radio of Object.values(p.ui.radios)) {
                        radio.disabled = !enabled;
                    }
                    p.e.SystemList.disabled = !enabled;
                    p.e.LoadDataButton.disabled = !enabled;
                    p.choiceLocked = !enabled;
                    return;
                }
                p.e[CommandNames[c]].disabled = !enabled;
            },
            showTaskText: (text) => p.showTaskText(text),
            offerOnlySystem: (s, caption, tip) => p.offerOnlySystem(s, caption, tip),
            showChart: (s, nameHidden) => {
                const img = p.e.Image.querySelector('img');
                const system = p.systemById(s);
                // Once a task named a chart otherwise, charts are drawn when shown.
                p.chartsFollowTask = p.chartsFollowTask || nameHidden;
                if (system && (system.dataSystem || p.chartsFollowTask)) {
                    // No picture of it: drawn from its points each time it is
                    // chosen (a loaded file replaces its slot), and handed to
                    // the core, where the tracer draws over it.
                    const canvas = p.chartFromContent(s);
                    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
                    p.core.setChart(s, data.width, data.height, new Uint8Array(data.data.buffer));
                    img.src = canvas.toDataURL('image/png');
                } else {
                    img.src = p.pictures[system.exportName];
                }
                p.chartCanvas.getContext('2d').clearRect(0, 0, ChartArea.width, ChartArea.height);
                p.chartShown = false;
                p.clearOverlay();
            },
            showSystemChoice: (s) => p.showSystemChoice(s),
            showStarMass: (text) => p.setField('Edit8', text),
            clearFitReport: (verdictNote) => p.fitPanelEmpty(verdictNote),
            showPage: (page) => {
                if (PageNames[page] === 'Panel6') {
                    p.fillDataPage();
                    p.showDataPage();
                }
                if (page === MassPage) {
                    // It covers the fit panel: nothing beneath it may take the keyboard.
                    p.e.FitPanel.classList.add('hidden');
                }
                p.e[PageNames[page]].classList.remove('hidden');
            },
            hidePage: (page) => {
                const e = p.e[PageNames[page]];
                const hadFocus = e.contains(document.activeElement);
                e.classList.add('hidden');
                if (page === MassPage) {
                    p.e.FitPanel.classList.remove('hidden');
                }
                if (hadFocus) {
                    p.giveKeyboardBack();
                }
            },
            showMassView: (c) => {
                p.massView = c; // what it shows now
                drawMassView(p.massCanvas.getContext('2d'), c);
                const box = p.e.MassView;
                box.setAttribute('aria-valuenow', String(c.shown ? c.sliderPoint.inclination : 90));
                box.setAttribute('aria-valuetext', c.shown ? c.sliderText : c.advice);
                p.setText('MassViewText', c.shown ? massViewText(c) : c.advice);
                p.setText('MassViewNote', c.shown ? c.note : '');
            },
            showLeastSquaresFit: (fit) => {
                p.setText('LeastSquaresHeading', fit.heading);
                p.setText('LeastSquaresMessage', fit.message);
                for (let row = 1; row <= 11; ++row) {
                    const [name, value, tip] = fit.rows[row - 1] || ['', '', ''];
                    p.setText(`LeastSquaresRow${row}Name`, name);
                    p.setText(`LeastSquaresRow${row}Value`, value);
                    p.e[`LeastSquaresRow${row}Name`].title = tip;
                    p.e[`LeastSquaresRow${row}Value`].title = tip;
                }
                p.setText('LeastSquaresNote', '');
            },
            openLeastSquares: () => {
                const dialog = p.e.LeastSquaresDialog;
                if (!dialog.contains(document.activeElement)) {
                    p.focusBeforePage = document.activeElement;
                }
                dialog.classList.remove('hidden');
                const adopt = p.e.AdoptButton;
                (adopt.disabled ? p.e.CloseLeastSquaresButton : adopt).focus({ preventScroll: true });
            },
            closeLeastSquares: () => p.hideDialog(),
            setLeastSquaresNote: (note) => p.setText('LeastSquaresNote', note),
            showFittedCurve: (xy) => {
                p.fittedCurve = Float64Array.from(xy);
                p.drawOverlay();
            },
            askSavePath: (kind, system) => p.results.fileName(kind, system),
            writeResult: (request) => p.results.write(request),
            resultSaved: (path) => p.showSaveNote(path),
            reportFailure: (message) => p.results.showFailure(message,
                p.loading ? null : p.texts.WindowSaveFailedTitle),
            closeWindow: () => {
                p.closeRequested = true;
            },
        };
    }
}

async function main() {
    const core = await createCore();
    const { language, separator } = chooseLanguage(core);
    const pictures = picturesFor(language);
    // The charts' reading back waits until the frame that shows the intro
    // is out: it would otherwise run first and hold that frame back.
    let introOnScreen;
    const introFrame = new Promise((resolve) => {
        introOnScreen = resolve;
    });
    const decoding = core.systems().filter((system) => !system.dataSystem)
        .map((system) => decodedPixels(pictures[system.exportName], introFrame));
    const program = new Program(core, language, separator);
    // Captions are measured in the fonts the page carries: both faces are
    // in before the window is built.
    await Promise.all(['13px', 'bold 13px'].map((face) => document.fonts.load(`${face} "Liberation Sans"`)));
    program.start();
    performance.mark('intro-shown');
    requestAnimationFrame(() => setTimeout(introOnScreen, 0));
    await program.loadCharts(decoding);
    // For whoever drives the page (tests, a teacher's console): from here
    // on every command runs at once.
    window.schwarzeLoecher = program;
    performance.mark('charts-loaded');
}

main();
