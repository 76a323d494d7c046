// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The data, fonts and page texts compiled into the program (assets.qrc).

// Makes the embedded files visible under ":/assets/..."; safe to call often.
void initAssetResources();

// The embedded font families, registered on first use (needs a
// QGuiApplication). Every picture uses these, never a system font, so the
// pictures look the same on every machine.
struct AssetFonts {
    QString sans;  // Liberation Sans: regular, bold, italic, bold italic
    QString serif; // Liberation Serif: regular, italic (the formulas)
};
const AssetFonts& assetFonts();
