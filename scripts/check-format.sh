#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted with the project's .clang-format.
# With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || true)
((${#files[@]})) || exit 0
if [[ "${1:-}" == "--fix" ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "Unformatted code: run scripts/check-format.sh --fix" >&2
    exit 1
fi
