// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages.h"

#include "lesson/about.h"
#include "lesson/systempage.h"

#include "formula.h"
#include "resources.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <map>

namespace {

using namespace formula;

const QColor FormulaBlue(0, 0, 255);
constexpr double LineSpacing = 21.5; // [px], baseline to baseline
constexpr int TextPixelSize = 15;
constexpr int FormulaObjectType = QTextFormat::UserObject + 1;
constexpr int FormulaIdProperty = QTextFormat::UserProperty + 1;

Style formulaStyle(double pixelSize) {
    return {assetFonts().serif, pixelSize, FormulaBlue};
}

// v_z(phi(t)) = - 2 pi a M sin(i) / (T (M + m) sqrt(1 - e^2)) (cos(phi(t) + omega) + e cos(omega))
Box velocityFormula() {
    const Style s = formulaStyle(17);
    const Style small = s.scaled(0.7);
    const QString dot = QStringLiteral(" \u00b7 ");
    const Box numerator =
        text(s, QStringLiteral("2\u03c0") + dot + "a" + dot + "M" + dot + QStringLiteral("sin(i)"));
    const Box denominator =
        row({text(s, QStringLiteral("T") + dot + "(M + m)" + dot),
             root(s, row({text(s, "1 \u2212 "), superscript(s, text(s, "e"), text(small, "2"))}))});
    return row({subscript(s, text(s, "v"), text(small, "z")),
                text(s, QStringLiteral("(\u03c6(t)) = \u2212 ")),
                fraction(s, numerator, denominator), text(s, dot),
                text(s, QStringLiteral("(cos(\u03c6(t) + \u03c9) + e") + dot +
                            QStringLiteral("cos(\u03c9))"))});
}

// a = (G (m + M) T^2 / 4 pi^2)^(1/3)
Box keplerFormula() {
    const Style s = formulaStyle(15);
    const Style small = s.scaled(0.7);
    const QString dot = QStringLiteral(" \u00b7 ");
    const Box numerator = row({text(s, QStringLiteral("G") + dot + "(m + M)" + dot),
                               superscript(s, text(s, "T"), text(small, "2"))});
    const Box denominator =
        row({text(s, QStringLiteral("4")),
             superscript(s, text(s, QStringLiteral("\u03c0")), text(small, "2"))});
    return row({text(s, "a = "), superscript(s, parens(s, fraction(s, numerator, denominator)),
                                             text(small, "1/3"))});
}

// d phi / dt = (2 pi / T) (1 + e cos(phi(t)))^2 / (sqrt(1 - e^2))^3
Box angleStepFormula() {
    const Style s = formulaStyle(17);
    const Style small = s.scaled(0.7);
    const QString dot = QStringLiteral(" \u00b7 ");
    const Box phiDot = dotAccent(s, text(s, QStringLiteral("\u03c6")));
    const Box numerator =
        superscript(s, text(s, QStringLiteral("(1 + e") + dot + QStringLiteral("cos(\u03c6(t)))")),
                    text(small, "2"));
    const Box denominator =
        superscript(s,
                    parens(s, root(s, row({text(s, "1 \u2212 "),
                                           superscript(s, text(s, "e"), text(small, "2"))}))),
                    text(small, "3"));
    return row({phiDot, text(s, " = "),
                fraction(s, text(s, QStringLiteral("2\u03c0")), text(s, "T")), text(s, dot),
                fraction(s, numerator, denominator)});
}

const std::map<QString, Box>& formulas() {
    static const std::map<QString, Box> all{
        {QStringLiteral("velocity"), velocityFormula()},
        {QStringLiteral("kepler"), keplerFormula()},
        {QStringLiteral("anglestep"), angleStepFormula()},
    };
    return all;
}

// Lets a formula stand in the text like a glyph: "{formula:velocity}" in the
// page source becomes this object.
class FormulaObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const Box& box = formulas().at(format.stringProperty(FormulaIdProperty));
        return {box.width, box.ascent + box.descent};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const Box& box = formulas().at(format.stringProperty(FormulaIdProperty));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        box.draw(*painter, QPointF(rect.left(), rect.top() + box.ascent));
        painter->restore();
    }
};

QFont sans(int pixelSize) {
    QFont font(assetFonts().sans);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The parts of a page source, each introduced by a line "<!-- part: NAME -->".
std::map<QString, QString> pageParts(const QString& resource) {
    initAssetResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("page text %s missing", qPrintable(resource));
    }
    const QString source = QString::fromUtf8(file.readAll());
    static const QRegularExpression marker(QStringLiteral("<!--\\s*part:\\s*([a-z]+)\\s*-->"));
    std::map<QString, QString> parts;
    QRegularExpressionMatchIterator it = marker.globalMatch(source);
    QString name;
    qsizetype start = -1;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (start >= 0) {
            parts[name] = source.mid(start, m.capturedStart() - start);
        }
        name = m.captured(1);
        start = m.capturedEnd();
    }
    if (start >= 0) {
        parts[name] = source.mid(start);
    }
    return parts;
}

struct TextBox {
    QString html;
    QPointF topLeft;
    double width = 0;
    int pixelSize = TextPixelSize;
    double lineSpacing = LineSpacing;
};

// Lays out one part of a page, draws it and returns its height.
double drawText(QPainter& painter, QPaintDevice* device, const TextBox& box) {
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(device);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(sans(box.pixelSize));
    doc.setDefaultStyleSheet(QStringLiteral("p { margin: 0; text-align: justify; }"
                                            "p.formula { text-align: center; }"
                                            "p.centre { text-align: center; }"));
    FormulaObject handler;
    doc.documentLayout()->registerHandler(FormulaObjectType, &handler);
    doc.setHtml(box.html);
    doc.setTextWidth(box.width);

    // Formulas in the source as "{formula:NAME}".
    static const QRegularExpression placeholder(QStringLiteral("\\{formula:([a-z]+)\\}"));
    for (QTextCursor c = doc.find(placeholder); !c.isNull(); c = doc.find(placeholder, c)) {
        const QString name = placeholder.match(c.selectedText()).captured(1);
        if (formulas().count(name) == 0) {
            qFatal("unknown formula %s in a page text", qPrintable(name));
        }
        QTextCharFormat format;
        format.setObjectType(FormulaObjectType);
        format.setProperty(FormulaIdProperty, name);
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        c.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    // Baseline to baseline as set, taller only where a formula needs it.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(box.lineSpacing, QTextBlockFormat::MinimumHeight);
        if (!(format.alignment() & Qt::AlignHCenter)) {
            format.setAlignment(Qt::AlignJustify);
        }
        c.setBlockFormat(format);
    }
    painter.save();
    painter.translate(box.topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
    return doc.size().height();
}

QImage whitePage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dpi: the page is laid out in pixels
    image.setDotsPerMeterY(3780);
    image.fill(qRgb(255, 255, 255));
    return image;
}

void drawRule(QPainter& painter, int left, int right, int row) {
    painter.fillRect(QRect(left, row, right - left + 1, 1), QColor(160, 160, 160));
    painter.fillRect(QRect(left, row + 1, right - left + 1, 1), QColor(227, 227, 227));
}

// A page with a heading, a rule under it and two columns of text: the
// intro page and the how-to page.
struct TwoColumnPage {
    QString resource;
    QString headingPart; // the name of the heading's part in the page file
    QSize size;
    QPointF headingAt;
    double headingWidth = 0;
    int ruleLeft = 0;
    int ruleRight = 0;
    int ruleRow = 0;
    QRect left;
    QRect right;
};

QImage renderTwoColumnPage(const TwoColumnPage& page, PageLayout* result) {
    QImage image = whitePage(page.size.width(), page.size.height());
    auto parts = pageParts(page.resource);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PageLayout layout;
    layout.header = drawText(painter, &image,
                             {parts[page.headingPart], page.headingAt, page.headingWidth, 17, 24});
    drawRule(painter, page.ruleLeft, page.ruleRight, page.ruleRow);
    layout.left =
        page.left.top() +
        drawText(painter, &image, {parts["left"], page.left.topLeft(), double(page.left.width())});
    layout.right = page.right.top() +
                   drawText(painter, &image,
                            {parts["right"], page.right.topLeft(), double(page.right.width())});
    painter.end();
    if (result) {
        *result = layout;
    }
    return image;
}

} // namespace

QString pageResource(const char* stem, Language language) {
    // The source language's page is NAME.html, every other language's NAME.CODE.html.
    const QString suffix =
        language == languages().front()
            ? QStringLiteral(".html")
            : QStringLiteral(".%1.html").arg(QLatin1String(languageCode(language)));
    return QStringLiteral(":/assets/pages/") + QLatin1String(stem) + suffix;
}

QImage renderIntroPage(Language language, PageLayout* result) {
    return renderTwoColumnPage({pageResource("intro", language),
                                QStringLiteral("header"),
                                {IntroPageWidth, IntroPageHeight},
                                {0, 12},
                                IntroPageWidth - 16.0,
                                page::IntroRuleLeft,
                                page::IntroRuleRight,
                                page::IntroRuleRow,
                                page::IntroLeftColumn,
                                page::IntroRightColumn},
                               result);
}

QImage renderDataPage(Language language, PageLayout* result) {
    QImage image = whitePage(DataPageWidth, DataPageHeight);
    auto parts = pageParts(pageResource("data", language));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PageLayout layout;
    layout.header = drawText(painter, &image, {parts["heading"], {29, 11}, 500, 17, 24});
    drawRule(painter, page::DataRuleLeft, page::DataRuleRight, page::DataRuleRow);
    const QRect paragraph = page::DataParagraph;
    layout.left = paragraph.top() + drawText(painter, &image,
                                             {parts["text"], paragraph.topLeft(),
                                              double(paragraph.width()), 14, 19.5});
    const QRect frame = page::DataFrame;
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), Qt::black);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), Qt::black);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), Qt::black);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), Qt::black);
    const QRect sources = page::DataSources;
    layout.box = sources.top() +
                 drawText(painter, &image,
                          {parts["sources"], sources.topLeft(), double(sources.width()), 13, 18.5});
    const QRect distances = page::DataDistances;
    layout.right = distances.top() +
                   drawText(painter, &image,
                            {parts["distances"], distances.topLeft(), double(distances.width())});
    painter.end();
    if (result) {
        *result = layout;
    }
    return image;
}

QImage renderSystemPage(SystemId system, Language language, PageLayout* result) {
    const SystemPage content = systemPage(system, language);
    QImage image = whitePage(DataPageWidth, DataPageHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto escaped = [](const std::string& s) {
        return QString::fromUtf8(s.c_str()).toHtmlEscaped();
    };
    PageLayout layout;
    const double width = page::HowToRuleRight - page::HowToRuleLeft + 1;
    layout.header = drawText(painter, &image,
                             {QStringLiteral("<b>%1</b>").arg(escaped(content.heading)),
                              {double(page::HowToRuleLeft), 11},
                              width,
                              17,
                              24});
    drawRule(painter, page::HowToRuleLeft, page::HowToRuleRight, page::HowToRuleRow);
    QString html;
    for (const std::string& p : content.paragraphs) {
        html += QStringLiteral("<p style=\"margin-bottom: 8px\">%1</p>").arg(escaped(p));
    }
    if (!content.lessonHeading.empty()) {
        html += QStringLiteral("<p style=\"margin-top: 10px; margin-bottom: 4px\"><b>%1</b></p>")
                    .arg(escaped(content.lessonHeading));
        for (const std::string& p : content.lessonText) {
            html += QStringLiteral("<p>%1</p>").arg(escaped(p));
        }
    }
    layout.left = page::HowToLeftColumn.top() +
                  drawText(painter, &image,
                           {html, QPointF(page::HowToRuleLeft, page::HowToLeftColumn.top()), width,
                            14, 19.5});
    painter.end();
    if (result) {
        *result = layout;
    }
    return image;
}

QImage renderHowToPage(Language language, PageLayout* result) {
    return renderTwoColumnPage({pageResource("howto", language),
                                QStringLiteral("heading"),
                                {HowToPageWidth, HowToPageHeight},
                                {double(page::HowToRuleLeft), 11},
                                double(page::HowToRuleRight - page::HowToRuleLeft + 1),
                                page::HowToRuleLeft,
                                page::HowToRuleRight,
                                page::HowToRuleRow,
                                page::HowToLeftColumn,
                                page::HowToRightColumn},
                               result);
}

// The About page: heading and rule like the how-to page; the program, its
// licence and the parts on the left, the data's papers and where problems
// go on the right.
QImage renderAboutPage(Language language, PageLayout* result) {
    const AboutContent about = aboutContent(language);
    const auto escaped = [](const std::string& s) {
        return QString::fromUtf8(s.c_str()).toHtmlEscaped();
    };
    const auto paragraphs = [&](const std::vector<std::string>& items) {
        QString html;
        for (const std::string& item : items) {
            html += QStringLiteral("<p style=\"margin-top: 5px\">") + escaped(item) +
                    QStringLiteral("</p>");
        }
        return html;
    };
    const QString left =
        QStringLiteral("<p><b>") + escaped(about.program) +
        QStringLiteral("</b></p><p style=\"margin-top: 7px\">") + escaped(about.licence) +
        QStringLiteral("</p><p style=\"margin-top: 12px\"><b>") + escaped(about.partsHeading) +
        QStringLiteral("</b></p>") + paragraphs(about.parts);
    const QString right = QStringLiteral("<p><b>") + escaped(about.dataHeading) +
                          QStringLiteral("</b></p><p style=\"margin-top: 5px\">") +
                          escaped(about.data) + QStringLiteral("</p>") + paragraphs(about.papers) +
                          QStringLiteral("<p style=\"margin-top: 12px\">") + escaped(about.report) +
                          QStringLiteral("</p>");
    QImage image = whitePage(AboutPageWidth, AboutPageHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PageLayout layout;
    layout.header = drawText(painter, &image,
                             {QStringLiteral("<p class=\"centre\"><b>") + escaped(about.heading) +
                                  QStringLiteral("</b></p>"),
                              {double(page::HowToRuleLeft), 11},
                              double(page::HowToRuleRight - page::HowToRuleLeft + 1),
                              17,
                              24});
    drawRule(painter, page::HowToRuleLeft, page::HowToRuleRight, page::HowToRuleRow);
    const QRect l = page::HowToLeftColumn;
    const QRect r = page::HowToRightColumn;
    layout.left =
        l.top() + drawText(painter, &image, {left, l.topLeft(), double(l.width()), 13, 17.5});
    layout.right =
        r.top() + drawText(painter, &image, {right, r.topLeft(), double(r.width()), 13, 17.5});
    painter.end();
    if (result) {
        *result = layout;
    }
    return image;
}

#include "pages.moc"
