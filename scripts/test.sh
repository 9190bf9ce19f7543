#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the format check, the core's tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# then all tests (core and windows, offscreen) of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/check-format.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_SANITIZE=ON \
    -DVYR_BUILD_UI=OFF -DVYR_BUILD_BENCH=OFF
cmake --build build-asan
ctest --test-dir build-asan -L core --output-on-failure -j2

cmake -S . -B build -G Ninja -DVYR_BUILD_UI=ON -DVYR_BUILD_BENCH=ON -DVYR_BUILD_TESTS=ON
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
