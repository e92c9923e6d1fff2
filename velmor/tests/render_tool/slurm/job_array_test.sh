#!/usr/bin/env bash
# --shard on a real Slurm: a private cluster of one node (private-cluster.sh)
# renders a folder of forty models as a four-task job array. Its pictures
# together must be those of one run on this machine, byte for byte, each
# input rendered by one task; then a task cancelled half way and the array
# submitted again with --skip-up-to-date must complete the set, rendering
# only what the cancelled task left.
#
# Usage: job_array_test.sh BUILD_DIR (a native build). Exit status 77 (ctest:
# skipped) when Slurm or munge is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: job_array_test.sh BUILD_DIR}" && pwd)
tool=$build/bin/velmor-render
sample=$build/share/velmor-render/sample.step
occ=/usr/share/opencascade/data/occ

for program in /usr/sbin/munged /usr/sbin/slurmctld /usr/sbin/slurmd sbatch squeue scancel; do
    if ! command -v "$program" >/dev/null; then
        echo "skipped: $program is missing (scripts/install-deps installs slurm-wlm and munge)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velmor-slurm-XXXXXX")
# shellcheck source=private-cluster.sh
source "$here/private-cluster.sh"
finish() {
    local status=$?
    cluster_stop
    if [ "$status" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "job_array_test: FAILED; the files of the run are kept in $work"
    fi
}
trap finish EXIT

fail() {
    echo "job_array_test: $*" >&2
    exit 1
}

# Forty models: the same STEP name in two folders, one stem in two formats,
# BREP parts of OCCT's samples and small STL meshes.
tree=$work/tree
mkdir -p "$tree"/{a,b,c,d}
for n in 01 02 03 04 05 06 07 08 09 10; do
    cp "$sample" "$tree/a/part-$n.step"
    cp "$sample" "$tree/b/part-$n.step"
done
cp "$occ/wedge_ok.brep" "$tree/c/CrankArm.brep"
cp "$occ/wing.brep" "$tree/c/CrankArm.rle"
for name in face1 Room mal_ecrou edge MODERN_MVCooker_1 MODERN_Refrigerator_1 mal_vis face solid \
    mal_tige fuse face2; do
    cp "$occ/$name.brep" "$tree/c/$name.brep"
done
for n in 1 2 3 4 5 6; do
    printf 'solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex %d 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n' \
        "$n" >"$tree/d/mesh-$n.stl"
done
[ "$(find "$tree" -type f | wc -l)" -eq 40 ] || fail "the tree does not hold 40 models"

cd "$work"
render=("$tool" tree -q -W 96 -H 96 -b '#203040')
echo "job_array_test: one run on this machine"
"${render[@]}" -d single --jobs 2 || fail "the single run failed"
[ "$(find single -type f | wc -l)" -eq 40 ] || fail "the single run did not make 40 pictures"

echo "job_array_test: starting a private Slurm cluster"
cluster_start "$work/cluster"

# The job array's command: each task renders its shard into one folder.
shard_command() { # FOLDER REPORT-PREFIX [OPTION...]
    local folder=$1 prefix=$2
    shift 2
    printf '%q ' "${render[@]}" -d "$folder" --jobs 1 "$@"
    printf -- '--shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" --report "%s-$SLURM_ARRAY_TASK_ID.jsonl"' "$prefix"
}

echo "job_array_test: a job array of four tasks"
sbatch --parsable --wait --array=0-3 -o "$work/cluster/log/farm-%a.out" \
    --wrap "$(shard_command farm farm)" >/dev/null || fail "a task of the job array failed"
diff -r single farm || fail "the tasks' pictures differ from the single run's"
inputs=$(cat farm-*.jsonl | grep -o '"input":"[^"]*"' | sort)
[ "$(printf '%s\n' "$inputs" | wc -l)" -eq 40 ] || fail "the tasks did not render 40 inputs"
[ -z "$(printf '%s\n' "$inputs" | uniq -d)" ] || fail "an input was rendered by two tasks"

echo "job_array_test: a task cancelled half way, then the array again"
job=$(sbatch --parsable --array=0-3 -o "$work/cluster/log/resume-%a.out" \
    --wrap "$(shard_command resume first)")
# Task 1 renders its ten models one at a time: cancel it after two.
for _ in $(seq 1 1200); do
    [ -f first-1.jsonl ] && [ "$(wc -l <first-1.jsonl)" -ge 2 ] && break
    sleep 0.05
done
scancel "${job}_1"
for _ in $(seq 1 600); do
    [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -z "$(squeue -h -j "$job")" ] || fail "the job array did not end"
done_before=$(wc -l <first-1.jsonl)
[ "$done_before" -ge 2 ] && [ "$done_before" -lt 10 ] ||
    fail "task 1 was not cancelled half way ($done_before of 10 models done)"
[ "$(find resume -type f | wc -l)" -lt 40 ] || fail "the cancelled array made every picture"
[ -z "$(find resume -name '.*')" ] || fail "the cancelled task left a temporary file"

sbatch --parsable --wait --array=0-3 -o "$work/cluster/log/again-%a.out" \
    --wrap "$(shard_command resume again --skip-up-to-date)" >/dev/null ||
    fail "a task of the second array failed"
diff -r single resume || fail "the completed set differs from the single run's"
rendered=$(cat again-*.jsonl | grep -c '"status":"rendered"' || true)
skipped=$(cat again-*.jsonl | grep -c '"status":"skipped"' || true)
[ "$rendered" -eq $((10 - done_before)) ] ||
    fail "the second array rendered $rendered models, not the $((10 - done_before)) task 1 left"
[ "$skipped" -eq $((30 + done_before)) ] || fail "the second array skipped $skipped models"
echo "job_array_test: passed ($done_before of task 1's 10 models were done when it was cancelled)"
