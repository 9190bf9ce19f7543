#!/usr/bin/env bash
# Builds the Debian package of a built build tree with CPack (no second build) and checks it as
# Debian's tools and a user see it: lintian, the files and their permissions, the programs run
# from the package extracted into a scratch root, the desktop entry, the AppStream metainfo, the
# manual pages and the bash completion.
#
#   check-package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$(realpath "$1")
source=$(realpath "$2")
version=$3

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
stop() {
    echo "FAILED: $*" >&2
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man pdftotext; do
    command -v "$tool" >/dev/null || stop "$tool is missing (scripts/install-deps.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# ---- The package ------------------------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    stop "cpack -G DEB"
fi
shopt -s nullglob
debs=("$scratch"/out/*.deb)
((${#debs[@]} == 1)) || stop "cpack made ${#debs[@]} packages, not one"
deb=${debs[0]}
[[ $(basename "$deb") == "vyr_${version}-1_$(dpkg --print-architecture).deb" ]] ||
    fail "package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vyr ]] || fail "Package: $(field Package)"
[[ $(field Version) == "${version}-1" ]] || fail "Version: $(field Version)"
[[ $(field Section) == science ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description) ]] || fail "no Description"
# Depends from the shared libraries the programs link.
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6charts6 libqt6printsupport6; do
    [[ ", $(field Depends)," == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done

# ---- Lintian ----------------------------------------------------------------------------------
if ! lintian --fail-on error,warning --suppress-tags-from-file "$source/packaging/lintian-accepted.txt" \
    "$deb" >"$scratch/lintian.log" 2>&1; then
    cat "$scratch/lintian.log" >&2
    fail "lintian found errors or warnings not listed in packaging/lintian-accepted.txt"
fi

# ---- Files, owners and permissions -------------------------------------------------------------
# "MODE OWNER PATH" per entry; a link's target follows its path.
dpkg-deb -c "$deb" | awk '{ path = $6; for (i = 7; i <= NF; ++i) path = path " " $i; print $1, $2, path }' \
    >"$scratch/contents"
expected=(
    "-rwxr-xr-x ./usr/bin/vyr-eval"
    "-rwxr-xr-x ./usr/bin/vyr-import"
    "lrwxrwxrwx ./usr/bin/vyr -> ../libexec/vyr/vyr"
    "-rwxr-xr-x ./usr/libexec/vyr/vyr"
    "-rw-r--r-- ./usr/libexec/vyr/StdDgm.htm"
    "-rw-r--r-- ./usr/libexec/vyr/StdTab.htm"
    "-rw-r--r-- ./usr/libexec/vyr/StdVersuch.htm"
    "-rw-r--r-- ./usr/libexec/vyr/StdASCE.htm"
    "-rw-r--r-- ./usr/libexec/vyr/VYRW.html"
    "-rw-r--r-- ./usr/share/applications/vyr.desktop"
    "-rw-r--r-- ./usr/share/mime/packages/vyr.xml"
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/vyr.svg"
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/mimetypes/application-x-vyr.svg"
    "-rw-r--r-- ./usr/share/metainfo/de.kq.vyr.metainfo.xml"
    "-rw-r--r-- ./usr/share/doc/vyr/copyright"
    "-rw-r--r-- ./usr/share/doc/vyr/changelog.Debian.gz"
)
for tool in vyr vyr-eval vyr-import; do
    expected+=("-rw-r--r-- ./usr/share/man/man1/$tool.1.gz"
        "-rw-r--r-- ./usr/share/man/de/man1/$tool.1.gz"
        "-rw-r--r-- ./usr/share/bash-completion/completions/$tool")
done
for entry in "${expected[@]}"; do
    mode=${entry%% *}
    path=${entry#* }
    grep -qxF -- "$mode root/root $path" "$scratch/contents" || fail "the package lacks $entry"
done
while read -r mode owner path; do
    [[ $owner == root/root ]] || fail "$path belongs to $owner"
    case $path in
        ./usr/ | ./usr/*) ;;
        *) fail "$path lies outside /usr" ;;
    esac
    case $mode in
        drwxr-xr-x | -rw-r--r-- | lrwxrwxrwx) ;;
        -rwxr-xr-x) [[ $path == ./usr/bin/* || $path == ./usr/libexec/vyr/vyr ]] ||
            fail "$path is executable" ;;
        *) fail "$path has mode $mode" ;;
    esac
    [[ $path != *CMakeFiles* && $path != *_CPack* && $path != *.o && $path != *.a ]] ||
        fail "$path comes from the build tree"
done <"$scratch/contents"

# ---- The programs, run from the package extracted into a scratch root --------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"
grep -rlF "$build" "$root" >"$scratch/build-paths" || true
[[ ! -s $scratch/build-paths ]] || fail "files name the build tree: $(cat "$scratch/build-paths")"
bin=$root/usr/bin
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
for tool in vyr vyr-eval vyr-import; do
    line=$("$bin/$tool" --version 2>&1) || fail "$tool --version: status $?"
    [[ $line == "$tool (VYR) $version" ]] || fail "$tool --version printed \"$line\""
done

# The packaged (stripped) vyr-eval evaluates an example as the built one does.
if "$bin/vyr-eval" --json "$source/examples/becken1.vyr" >"$scratch/eval.json" 2>&1; then
    grep -qF '"valid": true' "$scratch/eval.json" || fail "vyr-eval --json: no result: $(cat "$scratch/eval.json")"
    "$build/bin/vyr-eval" --json "$source/examples/becken1.vyr" | cmp -s - "$scratch/eval.json" ||
        fail "the packaged vyr-eval prints other JSON than the built one"
else
    fail "vyr-eval --json examples/becken1.vyr: $(cat "$scratch/eval.json")"
fi

# vyr-import turns a meter's export into a test file that vyr-eval evaluates.
if "$bin/vyr-import" "$source/tests/import/files/handheld.csv" -o "$scratch/handheld.vyrm" \
    >"$scratch/import.log" 2>&1; then
    "$bin/vyr-eval" --json "$scratch/handheld.vyrm" >"$scratch/handheld.json" 2>&1 ||
        fail "vyr-eval of the imported test: $(cat "$scratch/handheld.json")"
    grep -qF '"format": "vyr-test"' "$scratch/handheld.json" || fail "the import is no test file"
else
    fail "vyr-import tests/import/files/handheld.csv: $(cat "$scratch/import.log")"
fi

# vyr, started through its link in bin/, finds its templates in the program folder of the root.
if "$bin/vyr" --report grafik "$source/examples/becken1.vyr" -o "$scratch/grafik.pdf" \
    >"$scratch/report.log" 2>&1; then
    pdftotext "$scratch/grafik.pdf" - | tr -s ' \n' '  ' | grep -qF "VYR Version 3.00" ||
        fail "the chart report lacks its footer"
else
    fail "vyr --report grafik examples/becken1.vyr: $(cat "$scratch/report.log")"
fi

# ---- Desktop entry, file types and AppStream metainfo -------------------------------------------
share=$root/usr/share
desktop-file-validate "$share/applications/vyr.desktop" >"$scratch/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$scratch/desktop.log")"
mime_types=$(sed -n 's/^MimeType=//p' "$share/applications/vyr.desktop" | tr ';' ' ')
[[ -n $mime_types ]] || fail "the desktop entry opens no file types"
for type in $mime_types; do
    grep -qF "<mime-type type=\"$type\">" "$share/mime/packages/vyr.xml" ||
        fail "the desktop entry opens $type, which the package does not define"
done

metainfo=$share/metainfo/de.kq.vyr.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream.log")"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -f $share/applications/$launchable ]] || fail "the metainfo launches \"$launchable\", which is not there"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
    [[ -x $bin/$binary ]] || fail "the metainfo provides $binary, which is not in /usr/bin"
done
provided=$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort | tr '\n' ' ')
[[ $provided == "$(printf '%s\n' $mime_types | sort | tr '\n' ' ')" ]] ||
    fail "the metainfo provides the types \"$provided\", the desktop entry opens \"$mime_types\""

# ---- Manual pages ------------------------------------------------------------------------------
# Each renders without a warning and names every option of its tool's --help.
for tool in vyr vyr-eval vyr-import; do
    options=$("$bin/$tool" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
    for page in "$share/man/man1/$tool.1.gz" "$share/man/de/man1/$tool.1.gz"; do
        name=${page#"$share/"}
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l "$page" 2>&1 >"$scratch/page.txt") ||
            fail "man -l $name failed"
        [[ -z $warnings ]] || fail "man -l $name warns: $warnings"
        for option in $options; do
            grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$scratch/page.txt" || fail "$name does not name $option"
        done
    done
done

# ---- Bash completion ---------------------------------------------------------------------------
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    # "COMMAND WORD…|what the last word completes to"
    cases=(
        "vyr-eval --js|--json"
        "vyr-eval --com|--combine"
        "vyr --report g|grafik"
        "vyr --report a|asce"
        "vyr --vers|--version"
        "vyr-import --encoding w|windows-1252"
        "vyr-import --preset logger|logger-us"
        "vyr-import --sensor-v|--sensor-value"
    )
    for c in "${cases[@]}"; do
        line=${c%%|*}
        want=${c#*|}
        got=$(LINE=$line ROOT=$root bash -c '
            source /usr/share/bash-completion/bash_completion
            read -ra COMP_WORDS <<<"$LINE"
            source "$ROOT/usr/share/bash-completion/completions/${COMP_WORDS[0]}"
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$LINE COMP_POINT=${#LINE}
            "$(complete -p "${COMP_WORDS[0]}" | sed -E "s/.*-F ([^ ]+).*/\1/")" "${COMP_WORDS[0]}"
            echo "${COMPREPLY[*]}"' 2>&1)
        [[ $got == "$want" ]] || fail "completion of \"$line\" gives \"$got\", not \"$want\""
    done
else
    fail "bash-completion is missing (scripts/install-deps.sh installs it)"
fi

if ((failures)); then
    echo "$failures checks of $(basename "$deb") failed" >&2
    exit 1
fi
echo "$(basename "$deb"): every check passed"
