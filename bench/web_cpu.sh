#!/bin/bash
# Figures of the editor's web page (transfer size, first frame, CPU idle and
# painting) in Debian's headless chromium; see bench/web_figures.py.
#   bench/web_cpu.sh [SITE_DIR]    (default: build-web/site; SECONDS_EACH=6)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$(cd "${1:-$root/build-web/site}" && pwd)"
[ -f "$site/index.html" ] || { echo "web_cpu: no page in $site (scripts/web.sh builds it)" >&2; exit 2; }
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$root/bench/web_figures.py" "$site"
