#!/usr/bin/env bash
# End-to-end checks of tovrin.exe under Wine with the simulated driver in the
# prefix's system directory. Full 32-bit exit statuses come from
# exit-status.exe, since the shell sees only their low 8 bits.
#
# Usage: tovrin-under-wine.sh STEP BIN_DIR PREFIX DATA_DIR GOLDEN_DIR RUNNER PLANTED_DLL
#   STEP: setup | commands | planted | newer-build | full-disk
set -uo pipefail
step=$1 bin=$2 prefix=$3 data=$4 golden=$5 runner=$6 planted=$7

export WINEPREFIX=$prefix WINEDEBUG=-all
# Arguments outside ASCII reach Wine through the locale's encoding.
export LC_ALL=C.UTF-8
system32=$prefix/drive_c/windows/system32
version_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tovrin-wine-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

windows_path() { # a Linux path as Wine's Z: drive sees it
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    echo "Z:${path//\//\\}"
}

# Runs tovrin.exe ARGS...; sets $out (stdout bytes, via a file) and $status.
tovrin() {
    local exe=${TOVRIN_EXE:-$bin/tovrin.exe}
    wine "$bin/exit-status.exe" "$exe" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$(tr -d '\r' <"$scratch/err" | sed -n 's/^exit-status: //p' | tail -1)
    out=$(cat "$scratch/out"; echo x) # keep trailing line breaks
    out=${out%x}
}

golden() { # NAME: the golden file's text with a marker kept past its last line break
    cat "$golden/$1.txt"
    echo @END@
}

expect() { # NAME EXPECTED_OUTPUT EXPECTED_STATUS (a trailing @END@ marker is dropped)
    set -- "$1" "${2%@END@}" "$3"
    if [ "$out" != "$2" ]; then
        fail "$1: output differs"
        diff <(printf '%s' "$2") <(printf '%s' "$out") | head -20
    fi
    [ "$status" = "$3" ] || fail "$1: exit status $status, expected $3"
}

use_database() { # FIXTURE
    cp "$data/$1" "$scratch/$1"
    export NVSIM_DB
    NVSIM_DB=$(windows_path "$scratch/$1")
}

build_date() {
    tovrin ver
    date_text=$(printf '%s' "$out" | head -1 | sed -n 's/^Tovrin: //p')
    [[ $date_text =~ ^[A-Z][a-z]{2}\ [1-9][0-9]?\ [0-9]{4}$ ]] || fail "build date '$date_text'"
}

case $step in
setup)
    # Creates the prefix on first use, puts the simulated driver in place and
    # makes sure the build number is Wine's own.
    "$(dirname "$0")/../../support/wine/run-under-wine" "$prefix" cmd /c exit >/dev/null 2>&1
    cp "$bin/nvapi64.dll" "$system32/nvapi64.dll" || fail "copying the driver"
    wine reg add "$version_key" /v CurrentBuildNumber /t REG_SZ /d 7601 /f >/dev/null 2>&1
    wineserver -w
    ;;

commands)
    use_database basic.json
    build_date
    sim='NVAPI Simulated Driver R555.01'
    help="Tovrin: $date_text
NVAPI Version: $sim
Available parameters:
  ver          -> Print version info about this exe and NVAPI.
  getGPUNames  -> Print a list of all physical GPUs detected.
  getGloProf   -> Get the current global nVidia profile.
  setGloProf   -> Set the global nVidia profile.
  addLarkspin  -> Add the Larkspin profile to the database.
  enumProfiles -> Print all profiles and settings (may be thousands).
"
    tovrin ver
    expect ver "Tovrin: $date_text"$'\n'"NVAPI Version: $sim" 0x00000000
    tovrin
    expect no-argument "$help" 0xFFFFFFFF
    tovrin Help
    expect help "$help" 0x00000000
    tovrin bogus
    expect unknown-word $'Argument not recognized: \'bogus\'\nType \'help\' for details.' 0xFFFFFFFE
    tovrin 'grüß'
    expect unknown-word-outside-ascii $'Argument not recognized: \'grüß\'\nType \'help\' for details.' 0xFFFFFFFE
    tovrin getGPUNames
    expect gpu-names $'GPU[0]: NVIDIA Simulated GPU\n' 0x00000000
    NVSIM_GPUS='NVIDIA A;NVIDIA B' tovrin getgpunames
    expect gpu-names-two $'GPU[0]: NVIDIA A\nGPU[1]: NVIDIA B\n' 0x00000000
    tovrin getGloProf
    expect get-global "Active global profile name: 'Base Profile'" 0x00000000
    tovrin setGloProf
    expect set-global-missing 'setGloProf missing profile name argument.' 0x00000001
    tovrin setGloProf Nobody
    expect set-global-unknown $'\nSearching for profile: \'Nobody\' ...\nGlobal profile does not exist: \'Nobody\' ...\n NVAPI error: Profile not found\n' 0x00000000
    tovrin setGloProf 'Café Noir™ Deluxe'
    expect set-global $'\nSearching for profile: \'Café Noir™ Deluxe\' ...\nGlobal profile set: \'Café Noir™ Deluxe\' ...\nSaving driver settings...' 0x00000000
    tovrin getGloProf
    expect set-global-persists "Active global profile name: 'Café Noir™ Deluxe'" 0x00000000
    tovrin enumProfiles
    expect enum-profiles "$(golden enumProfiles-basic)" 0x00000000
    tovrin addLarkspin
    expect add-larkspin-first "$(golden addLarkspin-first)" 0x00000000
    tovrin ADDLARKSPIN
    expect add-larkspin-second "$(golden addLarkspin-second)" 0x00000000
    use_database no-base.json
    tovrin addLarkspin
    expect add-larkspin-no-base $'Searching for profile: \'Larkspin\' ... Profile not found.\nSearching for global profile: \'Workstation App - Dynamic Streaming\'\n NVAPI error: Profile not found\n' 0xFFFFFFFF
    ;;

planted)
    # Copies beside the program and in the working directory are never
    # loaded: with the system copy the simulator answers, without it nothing.
    use_database basic.json
    mkdir -p "$scratch/app" "$scratch/cwd"
    cp "$bin/tovrin.exe" "$scratch/app/tovrin.exe"
    cp "$planted" "$scratch/app/nvapi64.dll"
    cp "$planted" "$scratch/cwd/nvapi64.dll"
    cd "$scratch/cwd"
    export TOVRIN_EXE
    TOVRIN_EXE=$(windows_path "$scratch/app/tovrin.exe")
    build_date
    expect planted-with-system-copy "Tovrin: $date_text"$'\n'"NVAPI Version: NVAPI Simulated Driver R555.01" 0x00000000
    mv "$system32/nvapi64.dll" "$scratch/system-copy.dll"
    tovrin ver
    expect planted-without-system-copy $'\n NVAPI error: \n'"Tovrin: $date_text"$'\nNVAPI Version: ' 0x00000000
    mv "$scratch/system-copy.dll" "$system32/nvapi64.dll"
    ;;

newer-build)
    # On build 14308 and later the loader first asks the display driver where
    # its library is (setup API loaded); under Wine there is no NVIDIA
    # adapter, so the system copy is loaded.
    use_database basic.json
    restore() { wine reg add "$version_key" /v CurrentBuildNumber /t REG_SZ /d 7601 /f >/dev/null 2>&1; }
    trap 'restore; rm -rf "$scratch"' EXIT
    wine reg add "$version_key" /v CurrentBuildNumber /t REG_SZ /d 19045 /f >/dev/null 2>&1
    build_date
    expect newer-build-ver "Tovrin: $date_text"$'\n'"NVAPI Version: NVAPI Simulated Driver R555.01" 0x00000000
    tovrin getGloProf
    expect newer-build-get-global "Active global profile name: 'Base Profile'" 0x00000000
    WINEDEBUG=+loaddll wine "$bin/tovrin.exe" ver >/dev/null 2>"$scratch/loads"
    grep -qi 'setupapi' "$scratch/loads" || fail "newer build: the setup library was not loaded"
    restore
    WINEDEBUG=+loaddll wine "$bin/tovrin.exe" ver >/dev/null 2>"$scratch/loads"
    grep -qi 'setupapi' "$scratch/loads" && fail "build 7601: the setup library was loaded"
    ;;

full-disk)
    # The listing onto a file system that fills up: one line on standard
    # error, status 74, and the file keeps the listing's beginning.
    disk=$(mktemp -d "${TMPDIR:-/tmp}/tovrin-full-disk-XXXXXX")
    if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
        rmdir "$disk"
        echo "full-disk: skipped: a small tmpfs cannot be mounted here (it needs root)"
        exit 0
    fi
    trap 'umount "$disk"; rmdir "$disk"; rm -rf "$scratch"' EXIT
    wine "$bin/exit-status.exe" "$bin/tovrin.exe" enumProfiles >"$disk/listing.txt" 2>"$scratch/err"
    status=$(tr -d '\r' <"$scratch/err" | sed -n 's/^exit-status: //p' | tail -1)
    errors=$(tr -d '\r' <"$scratch/err" | grep -v '^exit-status: ')
    [ "$status" = 0x0000004A ] || fail "full disk: exit status $status, expected 0x0000004A (74)"
    [ "$errors" = "tovrin: cannot write to standard output: No space left on device" ] ||
        fail "full disk: standard error was '$errors'"
    wine "$bin/tovrin.exe" enumProfiles >"$scratch/whole.txt" 2>/dev/null
    kept=$(stat -c %s "$disk/listing.txt")
    [ "$kept" -gt 0 ] || fail "full disk: nothing was kept"
    [ "$(stat -c %s "$scratch/whole.txt")" -gt "$kept" ] || fail "full disk: the whole listing fit"
    cmp -s -n "$kept" "$disk/listing.txt" "$scratch/whole.txt" ||
        fail "full disk: the kept bytes are not the listing's beginning"
    ;;

*)
    echo "unknown step $step"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$step: all checks passed"
[ "$failures" -eq 0 ]
