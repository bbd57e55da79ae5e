#!/usr/bin/env bash
# Lints and format-checks the page's scripts, style and markup and the web tests and tools with
# eslint and prettier (test tooling from tests/web/package.json; run npm ci there first).
#   tests/web/lint.sh          check, as the format check does
#   tests/web/lint.sh --fix    rewrite in place what the tools can mend
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=tests/web/node_modules/.bin
scripts=(src/web/page/*.js tests/web/*.mjs tools/web/*.mjs)
# The HTML pages are templates whose @NAME@ words the build fills in (one inside a script), and
# the lock file is npm's own: neither is prettier's to rewrite.
formatted=("${scripts[@]}" src/web/page/*.css src/web/page/*.webmanifest tests/web/package.json)
if [ "${1:-}" = "--fix" ]; then
  "$bin/eslint" --config tests/web/eslint.config.mjs --fix "${scripts[@]}"
  "$bin/prettier" --config tests/web/.prettierrc.json --write "${formatted[@]}"
else
  "$bin/eslint" --config tests/web/eslint.config.mjs --max-warnings 0 "${scripts[@]}"
  "$bin/prettier" --config tests/web/.prettierrc.json --check "${formatted[@]}"
fi
