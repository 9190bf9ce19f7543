#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it, optionally with a test file:
#   scripts/run.sh [FILE]
# The build folder is build/ unless VYR_BUILD_DIR names another one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYR_BUILD_DIR:-build}"
args=()
for a in "$@"; do
    # Files given relative to the caller's folder.
    if [[ -e "$a" ]]; then args+=("$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"); else args+=("$a"); fi
done
cd "$root"
scripts/install-deps.sh

no_display() {
    echo "VYR needs a graphical display: $1" >&2
    echo "Start it on a desktop, or headless with: xvfb-run -a scripts/run.sh [FILE]" >&2
    exit 1
}
if [[ -z "${QT_QPA_PLATFORM:-}" ]]; then
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
        no_display "none is set (DISPLAY is empty)."
    fi
    # A local X display (":0", ":99.0") must have its socket, else Qt would abort.
    if [[ -z "${WAYLAND_DISPLAY:-}" && "${DISPLAY:-}" =~ ^:([0-9]+) ]] && [[ ! -S "/tmp/.X11-unix/X${BASH_REMATCH[1]}" ]]; then
        no_display "the display $DISPLAY does not answer."
    fi
fi
# The window needs the UI parts, also when the folder was configured without them before.
cmake -S . -B "$build" -G Ninja -DVYR_BUILD_UI=ON
cmake --build "$build" --target vyr
exec "$build/bin/vyr" "${args[@]}"
