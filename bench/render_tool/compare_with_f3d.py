#!/usr/bin/env python3
"""Whole-process render time of velmor-render against f3d on the same model.

Both programs render the model to a 1024 x 1024 PNG; each run is timed from
process start to process end, runs alternate between the two programs, and
the medians are compared. f3d needs an X server: when DISPLAY is not set, an
Xvfb is started once, outside the timing, and stopped at the end.

Usage: compare_with_f3d.py [--build DIR] [--runs N] [MODEL...]
(default models: a 1.8 MB STEP part, a small STEP part and a 6.5 MB STL from
OCCT's sample data)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SAMPLES = "/usr/share/opencascade/data"
DEFAULT_MODELS = [f"{SAMPLES}/step/linkrods.step", f"{SAMPLES}/step/screw.step",
                  f"{SAMPLES}/stl/bearing.stl"]


def start_xvfb():
    """A private Xvfb on the first free display; returns (process, display)."""
    for number in range(99, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        process = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return process, f":{number}"
            if process.poll() is not None:
                break
            time.sleep(0.1)
        process.kill()
        process.wait()
    sys.exit("cannot start Xvfb")


def timed(command, env):
    """Wall time and CPU time (user + system, all threads) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    errors = process.stderr.read()
    process.stderr.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed ({process.returncode}): {errors.strip()}")
    return elapsed, usage.ru_utime + usage.ru_stime


def compare(tool, model, runs, env, folder):
    """Runs both programs on model; prints medians and the ratio."""
    ours_png = os.path.join(folder, "ours.png")
    peer_png = os.path.join(folder, "peer.png")
    ours_cmd = [tool, "-q", model, "-o", ours_png, "-W", "1024", "-H", "1024"]
    peer_cmd = ["f3d", "--quiet", "--resolution", "1024,1024", "--output", peer_png, model]
    # One untimed run each: file cache and shader caches warm for both.
    timed(ours_cmd, env)
    timed(peer_cmd, env)
    ours, peer = [], []
    for _ in range(runs):
        ours.append(timed(ours_cmd, env))
        peer.append(timed(peer_cmd, env))

    def summary(name, samples):
        wall = statistics.median(run[0] for run in samples)
        cpu = statistics.median(run[1] for run in samples)
        fastest = min(run[0] for run in samples)
        print(f"  {name:14} wall median {wall:.3f} s (min {fastest:.3f} s), "
              f"CPU median {cpu:.3f} s")
        return wall, cpu

    print(f"{model} ({os.path.getsize(model) / 1e6:.1f} MB), 1024 x 1024 PNG, "
          f"{runs} runs each, load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
    ours_wall, ours_cpu = summary("velmor-render:", ours)
    peer_wall, peer_cpu = summary("f3d:", peer)
    print(f"  ratio f3d / velmor-render: wall {peer_wall / ours_wall:.2f} (target >= 1.5), "
          f"CPU {peer_cpu / ours_cpu:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("models", nargs="*", default=DEFAULT_MODELS)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    tool = os.path.join(args.build, "bin", "velmor-render")
    if not os.access(tool, os.X_OK):
        sys.exit(f"not built: {tool}")
    if shutil.which("f3d") is None:
        sys.exit("f3d is not installed")
    models = [model for model in args.models if os.path.exists(model)]
    for missing in sorted(set(args.models) - set(models)):
        print(f"model missing, skipped: {missing}")

    xvfb = None
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as folder:
            for model in models:
                compare(tool, model, args.runs, env, folder)
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
