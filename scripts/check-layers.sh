#!/usr/bin/env bash
# The headless core must not include Qt: only src/app and the ui/ and render/
# folders may. (The build fails too, since core is given no Qt include path;
# this check names the file.)
set -euo pipefail
cd "$(dirname "$0")/.."
offenders=$(grep -rlE '^\s*#\s*include\s*<Q[A-Za-z]*(/|>)' src \
  | grep -vE '^src/app/|(^|/)ui/|(^|/)render/' || true)
if [[ -n "$offenders" ]]; then
  echo "Qt headers included outside ui/, render/ and app/:"
  echo "$offenders"
  exit 1
fi
