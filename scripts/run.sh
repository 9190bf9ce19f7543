#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it, optionally with a test file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
args=()
for a in "$@"; do
    # Files given relative to the caller's folder.
    if [[ -e "$a" ]]; then args+=("$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"); else args+=("$a"); fi
done
cd "$root"
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target vyr
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "VYR needs a graphical display, and none is set (DISPLAY is empty)." >&2
    echo "Start it on a desktop, or headless with: xvfb-run -a scripts/run.sh [FILE]" >&2
    exit 1
fi
exec build/bin/vyr "${args[@]}"
