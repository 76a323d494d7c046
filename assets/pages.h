#pragma once

#include <QImage>

// The two text pages, laid out from the rich-text sources in assets/pages/
// (one file per page, parts marked "<!-- part: NAME -->", formulas written
// as "{formula:NAME}") with the formulas drawn in.

inline constexpr int IntroPageWidth = 1028;
inline constexpr int IntroPageHeight = 686;
inline constexpr int DataPageWidth = 987;
inline constexpr int DataPageHeight = 620;

// Where the laid-out text of each part ends (row below its last line), so
// that a test sees text that would run into a neighbour or off the page.
struct PageLayout {
    double header = 0;
    double left = 0;  // intro: left column; data: the paragraph under the heading
    double right = 0; // intro: right column; data: the distances
    double box = 0;   // data: the sources in the frame
};

QImage renderIntroPage(PageLayout* layout = nullptr);
QImage renderDataPage(PageLayout* layout = nullptr);
