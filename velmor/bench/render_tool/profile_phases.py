#!/usr/bin/env python3
"""Where velmor-render's work goes for one model, in instructions (callgrind).

Runs the tool once under valgrind's callgrind (one profile per thread of the
tool and of the worker process it forks) and
prints the instructions of each phase: library loading, reading and
translating the file, meshing, drawing, encoding the picture. Instruction
counts repeat from run to run whatever else the machine does, so they judge
a change where wall times on a shared machine cannot. Expect 30 to 60 times
the normal run time.

Usage: profile_phases.py [--build DIR] [--keep DIR | --from DIR] MODEL
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))

# (phase, function whose inclusive cost it is); the first match of a name
# pattern in a thread's profile counts.
PHASES = [
    ("process start: loading and linking libraries", r"\bdl_main\b"),
    ("reading the file: lexing, parsing", r"XSControl_Reader::ReadFile\(char const\*\)"),
    ("translation to shapes (with healing)",
     r"(STEP|IGES)CAFControl_Reader::Transfer\(opencascade::handle<TDocStd_Document>&"),
    ("  of which shape healing", r"XSAlgo_AlgoContainer::ProcessShape\("),
    ("reading STL or BREP", r"velmor::internal::Import(Stl|BRep)\("),
    ("framework model from the document", r"XdeModelBuilder::Roots\(\)"),
    ("meshing, calling thread", r"BRepMesh_IncrementalMesh::Perform\(Message_ProgressRange"),
    ("faces, normals, edges from the mesh",
     r"velmor::internal::Tessellate(BRep|Shape)\("),
    ("scene flattening into a render list", r"velmor::internal::FlattenScene\("),
    ("drawing and reading back, calling thread",
     r"velmor::internal::ModelPrs_ViewPortImpl::GrabToPixMap\(\)"),
    ("picture encoding and save", r"Image_Writer_Private::(SaveTo|WriteFile)\("),
    ("exit: destructors and library teardown", r"__run_exit_handlers"),
    ("renderer warm-up, own thread: GL context, shader compilation",
     r"ModelPrs_WarmUpOffscreenRenderer"),
]
# Phases inside another phase's figure (not added up again for the rest).
NESTED = {"  of which shape healing"}
# Phases whose cost includes another's: the printed figure is the difference.
CONTAINS = {
    "faces, normals, edges from the mesh": ["meshing, calling thread"],
    "scene flattening into a render list": ["faces, normals, edges from the mesh",
                                            "meshing, calling thread"],
}
def annotate(profile):
    """(total, {function line: inclusive}) of one callgrind profile."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100",
                           profile], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout
    total = 0
    functions = []
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+) \([^)]*\)\s+(\S.*)$", line)
        if not match or "=>" in line:
            continue
        cost = int(match.group(1).replace(",", ""))
        if match.group(2).startswith("PROGRAM TOTALS"):
            total = cost
        else:
            functions.append((match.group(2), cost))
    return total, functions


def first_cost(functions, pattern):
    for name, cost in functions:
        if re.search(pattern, name):
            return cost
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("model")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--keep", help="keep the callgrind profiles in this folder")
    parser.add_argument("--from", dest="source", metavar="DIR",
                        help="only read the profiles a run with --keep DIR left")
    args = parser.parse_args()
    tool = os.path.join(os.path.abspath(args.build), "bin", "velmor-render")
    if not args.source and not os.access(tool, os.X_OK):
        sys.exit(f"not built: {tool}")

    folder = args.source or args.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "callgrind.out")
    if not args.source:
        subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes", "--trace-children=yes",
                        f"--callgrind-out-file={out}.%p", tool, "-q", args.model,
                        "-o", os.path.join(folder, "picture.png")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    profiles = sorted(glob.glob(out + "*"))
    threads = [annotate(p) for p in profiles]
    grand_total = sum(total for total, _ in threads)

    rows = {}
    starts = set()
    for thread_total, functions in threads:
        for phase, pattern in PHASES:
            rows[phase] = rows.get(phase, 0) + first_cost(functions, pattern)
        starts.add(first_cost(functions, PHASES[0][1]))
    # A forked worker's profile starts with a copy of what its parent did
    # before the fork (loading the libraries among it): counted once.
    duplicated = rows[PHASES[0][0]] - sum(starts)
    rows[PHASES[0][0]] -= duplicated
    grand_total -= duplicated
    for phase, parts in CONTAINS.items():
        rows[phase] -= sum(rows[p] for p in parts if p in rows)
    print(f"{os.path.basename(args.model)}: {grand_total / 1e9:.2f} G instructions "
          f"in {len(threads)} threads of {len(set(os.path.basename(p).split('-')[0] for p in profiles))} "
          f"processes")
    for phase, _ in PHASES:
        print(f"  {phase:<58}{rows[phase] / 1e9:8.2f} G")
    rest = grand_total - sum(cost for phase, cost in rows.items() if phase not in NESTED)
    print(f"  {'the rest: mesher pool and rasteriser threads, other work':<58}"
          f"{rest / 1e9:8.2f} G")
    if not args.keep and not args.source:
        for profile in profiles:
            os.remove(profile)


if __name__ == "__main__":
    main()
