#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
# JOBS clang-formats at once (default: every core); it ends the build phase of make test.
git ls-files -co --exclude-standard -- '*.cpp' '*.h' |
  xargs -r -P "${JOBS:-$(nproc)}" -n 100 clang-format --dry-run -Werror
