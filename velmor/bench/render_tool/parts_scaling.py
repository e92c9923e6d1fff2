#!/usr/bin/env python3
"""How a whole velmor-render run grows with the number of parts.

Generates three families of models and renders each with velmor-render (one
input, a 1024 x 1024 PNG), as a whole process:

- OBJ: N groups (`g`), each a box of 8 vertices and 12 triangles, on a grid;
- STEP: one box placed N times on a grid, an assembly written by OCCT's XCAF
  STEP writer (make_placed_boxes.cpp, compiled here against OCCT);
- glTF: one triangle placed 2^k times through shared nodes (each level holds
  the next twice, moved apart), a file of about 1 KB whatever k.

Prints, per model, the median wall time, CPU time (the tool and its worker)
and peak memory of the run, the CPU time per 1000 parts above the run of
one part, and, per family, how wall and CPU time grow with parts: the
exponent of a power law fitted to the time above one part from 1,000 parts
up (1 is linear, 2 quadratic). On a busy machine wall times follow the
others' load; CPU times hold up better.

Targets: 100,000 OBJ groups and 8,000 STEP instances each under 2 s, time
linear in parts from 1,000 to 100,000, and the glTF of a million
placements done in seconds.

Usage: parts_scaling.py [--build DIR] [--runs N] [--no-build]
                        [--obj N,...] [--step N,...] [--gltf-levels K,...]
"""
import argparse
import base64
import json
import math
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

from process_timing import RunFailed, run_once

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
OBJ_COUNTS = [1, 1000, 3000, 10000, 30000, 100000]
STEP_COUNTS = [1, 1000, 2000, 4000, 8000, 16000]
GLTF_LEVELS = [0, 10, 14, 17, 20]
OCCT_LIBRARIES = ["TKXDESTEP", "TKSTEP", "TKSTEPAttr", "TKSTEP209", "TKSTEPBase", "TKXSBase",
                  "TKXCAF", "TKLCAF", "TKCAF", "TKCDF", "TKVCAF", "TKPrim", "TKTopAlgo", "TKBRep",
                  "TKG3d", "TKG2d", "TKGeomBase", "TKMath", "TKernel"]


def build(build_dir):
    """Builds velmor-render and the plug-in; configures the native preset if needed."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "--preset", "native"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "velmor-render", "VelmorImage"],
                   check=True, stdout=subprocess.DEVNULL)


def step_writer(folder):
    """make_placed_boxes, compiled when missing or older than its source."""
    source = os.path.join(HERE, "make_placed_boxes.cpp")
    program = os.path.join(folder, "make_placed_boxes")
    if os.path.exists(program) and os.path.getmtime(program) >= os.path.getmtime(source):
        return program
    command = ["c++", "-std=c++17", "-O2", "-isystem", "/usr/include/opencascade", source,
               "-o", program] + [f"-l{name}" for name in OCCT_LIBRARIES]
    subprocess.run(command, check=True)
    return program


def write_obj(path, count):
    """count groups, each a box of side 8 on a grid of pitch 10."""
    side = math.ceil(math.sqrt(count))
    corners = [(x, y, z) for z in (0, 8) for y in (0, 8) for x in (0, 8)]
    faces = [(1, 3, 4), (1, 4, 2), (5, 6, 8), (5, 8, 7), (1, 2, 6), (1, 6, 5),
             (3, 7, 8), (3, 8, 4), (1, 5, 7), (1, 7, 3), (2, 4, 8), (2, 8, 6)]
    with open(path, "w") as out:
        for i in range(count):
            ox, oy = 10 * (i % side), 10 * (i // side)
            out.write(f"g part{i}\n")
            for x, y, z in corners:
                out.write(f"v {x + ox} {y + oy} {z}\n")
            base = 8 * i
            for a, b, c in faces:
                out.write(f"f {a + base} {b + base} {c + base}\n")


def write_gltf(path, levels):
    """One triangle placed 2^levels times through shared nodes."""
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    data = "data:application/octet-stream;base64," + base64.b64encode(positions).decode()
    # Node 0 holds the mesh; level k has a node holding two moved copies of
    # the node of level k - 1 (the same node twice, moved apart).
    nodes = [{"mesh": 0}]
    for k in range(levels):
        below = len(nodes) - 1
        offset = float(2 ** (k // 2)) * 1.5
        shift = [offset, 0.0, 0.0] if k % 2 == 0 else [0.0, offset, 0.0]
        nodes.append({"children": [below]})
        nodes.append({"children": [below], "translation": shift})
        nodes.append({"children": [len(nodes) - 2, len(nodes) - 1]})
    document = {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [len(nodes) - 1]}],
        "nodes": nodes,
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "buffers": [{"byteLength": len(positions), "uri": data}],
        "bufferViews": [{"buffer": 0, "byteLength": len(positions)}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}],
    }
    with open(path, "w") as out:
        json.dump(document, out, separators=(",", ":"))


def measure(tool, model, picture, runs):
    """Median of runs (after one untimed run) of velmor-render on model."""
    command = [tool, "-q", "-o", picture, model]
    env = dict(os.environ)
    try:
        run_once(command, env)
        results = [run_once(command, env) for _ in range(runs)]
    except RunFailed as failure:
        return None, str(failure)
    return results, ""


def fitted_exponent(points):
    """Slope of log(time above one part) over log(parts), least squares."""
    usable = [(math.log(n), math.log(t)) for n, t in points if n >= 1000 and t > 0]
    if len(usable) < 2:
        return float("nan")
    mean_x = statistics.mean(x for x, _ in usable)
    mean_y = statistics.mean(y for _, y in usable)
    num = sum((x - mean_x) * (y - mean_y) for x, y in usable)
    den = sum((x - mean_x) ** 2 for x, _ in usable)
    return num / den if den else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--obj", default=",".join(map(str, OBJ_COUNTS)))
    parser.add_argument("--step", default=",".join(map(str, STEP_COUNTS)))
    parser.add_argument("--gltf-levels", default=",".join(map(str, GLTF_LEVELS)))
    args = parser.parse_args()

    build_dir = os.path.abspath(args.build)
    if not args.no_build:
        build(build_dir)
    tool = os.path.join(build_dir, "bin", "velmor-render")
    models = os.path.join(build_dir, "bench", "render_tool", "parts_scaling")
    os.makedirs(models, exist_ok=True)
    writer = step_writer(models) if args.step else None

    families = []
    if args.obj:
        families.append(("OBJ groups", [int(n) for n in args.obj.split(",")], "obj"))
    if args.step:
        families.append(("STEP instances", [int(n) for n in args.step.split(",")], "step"))
    if args.gltf_levels:
        families.append(("glTF placements", [2 ** int(k) for k in args.gltf_levels.split(",")],
                         "gltf"))

    scratch = tempfile.mkdtemp(prefix="parts-scaling-")
    picture = os.path.join(scratch, "picture.png")
    print(f"velmor-render, one input, 1024 x 1024 PNG; medians of {args.runs} runs "
          f"(after one untimed run)\n")
    print("| Model | Parts | File KiB | Wall s | CPU s | CPU s per 1000 parts above one "
          "| Peak MiB |")
    print("|---|---|---|---|---|---|---|")
    summaries = []
    for title, counts, kind in families:
        wall_points, cpu_points = [], []
        base = None
        for count in counts:
            model = os.path.join(models, f"{kind}-{count}.{kind}")
            if not os.path.exists(model):
                if kind == "obj":
                    write_obj(model, count)
                elif kind == "step":
                    subprocess.run([writer, str(count), model], check=True,
                                   stdout=subprocess.DEVNULL)
                else:
                    write_gltf(model, int(math.log2(count)))
            runs, failure = measure(tool, model, picture, args.runs)
            size = os.path.getsize(model) / 1024.0
            if runs is None:
                print(f"| {title} | {count} | {size:.1f} | failed: {failure} | | | |")
                continue
            wall = statistics.median(r.wall for r in runs)
            cpu = statistics.median(r.cpu for r in runs)
            peak = statistics.median(r.peak_mib for r in runs)
            if count == 1:
                base = (wall, cpu)
            if base is not None and count > 1:
                wall_points.append((count, wall - base[0]))
                cpu_points.append((count, cpu - base[1]))
            per_thousand = ((cpu - base[1]) / count * 1000 if base is not None and count > 1
                            else float("nan"))
            print(f"| {title} | {count} | {size:.1f} | {wall:.3f} | {cpu:.3f} | "
                  f"{per_thousand:.4f} | {peak:.0f} |", flush=True)
        summaries.append((title, fitted_exponent(wall_points), fitted_exponent(cpu_points)))
    print()
    for title, wall_exponent, cpu_exponent in summaries:
        print(f"{title}: above one part, wall time grows as parts^{wall_exponent:.2f}, "
              f"CPU time as parts^{cpu_exponent:.2f} (1 is linear)")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
