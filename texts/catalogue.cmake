# SPDX-License-Identifier: GPL-3.0-or-later
cmake_policy(VERSION 3.25)
# Writes the text catalogue's C++ from the translation files: for every
# language of LANGUAGES (a list file, "code Name" a line, the source language
# first) the file CODE.po from the first folder of PO_DIRS ('|' between
# folders) that has it. Writes OUTPUT_DIR/texts/languages.h (the Language
# enum) and OUTPUT_DIR/texts/catalogue.inc (the table texts/texts.cpp
# includes and checks). Run by the build (texts/CMakeLists.txt) whenever a
# file changes; `msgfmt --check` has read the files before. Only the part of
# the PO format the files use: msgctxt, msgid, msgid_plural, msgstr,
# msgstr[N], continued strings, comments and flags.

# Semicolons and square brackets mean something to CMake lists: carried
# through as control characters and put back into the finished table.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

function(restore out value)
    string(REPLACE "${semicolon}" ";" value "${value}")
    string(REPLACE "${open_bracket}" "[" value "${value}")
    string(REPLACE "${close_bracket}" "]" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(fail file message)
    message(FATAL_ERROR "${file}: ${message}")
endfunction()

# The state of read_po between entries.
macro(start_entry)
    set(context "")
    set(msgid "")
    set(plural "")
    set(forms "")
    set(field "")
    set(fuzzy OFF)
    set(seen OFF)
endmacro()

# Reads FILE into variables prefixed PREFIX: PREFIX_ids (the contexts in the
# file's order), PREFIX_ID_msgid, PREFIX_ID_plural, PREFIX_ID_forms (the
# msgstr or msgstr[0], [1], ... as one list), and PREFIX_header.
function(read_po file prefix)
    file(READ "${file}" content)
    string(REPLACE ";" "${semicolon}" content "${content}")
    string(REPLACE "[" "${open_bracket}" content "${content}")
    string(REPLACE "]" "${close_bracket}" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    list(APPEND lines "") # the last entry ends like the others
    set(ids "")
    start_entry()
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t\r]*$")
            if(seen)
                if(context STREQUAL "" AND msgid STREQUAL "")
                    set(${prefix}_header "${forms}" PARENT_SCOPE)
                elseif(context STREQUAL "")
                    fail("${file}" "an entry before line ${number} has no msgctxt (its TextId)")
                else()
                    if(fuzzy)
                        fail("${file}" "${context} is marked fuzzy: its translation needs a look")
                    endif()
                    if(DEFINED ${prefix}_${context}_msgid)
                        fail("${file}" "${context} is there twice")
                    endif()
                    list(APPEND ids "${context}")
                    set(${prefix}_${context}_msgid "${msgid}" PARENT_SCOPE)
                    set(${prefix}_${context}_plural "${plural}" PARENT_SCOPE)
                    set(${prefix}_${context}_forms "${forms}" PARENT_SCOPE)
                    set(${prefix}_${context}_msgid "${msgid}")
                endif()
            endif()
            start_entry()
        elseif(line MATCHES "^#,.*fuzzy")
            set(fuzzy ON)
        elseif(line MATCHES "^#")
            # comments: for the translator
        elseif(line MATCHES "^(msgctxt|msgid|msgid_plural|msgstr|msgstr${open_bracket}[0-9]${close_bracket}) \"(.*)\"[ \t\r]*$")
            set(seen ON)
            set(field "${CMAKE_MATCH_1}")
            set(value "${CMAKE_MATCH_2}")
            if(field STREQUAL "msgctxt")
                set(context "${value}")
            elseif(field STREQUAL "msgid")
                set(msgid "${value}")
            elseif(field STREQUAL "msgid_plural")
                set(plural "${value}")
            else()
                list(APPEND forms "${value}")
            endif()
        elseif(line MATCHES "^\"(.*)\"[ \t\r]*$")
            set(value "${CMAKE_MATCH_1}")
            if(field STREQUAL "msgctxt")
                string(APPEND context "${value}")
            elseif(field STREQUAL "msgid")
                string(APPEND msgid "${value}")
            elseif(field STREQUAL "msgid_plural")
                string(APPEND plural "${value}")
            elseif(field MATCHES "^msgstr")
                list(POP_BACK forms last)
                list(APPEND forms "${last}${value}")
            else()
                fail("${file}" "line ${number} continues no string")
            endif()
        else()
            fail("${file}" "line ${number} is not understood here")
        endif()
    endforeach()
    set(${prefix}_ids "${ids}" PARENT_SCOPE)
endfunction()

file(STRINGS "${LANGUAGES}" language_lines REGEX "^[a-z]")
set(codes "")
set(names "")
foreach(line IN LISTS language_lines)
    if(NOT line MATCHES "^([a-z][a-z][a-z]?)[ \t]+([A-Z][A-Za-z]*)[ \t]*$")
        fail("${LANGUAGES}" "\"${line}\" is not \"code Name\"")
    endif()
    list(APPEND codes "${CMAKE_MATCH_1}")
    list(APPEND names "${CMAKE_MATCH_2}")
endforeach()
list(LENGTH codes language_count)
if(language_count EQUAL 0)
    fail("${LANGUAGES}" "names no language")
endif()

string(REPLACE "|" ";" po_dirs "${PO_DIRS}")
set(most_forms 1)
set(plural_rules "")
set(language_rows "")
math(EXPR last_language "${language_count} - 1")
foreach(index RANGE ${last_language})
    list(GET codes ${index} code)
    list(GET names ${index} name)
    set(file "")
    foreach(dir IN LISTS po_dirs)
        if(file STREQUAL "" AND EXISTS "${dir}/${code}.po")
            set(file "${dir}/${code}.po")
        endif()
    endforeach()
    if(file STREQUAL "")
        fail("${LANGUAGES}" "${code}.po is in none of ${PO_DIRS}")
    endif()
    read_po("${file}" po_${code})
    restore(header "${po_${code}_header}")
    if(NOT header MATCHES "Language: ${code}\\\\n")
        fail("${file}" "its header does not say \"Language: ${code}\"")
    endif()
    if(NOT header MATCHES "Plural-Forms: nplurals=([1-9]); plural=([^;]+);")
        fail("${file}" "its header has no \"Plural-Forms: nplurals=N; plural=EXPRESSION;\"")
    endif()
    set(forms_${code} ${CMAKE_MATCH_1})
    set(rule "${CMAKE_MATCH_2}")
    # The rule is C and becomes C++ as it stands: only n, numbers and operators.
    if(NOT rule MATCHES "^[n0-9 ()!=<>&|?:%+*/-]+$")
        fail("${file}" "the plural rule \"${rule}\" holds more than n, numbers and operators")
    endif()
    if(forms_${code} GREATER most_forms)
        set(most_forms ${forms_${code}})
    endif()
    string(APPEND plural_rules
        "    case Language::${name}:\n        return static_cast<int>(${rule});\n")
    string(APPEND language_rows "    {Language::${name}, \"${code}\", ${forms_${code}}},\n")
endforeach()

# The source language's file lists the texts and their order; every other
# file translates each of them, from the same source text.
list(GET codes 0 source)
set(source_file_ids "${po_${source}_ids}")
foreach(code IN LISTS codes)
    foreach(id IN LISTS po_${code}_ids)
        if(NOT DEFINED po_${source}_${id}_msgid)
            fail("${code}.po" "${id} is no text of ${source}.po (a text that went?)")
        endif()
    endforeach()
endforeach()

set(rows "")
foreach(id IN LISTS source_file_ids)
    set(plural OFF)
    if(NOT po_${source}_${id}_plural STREQUAL "")
        set(plural ON)
    endif()
    set(row "")
    foreach(index RANGE ${last_language})
        list(GET codes ${index} code)
        if(NOT DEFINED po_${code}_${id}_msgid)
            fail("${code}.po" "${id} is missing")
        endif()
        if(NOT po_${code}_${id}_msgid STREQUAL po_${source}_${id}_msgid OR
           NOT po_${code}_${id}_plural STREQUAL po_${source}_${id}_plural)
            fail("${code}.po" "${id} translates another source text than ${source}.po's")
        endif()
        set(forms "${po_${code}_${id}_forms}")
        # The source file shows its msgid: a changed German text is changed
        # there once, and the other files see the change.
        if(code STREQUAL source)
            set(source_forms "${po_${code}_${id}_msgid}")
            if(plural)
                list(APPEND source_forms "${po_${code}_${id}_plural}")
            endif()
            if(NOT forms STREQUAL source_forms)
                fail("${code}.po" "${id}: the source file's msgstr differs from its msgid")
            endif()
        endif()
        list(LENGTH forms count)
        set(wanted 1)
        if(plural)
            set(wanted ${forms_${code}})
        endif()
        if(NOT count EQUAL wanted)
            fail("${code}.po" "${id} has ${count} forms, not ${wanted}")
        endif()
        set(literals "")
        foreach(form IN LISTS forms)
            if(form STREQUAL "")
                fail("${code}.po" "${id} is not translated")
            endif()
            list(APPEND literals "\"${form}\"")
        endforeach()
        string(JOIN ", " literals ${literals})
        string(APPEND row "{${literals}}, ")
    endforeach()
    if(plural)
        set(plural_flag true)
    else()
        set(plural_flag false)
    endif()
    string(APPEND rows "    {TextId::${id}, ${plural_flag}, {${row}}},\n")
endforeach()

restore(rows "${rows}")
string(JOIN ", " enum_values ${names})
get_filename_component(list_name "${LANGUAGES}" NAME)
set(origin "Generated by texts/catalogue.cmake from ${list_name} and the .po files; do not edit.")
file(WRITE "${OUTPUT_DIR}/texts/languages.h.new"
"// ${origin}
#pragma once

// The program's languages, the source language first.
enum class Language { ${enum_values} };
inline constexpr int LanguageCount = ${language_count};
// The most plural forms a language has.
inline constexpr int MostPluralForms = ${most_forms};
")
file(WRITE "${OUTPUT_DIR}/texts/catalogue.inc.new"
"// ${origin}
// Included by texts/texts.cpp, which checks the tables and looks texts up.

struct LanguageRow {
    Language language;
    std::string_view code;
    int pluralForms;
};

struct Entry {
    TextId id;
    bool plural; // a count precedes a noun: the language's plural forms
    std::string_view forms[LanguageCount][MostPluralForms];
};

constexpr LanguageRow Languages[] = {
${language_rows}};

// The plural rule of each file's Plural-Forms header.
constexpr int pluralFormOf(Language language, unsigned long n) {
    switch (language) {
${plural_rules}    }
    return 0;
}

constexpr Entry Catalogue[] = {
${rows}};
")
# Written only when changed, so that a comment edited in a .po file does not
# compile the catalogue again.
foreach(name languages.h catalogue.inc)
    file(COPY_FILE "${OUTPUT_DIR}/texts/${name}.new" "${OUTPUT_DIR}/texts/${name}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT_DIR}/texts/${name}.new")
endforeach()
