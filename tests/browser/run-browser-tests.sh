#!/usr/bin/env bash
# Clicks the tabs of processed fixture pages in headless Chromium.
# Usage: run-browser-tests.sh <site tool> <work folder> <node package folder>
# Exits 77 (a skip for CTest) when Chromium, Node or the driver package is not available.
set -uo pipefail

site_tool=$1
work=$2
node_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
chromium=${BRINDLE_CHROMIUM:-/usr/bin/chromium}
playwright_version=1.66.0

skip() {
    echo "SKIP: $*"
    exit 77
}

[ -x "$chromium" ] || skip "Chromium is not installed at $chromium (scripts/install-deps installs it)"
command -v node >/dev/null 2>&1 || skip "node is not installed (scripts/install-deps installs nodejs)"
jquery="${BRINDLE_TEST_DATA:-}/Templates/brindle_tabsrd/js/jquery-2.1.1.js"
[ -f "$jquery" ] || skip "jQuery 2.1.1 is missing from the build's data folder ($jquery); it is fetched from npm when the build is configured"

# The driver comes from the npm registry into the build tree, once.
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
    command -v npm >/dev/null 2>&1 || skip "npm is not installed, so playwright-core cannot be fetched"
    mkdir -p "$node_dir"
    if ! timeout 300 npm install --prefix "$node_dir" --no-save --no-package-lock --no-audit --no-fund \
        "playwright-core@$playwright_version" >"$node_dir/npm-install.log" 2>&1; then
        tail -n 5 "$node_dir/npm-install.log"
        skip "playwright-core@$playwright_version could not be installed from the npm registry (offline?)"
    fi
fi

mkdir -p "$work"
"$site_tool" "$work" || { echo "FAIL: the fixture sites could not be processed"; exit 1; }
exec node "$here/tabs_click.mjs" "$work" "$node_dir" "$chromium"
