#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running VYR need, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config          # compiler and build
    libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
    libboost-math-dev                         # Student's t quantile (Boost.Math, header-only)
    nlohmann-json3-dev                        # JSON of the test files with several probes (.vyrm)
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev  # Qt 6 Widgets, Charts, PrintSupport (Charts needs OpenGL dev)
    qt6-translations-l10n                     # Qt's own German texts
    fonts-dejavu-core                         # fonts for offscreen and Xvfb rendering
    xvfb xauth                                # a virtual display for running the program headless
    poppler-utils                             # pdftotext/pdftoppm to check printed reports
    clang-format                              # the format check of the test command
    python3                                   # the reference check of vyr-eval
    dpkg-dev fakeroot file lintian            # the Debian package (cpack -G DEB, its shared-library Depends, its check)
    desktop-file-utils appstream              # validating the desktop entry and the AppStream metainfo
    man-db groff-base                         # rendering the manual pages
    bash-completion                           # checking the completion of the tools
)

missing=()
for p in "${packages[@]}"; do
    [[ "$p" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
