// SPDX-License-Identifier: GPL-3.0-or-later
#include "citations.h"

#include "qtext.h"

#include <array>

namespace {

Citation qtCitation(const Publication& p) {
    return {qtext(citationAuthors(p, Language::German)),
            qtext(p.title),
            qtext(p.journal),
            qtext(p.volume),
            qtext(p.pages),
            p.year,
            qtext(p.doi),
            &p};
}

} // namespace

const std::vector<Citation>& citations(SystemId system) {
    static const std::array<std::vector<Citation>, SystemCount> all = [] {
        std::array<std::vector<Citation>, SystemCount> t;
        for (const ReferenceSystem& r : referenceSystems()) {
            for (const Publication& p : publications(r.id)) {
                t[static_cast<std::size_t>(r.id)].push_back(qtCitation(p));
            }
        }
        return t;
    }();
    return all[static_cast<std::size_t>(system)];
}

QString citationText(const Citation& c, Language language) {
    return c.source ? qtext(citationText(*c.source, language)) : QString();
}
