// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "charts.h"
#include "pages.h"
#include "resources.h"

PictureSet renderPictures(Language language) {
    assetFonts(); // registers the embedded fonts before any text is laid out
    PictureSet set;
    for (const ReferenceSystem& system : referenceSystems()) {
        set.charts[static_cast<std::size_t>(system.id)] = renderChart(system.id, language);
    }
    set.introPage = renderIntroPage(language);
    set.dataPage = renderDataPage(language);
    return set;
}
