#pragma once

#include <QImage>

// The two text pages, laid out from the rich-text sources in assets/pages/
// with the formulas drawn in.

inline constexpr int IntroPageWidth = 1028;
inline constexpr int IntroPageHeight = 686;
inline constexpr int DataPageWidth = 987;
inline constexpr int DataPageHeight = 620;

QImage renderIntroPage();
QImage renderDataPage();
