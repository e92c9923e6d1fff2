#!/usr/bin/env bash
# tovrin.exe holds product code only: no test seam of the driver API client,
# no fake platform, no simulated driver. Tests reach those by linking the
# same objects and a seam of their own.
# Usage: no-test-seams.sh NM TOVRIN_EXE
set -uo pipefail
nm=$1 exe=$2
symbols=$("$nm" -C "$exe") || { echo "cannot list the symbols of $exe"; exit 1; }
found=$(printf '%s\n' "$symbols" |
    grep -E 'ForTesting|driverapi::seams::|PlatformScope|callsInFlight\(|fake::|nvsim::')
if [ -n "$found" ]; then
    echo "FAIL: test-only code in $exe:"
    printf '%s\n' "$found" | head -20
    exit 1
fi
echo "all checks passed"
