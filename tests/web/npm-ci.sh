#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' npm packages exactly as package-lock.json pins
# them, into tests/web/node_modules, once per change of the lock file.
# puppeteer-core drives Debian's /usr/bin/chromium: no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.installed-package-lock.json
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
    exit 0
fi
export PUPPETEER_SKIP_DOWNLOAD=1
npm ci --no-audit --no-fund --ignore-scripts
cp package-lock.json "$stamp"
