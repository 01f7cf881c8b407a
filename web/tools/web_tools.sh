#!/usr/bin/env bash
# Installs what drives the page in a browser, when it is missing: Debian's npm (when the machine's
# Node has none), playwright-core and Lighthouse into build/web-tools/node_modules/. The page's tests and
# ./bench's page rows both start Debian's chromium through it (web/tools/web_browser.js); a
# browser is never downloaded.
set -euo pipefail
cd "$(dirname "$0")/../.."

playwright_version=1.55.0  # the newest that still runs on Debian 12's Node 18
lighthouse_version=12.2.3  # the page's accessibility audit (tests/web/accessibility.test.js); 13 wants Node 22
tools=build/web-tools
if ! grep -qs "\"version\": \"$playwright_version\"" "$tools/node_modules/playwright-core/package.json" ||
   ! grep -qs "\"version\": \"$lighthouse_version\"" "$tools/node_modules/lighthouse/package.json"; then
  if ! command -v npm >/dev/null; then
    echo "Installing Debian's npm" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >&2
  fi
  mkdir -p "$tools"
  # Both in one install: npm takes away what an install does not name.
  npm install --prefix "$tools" --no-audit --no-fund --no-save "playwright-core@$playwright_version" \
    "lighthouse@$lighthouse_version" >&2
fi
