#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into a scratch folder and checks it as a school's
# IT would: lintian finds no error and no warning; the program, rvcurve, the
# desktop files, the manual pages (English and German, compressed), the
# machine-readable copyright and the changelog are inside; it depends on the
# Qt runtime and on Qt's German texts. Then it is installed with dpkg into a
# temporary root with a dpkg database of its own, run from there (help and
# version without a display, the window on a virtual X screen, with the
# host's libraries), removed, and nothing of it may remain.
# Usage: check_deb.sh CPACK BUILD_DIR APP_ID VERSION SCREEN_UNDER_WM
set -euo pipefail
cpack=$1 build=$2 app_id=$3 version=$4 screen_under_wm=$5

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (Debian package $2)"; exit 77; }; }
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need lintian lintian
need man man-db

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && "$cpack" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb, found: ${debs[*]}"
fi
deb=${debs[0]}

# --- lintian: errors and warnings fail, the informational tags are shown --
# (as root lintian says that it would rather not run as root; that is no tag).
report=$(lintian --fail-on none "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "lintian: ${report:-(nothing)}"
if grep -E '^[EW]: ' <<<"$report"; then
    fail "lintian reports errors or warnings"
fi

# --- contents and control fields -------------------------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
doc=usr/share/doc/schwarze-loecher
for f in usr/bin/schwarze-loecher usr/bin/rvcurve \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "$doc/copyright" "$doc/changelog.gz" "$doc/LICENSE-Liberation.txt" \
    usr/share/man/man1/schwarze-loecher.1.gz usr/share/man/man1/rvcurve.1.gz \
    usr/share/man/de/man1/schwarze-loecher.1.gz usr/share/man/de/man1/rvcurve.1.gz; do
    grep -qx "./$f" <<<"$contents" || fail "the package lacks /$f"
done

[ "$(dpkg-deb -f "$deb" Package)" = schwarze-loecher ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
description=$(dpkg-deb -f "$deb" Description)
grep -q 'speaks German and English' <<<"$description" ||
    fail "the description does not say which languages the program speaks"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# --- installed into a temporary root with its own dpkg database ------------
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_in_root=(dpkg "--root=$root" "--log=$scratch/dpkg.log")
[ "$(id -u)" -eq 0 ] || dpkg_in_root+=(--force-not-root)
"${dpkg_in_root[@]}" --force-depends -i "$deb" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "dpkg -i into $root failed"; }
"${dpkg_in_root[@]}" -s schwarze-loecher | grep -qx 'Status: install ok installed' ||
    fail "the temporary root's database does not list the package as installed"

# The changelog's newest entry is this version (lintian checks its form).
top=$(zcat "$root/$doc/changelog.gz" | head -n 1)
[[ $top == "schwarze-loecher ($version) "* ]] || fail "the changelog starts with '$top', not version $version"

# Help and version print without any display and without starting a window.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8)
[ "$("${no_display[@]}" "$root/usr/bin/rvcurve" --version | head -n 1)" = "rvcurve $version" ] ||
    fail "installed rvcurve --version"
[ "$("${no_display[@]}" "$root/usr/bin/schwarze-loecher" --version | head -n 1)" = \
    "schwarze-loecher $version" ] || fail "installed schwarze-loecher --version"
status=0
"${no_display[@]}" "$root/usr/bin/schwarze-loecher" --frob >/dev/null 2>"$scratch/frob.err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$scratch/frob.err")" -eq 1 ] ||
    fail "an unknown option gave status $status and '$(cat "$scratch/frob.err")'"

# Every option of each program's help is in its manual page, in both
# languages, and man formats the pages without a warning.
for program in schwarze-loecher rvcurve; do
    for language in en de; do
        case $language in en) page=$root/usr/share/man/man1/$program.1.gz ;;
        de) page=$root/usr/share/man/de/man1/$program.1.gz ;; esac
        text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$scratch/man.err")
        [ ! -s "$scratch/man.err" ] || fail "man warns about $page: $(cat "$scratch/man.err")"
        options=$("${no_display[@]}" "$root/usr/bin/$program" --language "$language" --help |
            sed -n 's/^  \(-[-a-z]*\).*/\1/p')
        [ -n "$options" ] || fail "$program --help lists no option"
        for option in $options; do
            grep -qe "$option" <<<"$text" || fail "$page does not explain $option"
        done
    done
done
man_de=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/de/man1/schwarze-loecher.1.gz" |
    tr -s ' \n' ' ')
grep -q ' BEZEICHNUNG schwarze-loecher - Lehrprogramm' <<<"$man_de" &&
    grep -q 'spricht Deutsch und Englisch' <<<"$man_de" ||
    fail "the German manual page is not German"

# The window, on a virtual X screen under a window manager.
shown=$(LC_ALL=C.UTF-8 timeout 120 bash "$screen_under_wm" 1366x768 \
    "$root/usr/bin/schwarze-loecher" --language de --quit-after-show) ||
    fail "the installed program did not show its window (status $?)"
[ "$shown" = "shown: Schwarze Löcher in Doppelsternsystemen" ] || fail "the program printed '$shown'"

# --- removed: nothing of the package remains --------------------------------
"${dpkg_in_root[@]}" -r schwarze-loecher >"$scratch/remove.log" 2>&1 ||
    { cat "$scratch/remove.log" >&2; fail "dpkg -r failed"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
    -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "after dpkg -r the root still holds: $left"
if ls "$root/var/lib/dpkg/info/" | grep -q '^schwarze-loecher\.'; then
    fail "dpkg's database keeps the package's file lists"
fi
"${dpkg_in_root[@]}" -s schwarze-loecher 2>/dev/null | grep -q 'Status: install ok installed' &&
    fail "the package is still listed as installed"
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; Depends: $depends; installed, run and removed in $root"
