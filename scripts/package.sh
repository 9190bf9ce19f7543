#!/usr/bin/env bash
# Builds the Debian package of VYR from a clean configure in its own build folder (build-package/,
# or the folder named by VYR_PACKAGE_DIR) and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2

folder=${VYR_PACKAGE_DIR:-build-package}
rm -rf "$folder"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DVYR_BUILD_UI=ON -DVYR_BUILD_TESTS=OFF \
    -DVYR_BUILD_BENCH=OFF "${launcher[@]}" >&2
cmake --build "$folder" >&2
(cd "$folder" && cpack -G DEB >&2)
realpath "$folder"/vyr_*.deb
