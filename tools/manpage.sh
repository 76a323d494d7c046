#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a manual page (roff, section 1) from a program's --help in one
# language, so that the page and the help cannot drift apart, and appends
# the sections the help has no room for (written in roff, one file per
# program and language; its first line is the NAME line's description).
#
#   tools/manpage.sh PROGRAM_PATH NAME LANGUAGE VERSION DATE EXTRA_ROFF OUTPUT
#
# The help's shape: the usage lines up to a blank line, paragraphs, and
# options "  --name VALUE   explanation" with further lines indented.
set -euo pipefail
program=$1 name=$2 language=$3 version=$4 date=$5 extra=$6 output=$7

case "$language" in
de) headings=(BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN) usage='Aufruf:' ;;
en) headings=(NAME SYNOPSIS DESCRIPTION OPTIONS) usage='Usage:' ;;
*)
    echo "manpage.sh: unknown language $language" >&2
    exit 2
    ;;
esac

# No display is needed for the help; the environment's language must not
# leak in.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$program" --language "$language" --help)
[ -n "$help" ] || { echo "manpage.sh: $program printed no help" >&2; exit 1; }

{
    printf '.TH %s 1 "%s" "%s %s" "%s"\n' "${name^^}" "$date" "$name" "$version" "$name"
    echo '.nh' # no hyphenation: the formatter's patterns are English
    printf '.SH %s\n%s \\- %s\n' "${headings[0]}" "$name" "$(head -n 1 "$extra")"
    awk -v usage="$usage" -v synopsis="${headings[1]}" -v description="${headings[2]}" \
        -v options="${headings[3]}" '
    # roff: a backslash is written \e, a line may not start with . or '\''
    # and option dashes are minus signs.
    function roff(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        if (s ~ /^[.'\'']/) s = "\\&" s
        return s
    }
    function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
    BEGIN { state = "start" }
    state == "start" && index($0, usage) == 1 {
        print ".SH " synopsis; print ".nf"
        print roff(trim(substr($0, length(usage) + 1))); state = "usage"; next
    }
    state == "usage" {
        if ($0 == "") { print ".fi"; print ".SH " description; state = "text"; para = 0; next }
        # Continuation lines keep their place under the first.
        print roff(substr($0, length(usage) + 2)); next
    }
    $0 == "" { if (state == "option") state = "text"; para = 1; next }
    /^  -/ {
        if (!inOptions) { print ".SH " options; inOptions = 1 }
        line = substr($0, 3)
        # The option and its value, then two or more spaces, then the text.
        if (match(line, /  +/)) {
            print ".TP"; print ".B " roff(substr(line, 1, RSTART - 1))
            print roff(trim(substr(line, RSTART)))
        } else {
            print ".TP"; print ".B " roff(line)
        }
        state = "option"; next
    }
    state == "option" { print roff(trim($0)); next }
    {
        if (para) { print ".PP"; para = 0 }
        print roff(trim($0))
    }
    ' <<<"$help"
    tail -n +2 "$extra"
} >"$output"
