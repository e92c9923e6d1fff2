#!/usr/bin/env bash
# Runs scripts/demo.d/tovrin on a copy of the built programs in a folder given
# relative to the clone, with no Wine prefix there yet: the prefix must be
# made (wherever the caller stands) and the whole listing must come out.
#
# Usage: tovrin-step-fresh.sh SOURCE_DIR BIN_DIR WORK_DIR TEMPLATE_PREFIX
set -uo pipefail
source_dir=$1 bin=$2 work=$3 template=$4
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/bin"
cp "$bin/tovrin.exe" "$bin/nvapi64.dll" "$bin/nvsim-sample.exe" "$work/bin/"
relative=$(realpath --relative-to="$source_dir" "$work")

# The new prefix is copied from the build's template rather than booted again.
TOVRIN_WINE_TEMPLATE=$template TOVRIN_DEMO_WINDOWS_BUILD=$relative \
    TOVRIN_DEMO_NATIVE_BUILD=/nonexistent "$source_dir/scripts/demo.d/tovrin" \
    >"$work/demo.out" 2>&1
status=$?
WINEPREFIX=$work/wineprefix wineserver -w 2>/dev/null

[ "$status" -eq 0 ] || fail "the demo step ended with status $status"
[ -d "$work/wineprefix/drive_c/windows/system32" ] || fail "no prefix at $relative/wineprefix"
grep -q 'NVAPI Version: NVAPI Simulated Driver' "$work/demo.out" ||
    fail "ver did not reach the simulated driver"
profiles=$(sed -n 's/^demo tovrin: listing held \([0-9]*\) profiles$/\1/p' "$work/demo.out")
[ "${profiles:-0}" -gt 0 ] || fail "the listing held no profiles"

if [ "$failures" -ne 0 ]; then
    echo "--- demo output (kept in $work)"
    head -40 "$work/demo.out"
    exit 1
fi
rm -rf "$work"
echo "all checks passed"
