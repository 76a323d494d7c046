// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/systempage.h"

#include "lesson/datasystems.h"
#include "lesson/task.h"
#include "systems/datasystem.h"
#include "texts/numberformat.h"

#include <cmath>

namespace {

// "1,046 ± 0,040", "2,8 ± 0,6", "0,293 +0,103/−0,056" as the file states it.
std::string statedText(const StatedValue& v, std::string_view sep) {
    // Yields the bare value where no error is stated. Both errors finite and different give the
    // "+a/−b" form, so 0.103 and 0.056 print as "0.293 +0.103/−0.056"; equal ones give the shorter
    // "±" form.
    std::string text = formatGeneral(v.value, sep);
    if (std::isfinite(v.plus) && std::isfinite(v.minus) && v.plus != v.minus) {
        text += " +" + formatGeneral(v.plus, sep) + "/\u2212" + formatGeneral(v.minus, sep);
    } else if (std::isfinite(v.plus)) {
        text += " \u00B1 " + formatGeneral(v.plus, sep);
    }
    return text;
}

std::string sourceText(const StatedValue& v) {
    // The leading blank belongs to the bracket, so a value without a source leaves no stray blank
    // in the sentence.
    return v.source.empty() ? std::string() : " (" + v.source + ")";
}

} // namespace

SystemPage systemPage(SystemId system, Language language) {
    SystemPage page;
    // shownName differs from the caption only while the running task hides this system's name.
    // This check has to come before anything is read from the data, because file name, sources and
    // heading would all give the star away.
    if (shownName(system, language) != referenceSystem(system).Caption) {
        // Every source names the star the task hides.
        page.heading = shownName(system, language);
        page.paragraphs = {std::string(text(TextId::DataPageConcealed, language))};
        return page;
    }
    const DataSystem* data = dataSystem(system);
    // No data file stands behind this system, so the page stays empty, heading included.
    if (!data) {
        return page;
    }
    const std::string sep = language == Language::German ? "," : ".";
    const DataDescription& d = data->description;
    page.heading = text(TextId::SystemPageHeading, language, {data->caption});
    std::string file = data->fileName;
    // Only the part after the last slash or backslash is shown: "data/star.txt" becomes
    // "star.txt". A name without either stays whole.
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos) {
        file.erase(0, slash + 1);
    }
    page.paragraphs.push_back(text(
        TextId::SystemPageFile, language,
        {std::to_string(data->set.points.size()), file, epochKindText(data->epochKind, language)}));
    if (data->encoding == DataEncoding::Windows1252) {
        page.paragraphs.emplace_back(text(TextId::EncodingWindows1252, language));
    }
    page.paragraphs.push_back(d.source.empty()
                                  ? std::string(text(TextId::SystemPageNoSource, language))
                                  : text(TextId::SystemPageSource, language, {d.source}));
    // A mass the description states with its error comes first; otherwise the text kept with the
    // system stands in, and sourceText then adds a source only if one is recorded.
    const std::string star =
        d.starMass.given() ? statedText(d.starMass, sep) : std::string(data->starMassText);
    page.paragraphs.push_back(
        text(TextId::SystemPageStarMass, language, {star, sourceText(d.starMass)}));
    if (d.inclination.given()) {
        page.paragraphs.push_back(
            text(TextId::SystemPageInclination, language,
                 {statedText(d.inclination, sep), sourceText(d.inclination)}));
    }
    if (d.companionMass.given()) {
        page.paragraphs.push_back(
            text(TextId::SystemPageCompanionMass, language,
                 {statedText(d.companionMass, sep), sourceText(d.companionMass)}));
    }
    if (d.period.given()) {
        page.paragraphs.push_back(text(TextId::SystemPagePeriod, language,
                                       {statedText(d.period, sep), sourceText(d.period)}));
    }
    // Skipped when no instrument has a zero point of its own listed. The sentence takes the number
    // of instruments and their names joined by commas.
    if (const auto& instruments = data->set.zeroPointInstruments; !instruments.empty()) {
        std::string names;
        for (const std::string& name : instruments) {
            names += (names.empty() ? "" : ", ") + name;
        }
        page.paragraphs.push_back(text(TextId::SystemPageZeroPoints, language,
                                       {std::to_string(instruments.size()), names}));
    }
    if (!data->withErrors) {
        page.paragraphs.emplace_back(text(TextId::SystemPageNoErrors, language));
    }
    // Systems with a lesson text of their own. A system missing from this table keeps
    // lessonHeading and lessonText empty, which tells a front end to leave the section out; a new
    // prepared lesson needs a row here.
    const struct {
        SystemId id;
        TextId lesson;
    } lessons[] = {{SystemId::J0553, TextId::LessonJ0553},
                   {SystemId::J0639, TextId::LessonJ0639},
                   {SystemId::HD114762, TextId::LessonHD114762},
                   {SystemId::Gaia4, TextId::LessonGaia4}};
    for (const auto& l : lessons) {
        if (l.id == system) {
            page.lessonHeading = text(TextId::SystemPageLesson, language);
            page.lessonText.emplace_back(text(l.lesson, language));
        }
    }
    return page;
}
