#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo pass their validators and name
# the same application id; the metainfo names the release with its date,
# describes the program in German and English and points to no placeholder
# address (the project has no public one yet: no screenshots, no contact).
# Usage: check_desktop_files.sh DESKTOP_FILE METAINFO_FILE APP_ID VERSION RELEASE_DATE
set -euo pipefail
desktop=$1 metainfo=$2 app_id=$3 version=$4 release_date=$5

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (Debian package $2)"; exit 77; }; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

# desktop-file-validate exits 0 on warnings; only its hints are acceptable,
# except one: more than one main category lists the program twice in a menu.
report=$(desktop-file-validate "$desktop") || fail "desktop-file-validate: $report"
if grep -E ': (error|warning):|more than one main category' <<<"$report"; then
    fail "desktop-file-validate reports problems in $desktop"
fi
# Clean: only pedantic notes may remain.
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
    fail "appstreamcli validate rejects $metainfo: $report"
echo "appstreamcli: $report"
if grep -E '^[EWI]: ' <<<"$report"; then
    fail "appstreamcli reports more than pedantic notes"
fi

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "Schwarze Löcher in Doppelsternsystemen" ] || fail "Name= is '$(entry Name)'"
[ "$(entry 'Name\[en\]')" = "Black holes in binary star systems" ] || fail "Name[en]= is '$(entry 'Name\[en\]')'"
[ -n "$(entry Comment)" ] || fail "no Comment="
[ -n "$(entry 'Comment\[en\]')" ] || fail "no Comment[en]="
grep -q '<name xml:lang="en">Black holes in binary star systems</name>' "$metainfo" ||
    fail "metainfo has no English name"
# One main category (Education); Astronomy is an additional one.
case "$(entry Categories)" in
Education\;Astronomy\;*) ;;
*) fail "Categories= is '$(entry Categories)'" ;;
esac
[ "$(entry Icon)" = "$app_id" ] || fail "Icon= is '$(entry Icon)', not $app_id"
[ "$(basename "$desktop")" = "$app_id.desktop" ] || fail "desktop file is not named $app_id.desktop"

grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\" date=\"$release_date\"" "$metainfo" ||
    fail "metainfo has no release entry for version $version of $release_date"
grep -q '<developer_name>[^<]' "$metainfo" || fail "metainfo names no developer"
grep -q '<p xml:lang="de">' "$metainfo" && grep -q '<p>' "$metainfo" ||
    fail "metainfo does not describe the program in German and English"
if grep -nE 'example\.(org|com|net)|<screenshot|<update_contact|@' "$metainfo"; then
    fail "metainfo points to a placeholder or an address the project does not have"
fi
echo "desktop entry and metainfo valid; release $version of $release_date"
