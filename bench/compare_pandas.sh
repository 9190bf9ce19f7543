#!/usr/bin/env bash
# Compares BM_ImportCsv with pandas.read_csv on the same 100,000-line file in one run.
# Installs python3-pandas from Debian when missing (only this script needs it).
#   bench/compare_pandas.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
bench="$build/bin/vyr-bench"
[[ -x "$bench" ]] || { echo "$bench fehlt: erst bauen (cmake --build $build --target vyr-bench)" >&2; exit 1; }

if ! dpkg-query -W -f='${Status}' python3-pandas 2>/dev/null | grep -q 'install ok installed'; then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends python3-pandas
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
csv="$tmp/logger.csv"

VYR_BENCH_IMPORT_CSV="$csv" "$bench" --benchmark_filter='^BM_ImportCsv$' --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$tmp/bench.json"

# Debian's interpreter, which has the package (another python3 may come first in PATH).
/usr/bin/python3 - "$csv" "$tmp/bench.json" <<'PY'
import json, statistics, sys, time
import pandas as pd

csv, bench = sys.argv[1], sys.argv[2]
runs = json.load(open(bench))["benchmarks"]
median = next(b for b in runs if b.get("aggregate_name") == "median")
factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[median["time_unit"]]
ours = median["real_time"] * factor

def measure(read, repetitions=9):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        frame = read()
        times.append((time.perf_counter() - start) * 1000)
        assert len(frame) == 99999
    return statistics.median(times)

plain = measure(lambda: pd.read_csv(csv, sep=";", decimal=",", encoding="cp1252"))
dates = measure(lambda: pd.read_csv(csv, sep=";", decimal=",", encoding="cp1252", parse_dates=["Datum/Zeit"],
                                     date_format="%d.%m.%Y %H:%M:%S") if pd.__version__ >= "2" else
                pd.read_csv(csv, sep=";", decimal=",", encoding="cp1252", parse_dates=["Datum/Zeit"], dayfirst=True))
print(f"BM_ImportCsv (vyr-import, Median)           {ours:8.1f} ms")
print(f"pandas {pd.__version__} read_csv (Median)            {plain:8.1f} ms")
print(f"pandas read_csv mit Datumsspalte (Median)   {dates:8.1f} ms")
print("schneller als pandas.read_csv" if ours < plain else "NICHT schneller als pandas.read_csv")
PY
