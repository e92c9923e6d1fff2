#!/usr/bin/env python3
"""Render speed and memory of velmor-render against f3d, as whole processes.

Every model is rendered to a 1024 x 1024 PNG by both programs in turn (one
untimed run each first, then ours and f3d alternating); the table gives the
medians of wall time, CPU time and peak memory, and the median of the
pairwise ratios f3d / ours. Then a batch: every model but the large one,
twice (under other names), in one velmor-render run against the same files
one velmor-render process after another, and against f3d once per file. f3d needs an X server: an Xvfb is started once, outside
the timing, and stopped at the end.

Models: OCCT's samples (occt-misc), a large STEP assembly and a large single
STEP solid (about 5,000 faces, a colour each) that the benchmark writes
itself (build/.../bench/render_tool/bench-assembly.step, bench-solid.step).
The benchmark builds what it needs (velmor-render, the plug-in and three
helpers) in the build folder first.

Pictures: --pictures DIR keeps ours; --compare-pictures DIR compares them
pixel by pixel with the ones an earlier run kept (say, of the commit before
a speed change). Every run also checks that ours is the same picture with
OCCT's plain allocator (MMGT_OPT=0) as with the one the tool chooses.

Usage: compare_with_f3d.py [--build DIR] [--runs N] [--no-batch]
                           [--pictures DIR] [--compare-pictures DIR] [MODEL...]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from process_timing import RunFailed, median_ratio, run_once, run_sequence, summarise
from xserver import PrivateXServer

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
SAMPLES = "/usr/share/opencascade/data"
SAMPLE_MODELS = [f"{SAMPLES}/iges/hammer.iges", f"{SAMPLES}/stl/motor.stl",
                 f"{SAMPLES}/stl/head.stl", f"{SAMPLES}/iges/bearing.iges",
                 f"{SAMPLES}/step/linkrods.step"]
LARGE_MODEL = "bench-assembly.step"
LARGE_SOLID = "bench-solid.step"
LARGE_FILES = (LARGE_MODEL, LARGE_SOLID)
SPEED_TARGET = 1.5
BATCH_TARGET_OURS = 2.0
BATCH_TARGET_PEER = 3.0
SIZE = 1024


def build(build_dir):
    """Builds what the benchmark runs; configures the native preset if needed."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "--preset", "native"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "velmor-render", "VelmorImage",
                    "make_step_assembly", "make_step_solid", "compare_pictures"], check=True,
                   stdout=subprocess.DEVNULL)


def generated_model(build_dir, name, generator_name):
    """A model one of the helpers writes, once per build folder (again when
    the helper is newer)."""
    folder = os.path.join(build_dir, "bench", "render_tool")
    path = os.path.join(folder, name)
    generator = os.path.join(build_dir, "bin", generator_name)
    if not os.path.exists(path) or os.path.getmtime(path) < os.path.getmtime(generator):
        os.makedirs(folder, exist_ok=True)
        subprocess.run([generator, path], check=True, stdout=subprocess.DEVNULL)
    return path


def ours_command(tool, model, picture):
    return [tool, "-q", model, "-o", picture, "-W", str(SIZE), "-H", str(SIZE)]


def peer_command(model, picture):
    return ["f3d", "--quiet", "--resolution", f"{SIZE},{SIZE}", "--output", picture, model]


def picture_name(model):
    return os.path.splitext(os.path.basename(model))[0] + ".png"


def same_pictures(compare, first, second):
    """Text of the pixel comparison of two pictures."""
    result = subprocess.run([compare, first, second], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return result.stdout.strip()


def compare_model(tool, compare, model, runs, env, folder):
    """Alternating runs of both programs on model; returns the table row."""
    ours_png = os.path.join(folder, picture_name(model))
    plain_png = os.path.join(folder, "plain-allocator.png")
    peer_png = os.path.join(folder, "f3d.png")
    ours_cmd = ours_command(tool, model, ours_png)
    peer_cmd = peer_command(model, peer_png)
    # The untimed first runs warm the file cache for both; ours draws with
    # OCCT's plain allocator there, for the picture check.
    run_once(ours_command(tool, model, plain_png), dict(env, MMGT_OPT="0"))
    run_once(peer_cmd, env)
    ours, peer = [], []
    for _ in range(runs):
        ours.append(run_once(ours_cmd, env))
        peer.append(run_once(peer_cmd, env))
    allocator_check = same_pictures(compare, plain_png, ours_png)
    return {
        "model": model,
        "size_mb": os.path.getsize(model) / 1e6,
        "ours": summarise(ours),
        "peer": summarise(peer),
        "ratio": median_ratio(peer, ours),
        "cpu_ratio": summarise(peer).cpu / summarise(ours).cpu,
        "allocator_check": allocator_check,
    }


def print_models(rows, runs):
    print(f"\nPer model: {SIZE} x {SIZE} PNG, {runs} alternating runs each, medians "
          f"(f3d / ours: median of the pairwise wall-time ratios)")
    header = (f"{'model':<22}{'MB':>6}  {'ours s':>7} {'f3d s':>7}  {'f3d/ours':>8}  "
              f"{'CPU ours':>8} {'CPU f3d':>8}  {'MiB ours':>8} {'MiB f3d':>8}")
    print(header)
    print("-" * len(header))
    for row in rows:
        ours, peer = row["ours"], row["peer"]
        print(f"{os.path.basename(row['model']):<22}{row['size_mb']:>6.1f}  "
              f"{ours.wall:>7.3f} {peer.wall:>7.3f}  {row['ratio']:>8.2f}  "
              f"{ours.cpu:>8.3f} {peer.cpu:>8.3f}  {ours.peak_mib:>8.0f} {peer.peak_mib:>8.0f}")
    smallest = min(rows, key=lambda r: r["ratio"])
    verdict = "met" if smallest["ratio"] >= SPEED_TARGET else "NOT met"
    print(f"\nSmallest ratio f3d / ours: {smallest['ratio']:.2f} "
          f"({os.path.basename(smallest['model'])}); target >= {SPEED_TARGET}: {verdict}")
    for row in rows:
        if os.path.basename(row["model"]) in LARGE_FILES:
            ours, peer = row["ours"].peak_mib, row["peer"].peak_mib
            verdict = "met" if ours <= peer else "NOT met"
            print(f"Peak memory on {os.path.basename(row['model'])}: ours {ours:.0f} MiB, "
                  f"f3d {peer:.0f} MiB (maximum resident set, as /usr/bin/time -v gives it); "
                  f"target ours <= f3d: {verdict}")
        if os.path.basename(row["model"]) == LARGE_SOLID:
            verdict = "met" if row["ratio"] >= SPEED_TARGET else "NOT met"
            print(f"Large single solid {LARGE_SOLID}: f3d / ours {row['ratio']:.2f} "
                  f"(CPU {row['cpu_ratio']:.2f}); target >= {SPEED_TARGET}: {verdict}")
    print("Same picture with OCCT's plain allocator (MMGT_OPT=0):")
    for row in rows:
        print(f"  {os.path.basename(row['model']):<22}{row['allocator_check']}")


def has_jobs_option(tool):
    text = subprocess.run([tool, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True).stdout
    return "--jobs" in text


def batch_models(models, folder):
    """Each model but the large one twice, under names of their own, so that
    both workers stay busy to the end and every picture has its own name."""
    chosen = [m for m in models if os.path.basename(m) not in LARGE_FILES] or models
    names = []
    for copy in (1, 2):
        for model in chosen:
            stem, extension = os.path.splitext(os.path.basename(model))
            name = os.path.join(folder, f"{stem}-{copy}{extension}")
            os.symlink(os.path.abspath(model), name)
            names.append(name)
    return names


def compare_batch(tool, models, runs, env, folder):
    """One run with every model against one process per model."""
    os.makedirs(os.path.join(folder, "inputs"))
    models = batch_models(models, os.path.join(folder, "inputs"))
    batch_dir = os.path.join(folder, "batch")
    batch_cmd = [tool, "-q", "-d", batch_dir, "-f", "png", "-W", str(SIZE), "-H", str(SIZE)]
    jobs = has_jobs_option(tool)
    if jobs:
        batch_cmd += ["--jobs", str(os.cpu_count())]
    batch_cmd += models
    sequence = [ours_command(tool, m, os.path.join(folder, "one.png")) for m in models]
    peer_sequence = [peer_command(m, os.path.join(folder, "f3d.png")) for m in models]
    run_once(batch_cmd, env)
    batch, ours, peer = [], [], []
    for _ in range(runs):
        batch.append(run_once(batch_cmd, env))
        ours.append(run_sequence(sequence, env))
        peer.append(run_sequence(peer_sequence, env))
    b, o, p = summarise(batch), summarise(ours), summarise(peer)
    ours_ratio = median_ratio(ours, batch)
    peer_ratio = median_ratio(peer, batch)
    how = f"--jobs {os.cpu_count()}" if jobs else "no --jobs option in this build"
    print(f"\nBatch of {len(models)} files, {runs} alternating runs each, medians ({how}):")
    print(f"  velmor-render, one run:           {b.wall:7.3f} s (CPU {b.cpu:.3f} s, "
          f"peak {b.peak_mib:.0f} MiB)")
    print(f"  velmor-render, a process a file:  {o.wall:7.3f} s (CPU {o.cpu:.3f} s)")
    print(f"  f3d, a process a file:            {p.wall:7.3f} s (CPU {p.cpu:.3f} s)")
    verdict = "met" if ours_ratio >= BATCH_TARGET_OURS else "NOT met"
    print(f"  a process a file / one run: {ours_ratio:.2f}; target >= {BATCH_TARGET_OURS}: "
          f"{verdict}")
    verdict = "met" if peer_ratio >= BATCH_TARGET_PEER else "NOT met"
    print(f"  f3d per file / one run:     {peer_ratio:.2f}; target >= {BATCH_TARGET_PEER}: "
          f"{verdict}")


def keep_or_compare_pictures(args, compare, rows, folder):
    for row in rows:
        name = picture_name(row["model"])
        ours = os.path.join(folder, name)
        if args.compare_pictures:
            before = os.path.join(args.compare_pictures, name)
            if os.path.exists(before):
                row["before_check"] = same_pictures(compare, before, ours)
            else:
                row["before_check"] = "no earlier picture"
        if args.pictures:
            os.makedirs(args.pictures, exist_ok=True)
            shutil.copyfile(ours, os.path.join(args.pictures, name))
    if args.compare_pictures:
        print(f"Same picture as in {args.compare_pictures}:")
        for row in rows:
            print(f"  {os.path.basename(row['model']):<22}{row['before_check']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("models", nargs="*",
                        help="models to render (default: the OCCT samples, the large assembly "
                             "and the large solid)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-batch", action="store_true", help="skip the batch figures")
    parser.add_argument("--pictures", help="keep our pictures in this folder")
    parser.add_argument("--compare-pictures", metavar="DIR",
                        help="compare our pictures with those kept in DIR by an earlier run")
    args = parser.parse_args()

    if shutil.which("f3d") is None or shutil.which("Xvfb") is None:
        sys.exit("f3d and Xvfb are needed: run scripts/install-deps")
    build_dir = os.path.abspath(args.build)
    build(build_dir)
    tool = os.path.join(build_dir, "bin", "velmor-render")
    compare = os.path.join(build_dir, "bin", "compare_pictures")
    models = args.models or SAMPLE_MODELS + [
        generated_model(build_dir, LARGE_MODEL, "make_step_assembly"),
        generated_model(build_dir, LARGE_SOLID, "make_step_solid")]
    missing = [m for m in models if not os.path.exists(m)]
    if missing:
        sys.exit("models missing: " + ", ".join(missing))

    print(f"{os.cpu_count()} CPUs, load average {os.getloadavg()[0]:.1f} at the start")
    with PrivateXServer() as xserver, tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, DISPLAY=xserver.display)
        # The tool's own allocator choice is what is measured.
        env.pop("MMGT_OPT", None)
        try:
            rows = [compare_model(tool, compare, m, args.runs, env, folder) for m in models]
            print_models(rows, args.runs)
            keep_or_compare_pictures(args, compare, rows, folder)
            if not args.no_batch:
                compare_batch(tool, models, max(2, args.runs // 2), env, folder)
        except RunFailed as failure:
            sys.exit(str(failure))
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
