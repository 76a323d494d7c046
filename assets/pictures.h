// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <QImage>

#include <array>

// The six pictures of the program: one chart per reference system and the
// two text pages, all in the language asked for. They are rendered once and
// never change afterwards.
struct PictureSet {
    // 940 x 470, indexed by SystemId; a data-file system's is rendered when
    // it is chosen.
    std::array<QImage, CatalogueSize> charts;
    QImage introPage; // 1028 x 686
    QImage dataPage;  // 987 x 620

    const QImage& chart(SystemId id) const { return charts[static_cast<int>(id)]; }
};

PictureSet renderPictures(Language language = Language::German);
