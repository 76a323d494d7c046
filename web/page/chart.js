// SPDX-License-Identifier: GPL-3.0-or-later
// A chart drawn on a canvas from the core's description of it (the core's
// chartContent): axes, ticks and labels where the description puts them,
// the markers at the tracer's pixels, error bars where it asks for them.
// The four systems' charts are shown as the pictures the desktop renderer
// drew; this draws a chart the page has no picture of.

const Sans = '"Liberation Sans", sans-serif';
const TickLength = 5;
const LabelPixelSize = 14;
const TitlePixelSize = 15;

function font(size, bold = false, italic = false) {
    return `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${size}px ${Sans}`;
}

export function drawChart(context, c) {
    context.save();
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, c.width, c.height);
    if (c.grid) {
        context.fillStyle = c.gridColour;
        for (const t of c.dayLabels) {
            if (t.value > 0) {
                context.fillRect(t.pixel, c.velocityTopRow, 1, c.velocityBottomRow - c.velocityTopRow);
            }
        }
    }
    const radius = c.markerDiameter / 2;
    if (c.errorBars) {
        context.strokeStyle = c.markerColour;
        context.lineWidth = 1;
        context.beginPath();
        for (const p of c.points) {
            if (Number.isFinite(p.sigma)) {
                const half = p.sigma * c.pixelsPerKmS;
                context.moveTo(p.x, p.y - half);
                context.lineTo(p.x, p.y + half);
            }
        }
        context.stroke();
    }
    // Markers as one shape, so that overlapping discs merge without seams.
    context.fillStyle = c.markerColour;
    context.beginPath();
    for (const p of c.points) {
        context.moveTo(p.x + radius, p.y);
        context.arc(p.x, p.y, radius, 0, 2 * Math.PI);
    }
    context.fill('nonzero');

    // Axes and ticks, whole pixels.
    const origin = c.originColumn;
    context.fillStyle = '#000000';
    context.fillRect(origin, c.velocityTopRow, 1, c.velocityBottomRow - c.velocityTopRow + 1);
    context.fillRect(origin, c.zeroRow, c.timeAxisEnd - origin + 1, 1);
    for (const t of c.velocityLabels) {
        context.fillRect(c.velocityTicksLeft ? origin - TickLength : origin + 1, t.pixel, TickLength, 1);
    }
    for (const t of c.dayLabels) {
        if (t.value !== 0) {
            context.fillRect(t.pixel, c.dayTicksBelow ? c.zeroRow + 1 : c.zeroRow - TickLength, 1, TickLength);
        }
    }

    // Labels: velocities right-aligned, days centred on their ticks unless
    // a marker stands in the label's place.
    context.font = font(LabelPixelSize);
    context.textBaseline = 'alphabetic';
    const digits = context.measureText('0123456789');
    const digitHeight = digits.actualBoundingBoxAscent;
    context.fillStyle = c.velocityLabelColour;
    context.textAlign = 'right';
    for (const t of c.velocityLabels) {
        context.fillText(t.text, c.labelRightEdge, t.pixel + 0.5 + digitHeight / 2);
    }
    context.fillStyle = '#000000';
    context.textAlign = 'left';
    for (const t of c.dayLabels) {
        const width = context.measureText(t.text).width;
        const left = t.pixel + 0.5 - width / 2;
        const covered = c.points.some((p) => p.x >= left - radius && p.x <= left + width + radius
            && p.y >= c.dayLabelTop - radius && p.y <= c.dayLabelTop + digitHeight + radius);
        if (!covered) {
            context.fillText(t.text, left, c.dayLabelTop + digitHeight);
        }
    }
    const captionWidth = context.measureText(c.velocityCaption).width;
    context.save();
    context.translate(origin + 23, c.velocityCaptionTop + captionWidth);
    context.rotate(-Math.PI / 2);
    context.fillText(c.velocityCaption, 0, 0);
    context.restore();

    const box = c.timeCaptionBox;
    context.font = font(c.timeCaptionPixelSize);
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillText(c.timeCaption, box.left + box.width / 2, box.top + box.height / 2);

    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    context.font = font(TitlePixelSize, c.boldTitle);
    const leadWidth = context.measureText(c.titleLead).width;
    context.font = font(TitlePixelSize, c.boldTitle, true);
    const nameWidth = context.measureText(c.titleName).width;
    const left = Math.round(c.titleCentre - (leadWidth + nameWidth) / 2);
    context.font = font(TitlePixelSize, c.boldTitle);
    context.fillText(c.titleLead, left, c.titleBaseline);
    context.font = font(TitlePixelSize, c.boldTitle, true);
    context.fillText(c.titleName, left + leadWidth, c.titleBaseline);
    context.restore();
}
