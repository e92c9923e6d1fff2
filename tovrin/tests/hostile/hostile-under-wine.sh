#!/usr/bin/env bash
# tovrin.exe under Wine in hostile surroundings: driver libraries planted on
# the search path, registrations that point at user folders and other
# drives, damaged database files, a read-only database at save time.
#
# Usage: hostile-under-wine.sh STEP BIN_DIR PREFIX DATA_DIR RUNNER PLANTED_DLL
#   STEP: setup | planted | registry | database | read-only
set -uo pipefail
step=$1 bin=$2 prefix=$3 data=$4 runner=$5 planted=$6

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset NVSIM_FAIL NVSIM_MISSING NVSIM_GPUS
system32=$prefix/drive_c/windows/system32
version_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tovrin-hostile-XXXXXX")
cleanup() { chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT
failures=0
sim_version='NVAPI Version: NVAPI Simulated Driver'

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

windows_path() { # a Linux path as Wine's Z: drive sees it
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    echo "Z:${path//\//\\}"
}

set_build() {
    wine reg add "$version_key" /v CurrentBuildNumber /t REG_SZ /d "$1" /f >/dev/null 2>&1
}

# Runs tovrin.exe ARGS...; sets $out and $status (the full 32-bit status).
tovrin() {
    local exe=${TOVRIN_EXE:-$bin/tovrin.exe}
    wine "$runner" "$exe" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$(tr -d '\r' <"$scratch/err" | sed -n 's/^exit-status: //p' | tail -1)
    out=$(tr -d '\r' <"$scratch/out")
}

expect_status() { # CASE STATUS
    [ "$status" = "$2" ] || fail "$1: exit status '$status', expected $2"
}

expect_output() { # CASE TEXT: the output contains TEXT
    [[ $out == *"$2"* ]] || fail "$1: output lacks '$2'; it was: $out"
}

expect_no_plant() { # CASE: no planted library was loaded anywhere
    [[ $out == *PLANTED* ]] && fail "$1: a planted nvapi64.dll answered"
    local marker
    marker=$(find "$scratch" "$prefix/drive_c/users" -name 'nvapi64.dll.loaded' 2>/dev/null | head -1)
    [ -z "$marker" ] || fail "$1: a planted nvapi64.dll was loaded ($marker)"
}

plant() { # FOLDER: an nvapi64.dll there
    mkdir -p "$1"
    cp "$planted" "$1/nvapi64.dll"
}

use_database() { # FILE: NVSIM_DB points at it
    export NVSIM_DB
    NVSIM_DB=$(windows_path "$1")
}

case $step in
setup)
    "$(dirname "$0")/../support/wine/run-under-wine" "$prefix" cmd /c exit >/dev/null 2>&1
    cp "$bin/nvapi64.dll" "$system32/nvapi64.dll" || fail "copying the driver"
    set_build 7601
    wineserver -w
    ;;

planted)
    # Copies on the search path, beside the program and in the working
    # directory, on both roads of the loader (old build: system directory
    # only; new build: the display driver is asked first).
    cp "$data/basic.json" "$scratch/db.json"
    use_database "$scratch/db.json"
    mkdir -p "$scratch/app" "$scratch/cwd"
    cp "$bin/tovrin.exe" "$scratch/app/tovrin.exe"
    plant "$scratch/app"
    plant "$scratch/cwd"
    plant "$scratch/path"
    export WINEPATH TOVRIN_EXE
    WINEPATH=$(windows_path "$scratch/path")
    TOVRIN_EXE=$(windows_path "$scratch/app/tovrin.exe")
    cd "$scratch/cwd"
    for build in 7601 19045; do
        set_build $build
        tovrin ver
        expect_status "build $build, system copy" 0x00000000
        expect_output "build $build, system copy" "$sim_version"
        expect_no_plant "build $build, system copy"
        mv "$system32/nvapi64.dll" "$scratch/system-copy.dll"
        tovrin getGloProf
        mv "$scratch/system-copy.dll" "$system32/nvapi64.dll"
        expect_status "build $build, no system copy" 0x00000000
        expect_output "build $build, no system copy" $'\n NVAPI error: '
        expect_no_plant "build $build, no system copy"
    done
    set_build 7601
    ;;

registry)
    # Registrations of a user-folder and another-drive copy in the display
    # class key and the Khronos keys. Wine has no NVIDIA adapter, so the
    # lookup ends before it reads them and loads the system copy; the trust
    # decision on such paths is covered with the fake platform natively.
    cp "$data/basic.json" "$scratch/db.json"
    use_database "$scratch/db.json"
    user_folder='C:\users\Public\Downloads\nv'
    plant "$prefix/drive_c/users/Public/Downloads/nv"
    class_key='HKLM\SYSTEM\CurrentControlSet\Control\Class\{4d36e968-e325-11ce-bfc1-08002be10318}\0000'
    wine reg add "$class_key" /v UserModeDriverName /t REG_MULTI_SZ \
        /d "$user_folder\\nvapi64.dll\\0D:\\nvapi64.dll" /f >/dev/null 2>&1
    wine reg add "$class_key" /v DriverSupportModules /t REG_SZ /d "$user_folder\\nvapi64.dll" \
        /f >/dev/null 2>&1
    wine reg add 'HKLM\SOFTWARE\Khronos\Vulkan\Drivers' /v "$user_folder\\nvapi64.dll" \
        /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wine reg add 'HKLM\SOFTWARE\Khronos\OpenCL\Vendors' /v 'D:\nvapi64.dll' /t REG_DWORD /d 0 \
        /f >/dev/null 2>&1
    set_build 19045
    tovrin ver
    expect_status "registered user-folder copy" 0x00000000
    expect_output "registered user-folder copy" "$sim_version"
    expect_no_plant "registered user-folder copy"
    set_build 7601
    wine reg delete "$class_key" /f >/dev/null 2>&1
    wine reg delete 'HKLM\SOFTWARE\Khronos' /f >/dev/null 2>&1
    rm -rf "$prefix/drive_c/users/Public/Downloads/nv"
    ;;

database)
    # Damaged database files: the load fails with a driver error, every
    # command still runs and ends with its usual status, and a save never
    # overwrites the file with an empty database.
    original=$data/basic.json
    size=$(stat -c %s "$original")
    head -c $((size / 2)) "$original" >"$scratch/truncated.json"
    printf '{"format": "nvsim-drs-1", "profiles": [ {"name": ' >"$scratch/malformed.json"
    : >"$scratch/empty.json"
    printf '{"format": "nvsim-drs-1", "profiles": [{"name": "\xff\xfe bad"}]}' >"$scratch/bad-utf8.json"
    head -c 65536 /dev/urandom >"$scratch/noise.json"
    mkdir -p "$scratch/folder.json"
    for name in truncated malformed empty bad-utf8 noise folder missing; do
        file=$scratch/$name.json
        [ -e "$file" ] && [ ! -d "$file" ] && cp "$file" "$scratch/before"
        use_database "$file"
        tovrin getGloProf
        expect_status "$name: getGloProf" 0x00000000
        expect_output "$name: getGloProf" $'\n NVAPI error: '
        tovrin enumProfiles
        expect_status "$name: enumProfiles" 0x00000000
        expect_output "$name: enumProfiles" $'\n NVAPI error: '
        tovrin setGloProf 'Base Profile'
        expect_status "$name: setGloProf" 0x00000000
        tovrin addLarkspin
        [ "$status" = 0x00000000 ] || [ "$status" = 0xFFFFFFFF ] ||
            fail "$name: addLarkspin exit status '$status'"
        if [ -f "$file" ]; then
            cmp -s "$file" "$scratch/before" || fail "$name: the file was changed"
        fi
        [ -e "$file.saving" ] && fail "$name: a temporary file was left behind"
        [ "$name" = missing ] && [ -e "$file" ] && fail "missing: a database was created"
    done
    ;;

read-only)
    # A database marked read-only at save time: a clear driver error after
    # "Saving driver settings...", the usual exit status, the file as it was.
    cp "$data/basic.json" "$scratch/db.json"
    chmod a-w "$scratch/db.json"
    use_database "$scratch/db.json"
    tovrin setGloProf 'Bare Profile'
    expect_status "read-only: setGloProf" 0x00000000
    expect_output "read-only: setGloProf" $'Saving driver settings...\n NVAPI error: '
    tovrin addLarkspin
    expect_status "read-only: addLarkspin" 0x00000000
    expect_output "read-only: addLarkspin" $'Saving driver settings...\n NVAPI error: '
    cmp -s "$scratch/db.json" "$data/basic.json" || fail "read-only: the database was changed"
    [ -e "$scratch/db.json.saving" ] && fail "read-only: a temporary file was left behind"
    tovrin getGloProf
    expect_output "read-only: old global profile kept" "Active global profile name: 'Base Profile'"
    ;;

*)
    echo "unknown step $step"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$step: all checks passed"
[ "$failures" -eq 0 ]
