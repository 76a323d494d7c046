// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/citations.h"
#include "systems/referencesystem.h"

#include <QString>

#include <vector>

// The core's citations (systems/citations.h) as QStrings for the Qt code,
// in German, the way the result sheet and the data page give them.

struct Citation {
    QString authors; // "K. El-Badry, H.-W. Rix, E. Quataert u. a."
    QString title;   // the paper's own (English) title
    QString journal; // abbreviated: "Mon. Not. R. Astron. Soc."
    QString volume;
    QString pages; // first page or article number; empty where none is known
    int year = 0;
    QString doi;                         // "10.1093/mnras/stac3140"
    const Publication* source = nullptr; // the core's entry, which words the citation
};

// The papers of `system`, the one with its measurements first.
const std::vector<Citation>& citations(SystemId system);

// The core's citation in `language`, German: "K. El-Badry, H.-W. Rix,
// E. Quataert u. a.: „A Sun-like star orbiting a black hole“, Mon. Not. R.
// Astron. Soc. 518, 1057 (2023), DOI 10.1093/mnras/stac3140".
QString citationText(const Citation& citation, Language language = Language::German);
