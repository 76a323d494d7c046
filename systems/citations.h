// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <string>
#include <vector>

// The publications behind each system's points, cited the same way on the
// result sheet and on the data page, one entry per paper, in German or
// English. UTF-8, no toolkit: every front end cites from here.

struct Publication {
    std::string authors; // the first few, "K. El-Badry, H.-W. Rix, E. Quataert"; more follow
    std::string title;   // the paper's own (English) title
    std::string journal; // abbreviated: "Mon. Not. R. Astron. Soc."
    std::string volume;
    std::string pages; // first page or article number; empty where none is known
    int year = 0;
    std::string doi; // "10.1093/mnras/stac3140"
};

// The papers of `system`, the one with its measurements first.
const std::vector<Publication>& publications(SystemId system);

// "K. El-Badry, H.-W. Rix, E. Quataert u. a." (English: "... et al.").
std::string citationAuthors(const Publication& publication, Language language);

// "K. El-Badry, H.-W. Rix, E. Quataert u. a.: „A Sun-like star orbiting a
// black hole“, Mon. Not. R. Astron. Soc. 518, 1057 (2023), DOI
// 10.1093/mnras/stac3140" (without the pages: "... Astrophys. 7 (2024), DOI ...");
// in English with "et al." and “English quotes”.
std::string citationText(const Publication& publication, Language language);

// Every citation of `system`, one per paper, as the sheet lists them.
std::vector<std::string> citationTexts(SystemId system, Language language);
