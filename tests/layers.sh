#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's folders are layers, and every #include points down (or
# sideways within its folder): texts/ at the bottom, then systems/, orbit/,
# lesson/ (the core, no toolkit), then the front ends: assets/ (Qt
# renderers), ui/ (the Qt window) and web/ (the page) beside each other,
# then tools/ and app/. Prints every include that points up or across
# between ui/ and web/, and fails if there is one.
# Usage: layers.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: layers.sh SOURCE_DIR}
cd "$root"

declare -A rank=([texts]=0 [systems]=1 [orbit]=2 [lesson]=3 [assets]=4 [ui]=5 [web]=5
                 [tools]=6 [app]=6)
bad=0
checked=0
for folder in "${!rank[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r -d '' file; do
        checked=$((checked + 1))
        while IFS= read -r line; do
            target=${line#*\"}
            target=${target%%\"*}
            top=${target%%/*}
            [ "$top" != "$target" ] || continue # in the same folder
            [ -n "${rank[$top]+set}" ] || continue # not a layer (a generated file, Eigen)
            if [ "${rank[$top]}" -gt "${rank[$folder]}" ] ||
                { [ "${rank[$top]}" -eq "${rank[$folder]}" ] && [ "$top" != "$folder" ]; }; then
                echo "layers: $file includes $target ($top/ is not below $folder/)"
                bad=1
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(find "$folder" \( -name '*.h' -o -name '*.cpp' \) -not -path '*/portablemath/*' -print0)
done
[ "$checked" -gt 0 ] || { echo "layers: no sources found under $root" >&2; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "layers: $checked files, every include points down"
