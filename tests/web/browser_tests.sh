#!/bin/bash
# Runs cases of tests/web/browser_test.py with Debian's own Python, which holds
# Debian's python3-selenium. Exit code 77 (skipped) with a message when the
# site or a tool is missing.
#   tests/web/browser_tests.sh SITE_DIR HEADLESS_EXE DATA_DIR [CASE...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="${1:?usage: browser_tests.sh SITE_DIR HEADLESS_EXE DATA_DIR [CASE...]}"
skip() { echo "browser tests skipped: $1" >&2; exit 77; }
[ -f "$site/index.html" ] || skip "no site in $site (scripts/web.sh builds it)"
[ -x /usr/bin/python3 ] || skip "no /usr/bin/python3"
/usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "no python3-selenium (scripts/web.sh installs it)"
[ -x /usr/bin/chromedriver ] || skip "no chromium-driver (scripts/web.sh installs it)"
command -v chromium >/dev/null 2>&1 || skip "no chromium (scripts/web.sh installs it)"
# No compiled copies of the helper module in the source tree.
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$here/browser_test.py" "$@"
