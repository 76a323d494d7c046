// SPDX-License-Identifier: GPL-3.0-or-later
// The window built from its description: every control in its place with its
// caption, font, colours and keyboard position; its element id is its name.

import { OrbitSlider } from './slider.js';

// 0xAARRGGBB -> CSS.
export function cssColour(c) {
    const a = Math.floor(c / 0x1000000) & 0xff;
    const r = (c >>> 16) & 0xff;
    const g = (c >>> 8) & 0xff;
    const b = c & 0xff;
    return a === 0xff ? `rgb(${r}, ${g}, ${b})` : `rgba(${r}, ${g}, ${b}, ${(a / 255).toFixed(3)})`;
}

function place(element, d) {
    element.style.left = `${d.left}px`;
    element.style.top = `${d.top}px`;
    element.style.width = `${d.width}px`;
    element.style.height = `${d.height}px`;
}

function font(element, d) {
    element.style.fontSize = `${d.fontSize}px`;
    element.style.fontWeight = d.bold ? 'bold' : 'normal';
    element.dataset.fontSize = d.fontSize;
}

// Room a button's caption keeps from its edges: the focus border (2 px) and
// one pixel of air.
const ButtonEdge = 3;

let measurer = null;

// The caption's width in layout pixels, set in `element`'s font: measured in
// a span outside the scaled stage, so that it also works for a control that
// is not shown yet.
function captionWidth(element, text) {
    if (!measurer) {
        measurer = document.createElement('span');
        measurer.setAttribute('aria-hidden', 'true');
        measurer.style.cssText = 'position:absolute;left:-10000px;top:0;visibility:hidden;white-space:pre;';
        document.body.appendChild(measurer);
    }
    const style = getComputedStyle(element);
    for (const key of ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'fontKerning', 'letterSpacing']) {
        measurer.style[key] = style[key];
    }
    measurer.textContent = text;
    return measurer.getBoundingClientRect().width;
}

// The same face is a little wider in one engine than in another (WebKitGTK
// rounds every glyph's advance to a whole pixel): a one-line caption wider
// than its control is set just so much smaller that it fits, measured with
// the fonts the page carries (loaded before the window is built).
export function fitCaption(element, d) {
    if (!d || !element.dataset.fontSize || element.classList.contains('wrap')) {
        return;
    }
    const described = Number(element.dataset.fontSize);
    element.style.fontSize = `${described}px`;
    let text;
    let room;
    if (d.kind === 'Button') {
        text = element.textContent;
        room = d.width - 2 * ButtonEdge;
    } else if (d.kind === 'RadioButton') {
        const input = element.querySelector('input');
        text = element.textContent;
        room = d.width - parseFloat(getComputedStyle(input).width) -
            parseFloat(getComputedStyle(element).columnGap || '0');
    } else if (d.kind === 'Label') {
        text = element.textContent;
        room = d.width;
    } else {
        return;
    }
    if (!text) {
        return;
    }
    // Rounded advances do not scale exactly with the size: try again a
    // little smaller until it fits.
    for (let size = described, pass = 0; pass < 6; ++pass) {
        const width = captionWidth(element, text);
        if (width <= room) {
            return;
        }
        size = Math.floor(size * (room / width) * (pass === 0 ? 100 : 99)) / 100;
        element.style.fontSize = `${size}px`;
    }
}

// Dialogs' keyboard positions follow the window's: one document, one order.
const DialogTabOffset = 100;

// Tab follows the document's order, so each parent's children are put in
// the order of the first keyboard position inside them; a child without one
// goes just before the next that has one (a caption before its slider).
// They still cover each other as described, lowest first (z-index).
function orderForKeyboard(description, elements, windowOf) {
    const first = new Map();
    const lower = (name, position) => first.set(name, Math.min(first.get(name) ?? Infinity, position));
    // Children come after their parents: from the end, a child is done
    // before its parent.
    for (let i = description.length - 1; i >= 0; --i) {
        const d = description[i];
        if (d.tabPosition > 0) {
            lower(d.name, d.tabPosition + (windowOf(d.name) === 'Form1' ? 0 : DialogTabOffset));
        }
        if (d.parent && first.has(d.name)) {
            lower(d.parent, first.get(d.name));
        }
    }
    const children = new Map();
    for (const d of description) {
        const list = children.get(d.parent) ?? [];
        list.push(d.name);
        children.set(d.parent, list);
    }
    for (const list of children.values()) {
        let next = Infinity;
        const keyed = list.map((name, i) => {
            elements[name].style.zIndex = String(i);
            return { name, i };
        });
        for (let k = keyed.length - 1; k >= 0; --k) {
            next = first.get(keyed[k].name) ?? next;
            keyed[k].key = next;
        }
        keyed.sort((a, b) => a.key - b.key || a.i - b.i);
        const parent = elements[keyed[0].name].parentNode;
        for (const { name } of keyed) {
            parent.appendChild(elements[name]);
        }
    }
}

function makeElement(d, built) {
    let e;
    switch (d.kind) {
    case 'Window':
    case 'Panel':
    case 'Page':
    case 'Dialog':
        e = document.createElement('div');
        if (d.kind === 'Page') {
            e.classList.add('page');
        }
        if (d.kind === 'Dialog') {
            e.classList.add('dialog');
            e.setAttribute('role', 'dialog');
            e.setAttribute('aria-label', d.caption);
            const bar = document.createElement('div');
            bar.className = 'titlebar';
            bar.textContent = d.caption;
            e.appendChild(bar);
        }
        break;
    case 'Shape':
        e = document.createElement('div');
        e.classList.add('shape');
        e.style.borderColor = d.outline !== null ? cssColour(d.outline) : '#000';
        e.style.borderRadius = `${d.cornerRadius}px`;
        break;
    case 'Picture':
        e = document.createElement('div');
        e.classList.add('picture');
        e.appendChild(document.createElement('img')).alt = '';
        break;
    case 'Canvas':
        e = document.createElement('div');
        e.classList.add('canvasbox');
        break;
    case 'Label':
    case 'Note': {
        e = document.createElement('div');
        e.classList.add('label');
        if (d.wordWrap) {
            e.classList.add('wrap');
        }
        if (d.textAtTop) {
            e.classList.add('top');
        }
        const text = document.createElement('span');
        text.className = 'text';
        text.textContent = d.caption;
        e.appendChild(text);
        if (d.kind === 'Note') {
            e.classList.add('savenote');
        }
        break;
    }
    case 'Button':
        e = document.createElement('button');
        e.type = 'button';
        e.textContent = d.caption;
        break;
    case 'Slider':
        e = document.createElement('div');
        built.sliders[d.name] = new OrbitSlider(e, d.width, () => built.onSliderMoved(d.name));
        break;
    case 'Field':
        e = document.createElement('input');
        e.type = 'text';
        e.readOnly = true;
        e.classList.add('field');
        if (d.noPadding) {
            e.classList.add('nopadding');
        }
        e.setAttribute('autocomplete', 'off');
        e.spellcheck = false;
        break;
    case 'RadioButton': {
        // The label takes the place; the radio button itself carries the name.
        e = document.createElement('label');
        e.classList.add('radio');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = 'system';
        input.id = d.name;
        e.appendChild(input);
        e.appendChild(document.createTextNode(d.caption));
        built.radios[d.name] = input;
        break;
    }
    case 'Choice': {
        // The caption stands in the list as its first entry while none of
        // its systems is chosen; it is no system itself.
        e = document.createElement('select');
        e.classList.add('choice');
        const placeholder = document.createElement('option');
        placeholder.value = '';
        placeholder.textContent = d.caption;
        placeholder.disabled = true;
        placeholder.selected = true;
        e.appendChild(placeholder);
        break;
    }
    default:
        e = document.createElement('div');
    }
    return e;
}

// The element that takes the keyboard: the radio button inside its label.
function focusTarget(d, e) {
    return d.kind === 'RadioButton' ? e.querySelector('input') : e;
}

function applyDescription(d, e) {
    e.classList.add('control');
    if (d.kind !== 'RadioButton') {
        e.id = d.name;
    } else {
        e.id = `${d.name}Label`;
    }
    if (d.kind === 'Window') {
        e.style.width = `${d.width}px`;
        e.style.height = `${d.height}px`;
    } else {
        place(e, d);
    }
    if (d.kind !== 'Slider' && d.kind !== 'Picture' && d.kind !== 'Canvas' && d.kind !== 'Shape') {
        font(e, d);
    }
    if (d.textColour !== null) {
        e.style.color = cssColour(d.textColour);
    }
    if (d.background !== null) {
        e.style.backgroundColor = cssColour(d.background);
    }
    if (d.toolTip) {
        e.title = d.toolTip;
    }
    // A field is named by the captions beside it, as a reader sees it.
    if (d.captionedBy) {
        e.setAttribute('aria-labelledby', d.captionedBy);
    } else if (d.accessibleName) {
        e.setAttribute('aria-label', d.accessibleName);
    }
    // A named text the program writes (the verdict) is what it reports: a
    // status, read out when it changes.
    if (d.accessibleName && (d.kind === 'Label' || d.kind === 'Note')) {
        e.setAttribute('role', 'status');
    }
    // The keyboard order is the document's (orderForKeyboard).
    const target = focusTarget(d, e);
    if (d.tabPosition > 0) {
        target.tabIndex = 0;
    } else if (d.kind === 'Button' || d.kind === 'Field' || d.kind === 'RadioButton' ||
        d.kind === 'Choice') {
        target.tabIndex = -1;
    }
    if (!d.shownAtStart) {
        e.classList.add('hidden');
    }
}

// Builds every control under `stage`. Returns the controls by name, the
// sliders and the radio buttons.
export function buildWindow(description, stage, onSliderMoved) {
    const byName = new Map(description.map((d) => [d.name, d]));
    const windowOf = (name) => {
        let d = byName.get(name);
        while (d.parent) {
            d = byName.get(d.parent);
        }
        return d.name;
    };
    const built = {
        elements: {},
        descriptions: byName,
        sliders: {},
        radios: {},
        onSliderMoved,
    };
    for (const d of description) {
        const e = makeElement(d, built);
        applyDescription(d, e);
        built.elements[d.name] = e;
        const parent = d.parent ? built.elements[d.parent] : stage;
        parent.appendChild(e);
        fitCaption(e, d);
    }
    orderForKeyboard(description, built.elements, windowOf);
    return built;
}
