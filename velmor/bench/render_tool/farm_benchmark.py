#!/usr/bin/env python3
"""A render farm's batch on one machine: many small models in one run.

Lays out a folder tree of small models (OCCT's small BREP samples and tiny
STL meshes, hard links to a handful of files, 100 to a folder), renders it
with one velmor-render run (worker processes, --jobs), and prints:

- models per second of the one run, against one velmor-render process per
  model (run --jobs at a time, on the first --per-process models of the
  tree), and their ratio (target at least 2);
- the main process's peak memory (VmHWM, read while it runs) for a tenth of
  the inputs and for all of them: what it holds per input (a path and a
  state, never a model).

Usage: farm_benchmark.py [--build DIR] [--inputs N] [--per-process N]
                         [--jobs N] [--size PIXELS]
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
SAMPLES = "/usr/share/opencascade/data/occ"
SMALL_BREPS = ["wedge_ok", "face1", "Room", "wing", "mal_ecrou", "edge"]
TARGET = 2.0


def build(build_dir):
    """Builds the tool and the plug-in; configures the native preset if needed."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "--preset", "native"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "velmor-render", "VelmorImage"],
                   check=True, stdout=subprocess.DEVNULL)


def lay_out_tree(folder, count):
    """count models below folder/tree, 100 to a folder; returns their paths, sorted."""
    originals = os.path.join(folder, "originals")
    os.makedirs(originals)
    models = []
    for name in SMALL_BREPS:
        path = os.path.join(originals, name + ".brep")
        shutil.copyfile(os.path.join(SAMPLES, name + ".brep"), path)
        models.append(path)
    for n in range(1, 5):
        path = os.path.join(originals, f"mesh{n}.stl")
        with open(path, "w") as stl:
            stl.write("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                      f"vertex {n} 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n")
        models.append(path)
    tree = os.path.join(folder, "tree")
    inputs = []
    for i in range(count):
        original = models[i % len(models)]
        sub = os.path.join(tree, f"{i // 100:04d}")
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, f"part{i:06d}{os.path.splitext(original)[1]}")
        os.link(original, path)
        inputs.append(path)
    return sorted(inputs)


def peak_kib(pid):
    """The process's peak resident set (VmHWM) so far, in KiB; 0 once gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def list_file(folder, name, inputs):
    """A list of inputs for --inputs-from, one a line."""
    path = os.path.join(folder, name)
    with open(path, "wb") as listing:
        for model in inputs:
            listing.write(os.fsencode(model) + b"\n")
    return path


def one_run(tool, listing, out, jobs, size):
    """One velmor-render run over the listed inputs: (seconds, main process's peak MiB)."""
    command = [tool, "--inputs-from", listing, "-d", out, "-q", "-W", str(size),
               "-H", str(size), "--jobs", str(jobs)]
    start = time.perf_counter()
    process = subprocess.Popen(command, stderr=subprocess.PIPE, text=True)
    peak = 0
    while process.poll() is None:
        peak = max(peak, peak_kib(process.pid))
        time.sleep(0.02)
    seconds = time.perf_counter() - start
    errors = process.stderr.read()
    if process.returncode != 0:
        sys.exit(f"velmor-render failed ({process.returncode}): {errors.strip()}")
    return seconds, peak / 1024.0


def per_process(tool, models, out, jobs, size):
    """One velmor-render process per model, jobs at a time: seconds."""
    os.makedirs(out)

    def render(numbered):
        number, model = numbered
        subprocess.run([tool, model, "-o", os.path.join(out, f"{number}.png"), "-q", "-W",
                        str(size), "-H", str(size)], check=True)

    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(render, enumerate(models)))
    return time.perf_counter() - start


def count_files(folder):
    return sum(len(files) for _, _, files in os.walk(folder))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--inputs", type=int, default=10000)
    parser.add_argument("--per-process", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--size", type=int, default=64)
    args = parser.parse_args()

    build(args.build)
    tool = os.path.join(args.build, "bin", "velmor-render")
    with tempfile.TemporaryDirectory(prefix="velmor-farm-", dir=args.build) as folder:
        inputs = lay_out_tree(folder, args.inputs)
        tenth = inputs[:max(1, args.inputs // 10)]
        small_seconds, small_peak = one_run(tool, list_file(folder, "tenth.txt", tenth),
                                            os.path.join(folder, "out-tenth"), args.jobs,
                                            args.size)
        seconds, peak = one_run(tool, list_file(folder, "all.txt", inputs),
                                os.path.join(folder, "out"), args.jobs, args.size)
        made = count_files(os.path.join(folder, "out"))
        if made != len(inputs):
            sys.exit(f"the run made {made} pictures for {len(inputs)} inputs")
        sample = inputs[:args.per_process]
        alone = per_process(tool, sample, os.path.join(folder, "alone"), args.jobs, args.size)

    rate = len(inputs) / seconds
    alone_rate = len(sample) / alone
    ratio = rate / alone_rate
    per_input = (peak - small_peak) * 1024 * 1024 / max(1, len(inputs) - len(tenth))
    print(f"{len(inputs)} small models ({args.size} x {args.size} PNG, --jobs {args.jobs}, "
          f"{os.cpu_count()} processors)")
    print(f"  one run:               {seconds:8.1f} s  {rate:8.1f} models/s "
          f"({len(tenth)} models: {small_seconds:.1f} s)")
    print(f"  one process per model: {alone:8.1f} s  {alone_rate:8.1f} models/s "
          f"({len(sample)} models)")
    print(f"  ratio: {ratio:.1f} (target at least {TARGET:.0f}): "
          f"{'met' if ratio >= TARGET else 'NOT met'}")
    print(f"  main process's peak memory: {small_peak:.1f} MiB with {len(tenth)} inputs, "
          f"{peak:.1f} MiB with {len(inputs)} (about {per_input:.0f} bytes per input)")


if __name__ == "__main__":
    main()
