// SPDX-License-Identifier: GPL-3.0-or-later
// An orbit slider as the desktop's scroll bar works: arrows at both ends
// (one step), a click into the groove (ten steps toward it), the handle
// dragged, the keys (arrows one step, Page Up/Down ten, Home/End the ends).
// A finger takes it anywhere along its 40 px tall touch area and drags the
// handle there. Only the user's moves are reported; moves a command makes
// (setValue) are not.

const ArrowWidth = 12;
const MinimumHandle = 14;
const SingleStep = 1;
const PageStep = 10;
// Held down, an arrow or the groove repeats, as a scroll bar does.
const RepeatDelayMs = 400;
const RepeatIntervalMs = 50;

export class OrbitSlider {
    constructor(element, width, onUserMove) {
        this.element = element;
        this.width = width;
        this.onUserMove = onUserMove;
        this.minimum = 0;
        this.maximum = 99;
        this.value = 0;
        element.classList.add('slider');
        element.setAttribute('role', 'slider');
        element.setAttribute('aria-orientation', 'horizontal');
        const part = (cls) => {
            const d = document.createElement('div');
            d.className = cls;
            element.appendChild(d);
            return d;
        };
        this.sub = part('arrow sub');
        this.groove = part('groove');
        this.add = part('arrow add');
        this.handle = document.createElement('div');
        this.handle.className = 'handle';
        this.groove.appendChild(this.handle);
        element.addEventListener('keydown', (e) => this.keyDown(e));
        element.addEventListener('pointerdown', (e) => this.pointerDown(e));
        element.addEventListener('pointermove', (e) => this.pointerMove(e));
        element.addEventListener('pointerup', (e) => this.pointerEnd(e));
        element.addEventListener('pointercancel', (e) => this.pointerEnd(e));
        element.addEventListener('lostpointercapture', (e) => this.pointerEnd(e));
        this.drag = null;
        this.repeat = null;
        this.update();
    }

    // Limits `position` to the range; returns whether the value changed.
    setValue(position) {
        const v = Math.min(this.maximum, Math.max(this.minimum, Math.round(position)));
        if (v === this.value) {
            return false;
        }
        this.value = v;
        this.update();
        return true;
    }

    setRange(minimum, maximum) {
        this.minimum = minimum;
        this.maximum = Math.max(minimum, maximum);
        const before = this.value;
        this.value = Math.min(this.maximum, Math.max(this.minimum, this.value));
        this.update();
        return this.value !== before;
    }

    setMaximum(maximum) {
        return this.setRange(this.minimum, maximum);
    }

    // The user moved it: report only a real change.
    userSet(position) {
        if (this.setValue(position)) {
            this.onUserMove();
        }
    }

    grooveLength() {
        return this.width - 2 * ArrowWidth - 2; // inside the groove's border
    }

    handleLength() {
        const range = this.maximum - this.minimum;
        const length = Math.floor((PageStep * this.grooveLength()) / (range + PageStep));
        return Math.min(this.grooveLength(), Math.max(MinimumHandle, length));
    }

    handleLeft() {
        const range = this.maximum - this.minimum;
        const free = this.grooveLength() - this.handleLength();
        return range > 0 ? Math.round(((this.value - this.minimum) * free) / range) : 0;
    }

    update() {
        this.handle.style.width = `${this.handleLength()}px`;
        this.handle.style.left = `${this.handleLeft()}px`;
        this.element.setAttribute('aria-valuemin', String(this.minimum));
        this.element.setAttribute('aria-valuemax', String(this.maximum));
        this.element.setAttribute('aria-valuenow', String(this.value));
    }

    keyDown(e) {
        const steps = {
            ArrowLeft: -SingleStep,
            ArrowDown: -SingleStep,
            ArrowRight: SingleStep,
            ArrowUp: SingleStep,
            PageUp: PageStep,
            PageDown: -PageStep,
        };
        if (e.key in steps) {
            this.userSet(this.value + steps[e.key]);
        } else if (e.key === 'Home') {
            this.userSet(this.minimum);
        } else if (e.key === 'End') {
            this.userSet(this.maximum);
        } else {
            return;
        }
        e.preventDefault();
    }

    // Layout pixels from the left edge: the stage may be scaled.
    layoutX(e) {
        const box = this.element.getBoundingClientRect();
        return ((e.clientX - box.left) * this.width) / box.width;
    }

    valueAtHandleLeft(left) {
        const free = this.grooveLength() - this.handleLength();
        const range = this.maximum - this.minimum;
        return free > 0 ? this.minimum + (left * range) / free : this.minimum;
    }

    pointerDown(e) {
        if (e.button !== 0) {
            return;
        }
        this.element.focus({ preventScroll: true });
        e.preventDefault();
        const x = this.layoutX(e);
        const grooveX = x - ArrowWidth - 1;
        const left = this.handleLeft();
        const onHandle = grooveX >= left && grooveX < left + this.handleLength();
        if (onHandle || e.pointerType !== 'mouse') {
            // A finger (or pen) takes the handle where it touches.
            const grab = onHandle ? grooveX - left : this.handleLength() / 2;
            this.drag = { pointer: e.pointerId, grab };
            this.element.setPointerCapture(e.pointerId);
            if (!onHandle) {
                this.userSet(this.valueAtHandleLeft(grooveX - grab));
            }
            return;
        }
        let step;
        if (x < ArrowWidth) {
            step = () => this.userSet(this.value - SingleStep);
        } else if (x >= this.width - ArrowWidth) {
            step = () => this.userSet(this.value + SingleStep);
        } else {
            // Page toward the click until the handle reaches it.
            step = () => {
                const l = this.handleLeft();
                if (grooveX < l) {
                    this.userSet(this.value - PageStep);
                } else if (grooveX >= l + this.handleLength()) {
                    this.userSet(this.value + PageStep);
                }
            };
        }
        step();
        this.element.setPointerCapture(e.pointerId);
        this.startRepeat(step);
    }

    pointerMove(e) {
        if (!this.drag || e.pointerId !== this.drag.pointer) {
            return;
        }
        const grooveX = this.layoutX(e) - ArrowWidth - 1;
        this.userSet(this.valueAtHandleLeft(grooveX - this.drag.grab));
    }

    pointerEnd() {
        this.drag = null;
        this.stopRepeat();
    }

    startRepeat(step) {
        this.stopRepeat();
        const timer = { id: 0 };
        timer.id = setTimeout(function again() {
            step();
            timer.id = setTimeout(again, RepeatIntervalMs);
        }, RepeatDelayMs);
        this.repeat = timer;
    }

    stopRepeat() {
        if (this.repeat) {
            clearTimeout(this.repeat.id);
            this.repeat = null;
        }
    }
}
