// SPDX-License-Identifier: GPL-3.0-or-later
// The view "Masse und Neigung" drawn on a canvas from the core's content
// (lesson/massview.h): where the axes, bands, line and points go is the
// core's; this draws them, as the desktop's renderer does.

const Sans = '"Liberation Sans", sans-serif';
const TickLength = 4;
const LabelPixelSize = 11;
const BandPixelSize = 10;

function paintAxes(context, c) {
    const p = c.plot;
    const right = p.left + p.width;
    const bottom = p.top + p.height;
    context.font = `${BandPixelSize}px ${Sans}`;
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (const b of c.bands) {
        context.fillStyle = b.colour;
        context.fillRect(p.left, b.top, p.width, b.bottom - b.top);
        if (b.bottom - b.top >= BandPixelSize) {
            context.fillStyle = '#404040';
            context.fillText(b.label, right - 4, (b.top + b.bottom) / 2);
        }
    }
    context.strokeStyle = c.gridColour;
    context.lineWidth = 1;
    context.beginPath();
    for (const t of c.massTicks) {
        context.moveTo(p.left, t.pixel);
        context.lineTo(right, t.pixel);
    }
    context.stroke();
    context.strokeStyle = '#000000';
    context.beginPath();
    context.moveTo(p.left, p.top);
    context.lineTo(p.left, bottom);
    context.lineTo(right, bottom);
    for (const t of c.massTicks) {
        context.moveTo(p.left - TickLength, t.pixel);
        context.lineTo(p.left, t.pixel);
    }
    for (const t of c.inclinationTicks) {
        context.moveTo(t.pixel, bottom);
        context.lineTo(t.pixel, bottom + TickLength);
    }
    context.stroke();
    context.fillStyle = '#000000';
    context.font = `${LabelPixelSize}px ${Sans}`;
    context.textBaseline = 'middle';
    context.textAlign = 'right';
    for (const t of c.massTicks) {
        context.fillText(t.text, p.left - TickLength - 2, t.pixel);
    }
    context.textBaseline = 'top';
    context.textAlign = 'center';
    for (const t of c.inclinationTicks) {
        context.fillText(t.text, t.pixel, bottom + TickLength + 2);
    }
    context.textBaseline = 'alphabetic';
    context.fillText(c.inclinationCaption, p.left + p.width / 2, c.height - 6);
    context.textAlign = 'left';
    context.fillText(c.massCaption, 4, p.top - 8);
}

function paintMarks(context, c) {
    const p = c.plot;
    context.save();
    context.beginPath();
    context.rect(p.left - 1, p.top - 1, p.width + 2, p.height + 2);
    context.clip();
    context.strokeStyle = c.lineColour;
    context.lineWidth = 2;
    context.lineCap = 'round';
    context.lineJoin = 'round';
    context.beginPath();
    c.line.forEach((q, i) => (i ? context.lineTo(q.x, q.y) : context.moveTo(q.x, q.y)));
    context.stroke();
    if (c.publishedPoint) {
        const q = c.publishedPoint;
        context.strokeStyle = c.publishedColour;
        context.lineWidth = 1;
        context.setLineDash([4, 3]);
        context.beginPath();
        context.moveTo(q.x, p.top);
        context.lineTo(q.x, p.top + p.height);
        context.stroke();
        context.setLineDash([]);
        context.lineWidth = 2;
        context.beginPath();
        context.arc(q.x, q.y, 6, 0, 2 * Math.PI);
        context.stroke();
        if (c.publishedMass) {
            const m = c.publishedMass;
            context.lineWidth = 1.5;
            context.beginPath();
            context.moveTo(m.x, c.publishedMassTop);
            context.lineTo(m.x, c.publishedMassBottom);
            context.moveTo(m.x - 4, m.y - 4);
            context.lineTo(m.x + 4, m.y + 4);
            context.moveTo(m.x - 4, m.y + 4);
            context.lineTo(m.x + 4, m.y - 4);
            context.stroke();
        }
    }
    context.restore();
    if (c.publishedMassOnAxis !== null) {
        const y = c.publishedMassOnAxis;
        context.fillStyle = c.publishedColour;
        context.beginPath();
        context.moveTo(p.left + 1, y);
        context.lineTo(p.left + 9, y - 5);
        context.lineTo(p.left + 9, y + 5);
        context.closePath();
        context.fill();
    }
    if (c.sliderPointInside) {
        const q = c.sliderPoint;
        context.fillStyle = c.sliderColour;
        context.strokeStyle = '#ffffff';
        context.lineWidth = 1.5;
        context.beginPath();
        context.arc(q.x, q.y, c.pointRadius, 0, 2 * Math.PI);
        context.fill();
        context.stroke();
    }
}

export function drawMassView(context, c) {
    context.save();
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, c.width, c.height);
    paintAxes(context, c);
    if (c.shown) {
        paintMarks(context, c);
    }
    context.restore();
}

// The texts below the canvas: what the line says, the sliders' point and
// what is published, a blank line between them.
export function massViewText(c) {
    return [c.explanation, c.sliderText, c.publishedText].filter((t) => t).join('\n\n');
}
