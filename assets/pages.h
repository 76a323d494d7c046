// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <QImage>
#include <QRect>
#include <QString>

// The text pages, laid out from the rich-text sources in assets/pages/
// (one file per page and language, parts marked "<!-- part: NAME -->",
// formulas written as "{formula:NAME}") with the formulas drawn in. The
// German page is NAME.html, the English one NAME.en.html; both fill the same
// geometry.

inline constexpr int IntroPageWidth = 1028;
inline constexpr int IntroPageHeight = 686;
inline constexpr int DataPageWidth = 987;
inline constexpr int DataPageHeight = 620;
inline constexpr int HowToPageWidth = 987;
inline constexpr int HowToPageHeight = 620;
inline constexpr int AboutPageWidth = 987;
inline constexpr int AboutPageHeight = 620;

// The fixed geometry of the pages [px]; the texts that fill it come from
// the rich-text sources and may change. Rectangles are inclusive pixel
// ranges (QRect(QPoint(left, top), QPoint(right, bottom))).
namespace page {

// Intro page: a heading over a grey rule, two justified columns of text.
inline constexpr int IntroRuleRow = 52; // the rule: this row and the next
inline constexpr int IntroRuleLeft = 0;
inline constexpr int IntroRuleRight = 1020;
inline constexpr QRect IntroLeftColumn{QPoint(32, 63), QPoint(495, 684)};
// The right column's text stays above the window's controls on the page.
inline constexpr QRect IntroRightColumn{QPoint(538, 63), QPoint(1001, 568)};
// Blank: the window puts its own controls there ("zum Programm" in its
// frame, the credit label, the close button).
inline constexpr QRect IntroProgramButton{QPoint(675, 600), QPoint(859, 632)};
inline constexpr QRect IntroCredit{QPoint(867, 667), QPoint(1011, 682)};
inline constexpr QRect IntroCloseButton{QPoint(1011, 0), QPoint(1027, 24)};

// Data page: heading and rule over a paragraph, the sources in a black
// frame, the distances to the right.
inline constexpr int DataRuleRow = 51;
inline constexpr int DataRuleLeft = 29;
inline constexpr int DataRuleRight = 528;
inline constexpr QRect DataParagraph{QPoint(29, 62), QPoint(528, 160)};
inline constexpr QRect DataFrame{QPoint(21, 187), QPoint(536, 600)}; // the frame's own pixels
inline constexpr QRect DataSources{QPoint(31, 197), QPoint(526, 598)};
inline constexpr QRect DataDistances{QPoint(582, 62), QPoint(966, 176)};

// How-to page ("So geht's"): heading and rule across the page, the steps
// of a lesson in two columns below.
inline constexpr int HowToRuleRow = 51;
inline constexpr int HowToRuleLeft = 29;
inline constexpr int HowToRuleRight = 957;
inline constexpr QRect HowToLeftColumn{QPoint(29, 66), QPoint(476, 604)};
inline constexpr QRect HowToRightColumn{QPoint(510, 66), QPoint(957, 604)};

} // namespace page

// Where the laid-out text of each part ends (row below its last line), so
// that a test sees text that would run into a neighbour or off the page.
struct PageLayout {
    double header = 0;
    double left = 0;  // intro, how-to: left column; data: the paragraph under the heading
    double right = 0; // intro, how-to: right column; data: the distances
    double box = 0;   // data: the sources in the frame
};

// The resource a page is laid out from: "intro" -> ":/assets/pages/intro.html"
// in German, ":/assets/pages/intro.en.html" in English.
QString pageResource(const char* stem, Language language);

QImage renderIntroPage(Language language, PageLayout* layout = nullptr);
QImage renderDataPage(Language language, PageLayout* layout = nullptr);
QImage renderHowToPage(Language language, PageLayout* layout = nullptr);
// The data page of a system made from a data file (lesson/systempage.h), in
// the data page's size: heading and rule, its paragraphs, and what a
// prepared system shows; `layout->left` ends the text.
QImage renderSystemPage(SystemId system, Language language, PageLayout* layout = nullptr);
// "Über dieses Programm": not from a page source but from the core's
// content (lesson/about.h), in the how-to page's geometry.
QImage renderAboutPage(Language language, PageLayout* layout = nullptr);

// The German pages, as the window shows them.
inline QImage renderIntroPage(PageLayout* layout = nullptr) {
    return renderIntroPage(Language::German, layout);
}
inline QImage renderDataPage(PageLayout* layout = nullptr) {
    return renderDataPage(Language::German, layout);
}
inline QImage renderHowToPage(PageLayout* layout = nullptr) {
    return renderHowToPage(Language::German, layout);
}
