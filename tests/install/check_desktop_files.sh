#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators, name
# the same application id, and the metainfo's screenshots are https addresses
# of images that exist in docs/.
# Usage: check_desktop_files.sh DESKTOP_FILE METAINFO_FILE APP_ID VERSION DOCS_DIR
set -euo pipefail
desktop=$1 metainfo=$2 app_id=$3 version=$4 docs=$5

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
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"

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
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "metainfo has no release entry for version $version"

images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "metainfo has no screenshot"
for url in $images; do
    [[ $url == https://* ]] || fail "screenshot address is not https: $url"
    [ -f "$docs/$(basename "$url")" ] || fail "screenshot $(basename "$url") is not in $docs"
done
echo "desktop entry and metainfo valid; screenshots: $(for u in $images; do basename "$u"; done | tr '\n' ' ')"
