#!/usr/bin/env bash
# enumProfiles benchmark: 5,000 profiles with 3 applications and 40 settings
# each, against 50 such profiles; natively (in-process simulated driver) and
# under Wine (tovrin.exe with the simulated nvapi64.dll).
#
#   tovrin/bench/run.sh [NATIVE_BUILD] [WINDOWS_BUILD]   (default build/native build/windows)
#
# Prints two ratios per runtime:
#   memory: peak at 5,000 profiles / peak at 50 (target <= 1.2)
#   time:   the listing / writing the same bytes to stdout (target <= 2), by
#           the wall clock and, natively, by the process's CPU time too
#
# The time ratio compares, in one process on a session whose database is
# already loaded (the load is timed apart, as load_s):
#   listing: enumerateProfiles through tovrin.exe's own stdout sink, which
#            hands the C runtime 64 KB blocks (setvbuf 64 KB, binary mode);
#   write:   the same bytes, captured beforehand, fwrite'n to the same stdout
#            with the same buffering in the same 64 KB blocks.
# Both go to a file. The Wine part also times whole runs of tovrin.exe
# (process start, database load and listing) against write-bytes.exe copying
# the same bytes to stdout in 64 KB blocks.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build/native}
windows=${2:-build/windows}
work=$(mktemp -d "${TMPDIR:-/tmp}/tovrin-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Benchmarks are not in the default build: build what is measured here.
cmake --build "$native" --target nvsim-sample tovrin_listing_bench measure-child >/dev/null
if [ -f "$windows/build.ninja" ]; then
    cmake --build "$windows" --target tovrin nvsim_dll tovrin_listing_bench write-bytes >/dev/null
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p" "$2"; }

for n in 50 5000; do
    "$native/bin/nvsim-sample" "$work/db$n.json" "$n" 3 40
done

# The bench writes the listing first and a plain copy last: the two must be
# the same bytes.
same_copies() { # OUTPUT LOG
    local bytes
    bytes=$(field bytes "$2")
    cmp -s <(head -c "$bytes" "$1") <(tail -c "$bytes" "$1") ||
        echo "warning: the plain write wrote other bytes than the listing"
}

echo "== native, in-process simulated driver"
for n in 50 5000; do
    "$native/bin/tovrin_listing_bench" "$work/db$n.json" >"$work/out$n.txt" 2>"$work/native$n.log"
    cat "$work/native$n.log"
    same_copies "$work/out$n.txt" "$work/native$n.log"
done
added50=$(field listing_added_peak_kb "$work/native50.log")
added5k=$(field listing_added_peak_kb "$work/native5000.log")
peak50=$(field process_peak_kb "$work/native50.log")
peak5k=$(field process_peak_kb "$work/native5000.log")
echo "memory ratio, what the listing adds (5000/50):      $(ratio "$added5k" "$added50")  (${added5k} kB / ${added50} kB)"
echo "memory ratio, whole process incl. simulated store:  $(ratio "$peak5k" "$peak50")  (${peak5k} kB / ${peak50} kB)"
echo "time ratio, listing / plain write (5000 profiles):  $(ratio "$(field listing_s "$work/native5000.log")" "$(field write_s "$work/native5000.log")")  (wall clock)"
echo "time ratio, listing / plain write (5000 profiles):  $(ratio "$(field listing_cpu_s "$work/native5000.log")" "$(field write_cpu_s "$work/native5000.log")")  (CPU time)"

if [ -x "$windows/bin/tovrin.exe" ] && [ -f "$windows/bin/nvapi64.dll" ] && [ -f "$windows/bin/write-bytes.exe" ]; then
    # A fresh prefix, copied from the Windows build's clean one.
    TOVRIN_WINE_TEMPLATE=$windows/wineprefix-template \
        tovrin/tests/support/wine/run-under-wine "$work/prefix" cmd /c exit >/dev/null
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    cp "$windows/bin/nvapi64.dll" "$WINEPREFIX/drive_c/windows/system32/"

    echo "== under Wine, in-process simulated driver (listing on a loaded session)"
    for n in 50 5000; do
        wine "$windows/bin/tovrin_listing_bench.exe" "Z:${work//\//\\}\\db$n.json" \
            >"$work/out$n.txt" 2>"$work/winebench$n.log.crlf"
        tr -d '\r' <"$work/winebench$n.log.crlf" >"$work/winebench$n.log"
        cat "$work/winebench$n.log"
        same_copies "$work/out$n.txt" "$work/winebench$n.log"
    done
    added50=$(field listing_added_peak_kb "$work/winebench50.log")
    added5k=$(field listing_added_peak_kb "$work/winebench5000.log")
    echo "memory ratio, what the listing adds (5000/50):      $(ratio "$added5k" "$added50")  (${added5k} kB / ${added50} kB)"
    echo "time ratio, listing / plain write (5000 profiles):  $(ratio "$(field listing_s "$work/winebench5000.log")" "$(field write_s "$work/winebench5000.log")")"

    echo "== under Wine, tovrin.exe with the simulated nvapi64.dll (whole runs, load included)"
    for n in 50 5000; do
        export NVSIM_DB="Z:${work//\//\\}\\db$n.json"
        wine "$windows/bin/tovrin.exe" enumProfiles >/dev/null # warm-up
        "$native/bin/measure-child" wine "$windows/bin/tovrin.exe" enumProfiles \
            >"$work/wine$n.txt" 2>"$work/wine$n.log"
        "$native/bin/measure-child" wine "$windows/bin/write-bytes.exe" "Z:${work//\//\\}\\wine$n.txt" \
            >"$work/copy$n.txt" 2>"$work/copy$n.log"
        cmp -s "$work/wine$n.txt" "$work/copy$n.txt" || echo "warning: baseline wrote other bytes"
        cmp -s "$work/wine$n.txt" <(head -c "$(field bytes "$work/winebench$n.log")" "$work/out$n.txt") ||
            echo "warning: tovrin.exe listed other bytes than the in-process listing"
        echo "profiles=$n tovrin: $(cat "$work/wine$n.log")  write-bytes: $(cat "$work/copy$n.log")"
    done
    echo "memory ratio, whole process incl. simulated store:  $(ratio "$(field peak_kb "$work/wine5000.log")" "$(field peak_kb "$work/wine50.log")")"
    echo "time ratio, whole run / plain write (5000):         $(ratio "$(field wall_s "$work/wine5000.log")" "$(field wall_s "$work/copy5000.log")")"
    wineserver -k || true
else
    echo "(no Windows build at $windows: Wine part skipped)"
fi
