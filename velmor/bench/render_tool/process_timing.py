"""Whole-process runs: wall time, CPU time and peak memory of each."""
import os
import statistics
import subprocess
import time
from dataclasses import dataclass


@dataclass
class Run:
    wall: float  # seconds from start to end
    cpu: float  # user + system seconds of the process and its children
    peak_mib: float  # largest resident set of the process or one of its children


class RunFailed(Exception):
    pass


def run_once(command, env):
    """Runs command to its end; its standard output is dropped."""
    before = os.times()
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    errors = process.stderr.read()
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise RunFailed(f"{os.path.basename(command[0])} failed ({code}): {errors.strip()}")
    # Grandchildren (worker processes) show in the children's times only.
    after = os.times()
    children_cpu = (after.children_user - before.children_user
                    + after.children_system - before.children_system)
    cpu = max(usage.ru_utime + usage.ru_stime, children_cpu)
    # ru_maxrss is in KiB: the figure /usr/bin/time -v prints as its
    # "Maximum resident set size".
    return Run(wall, cpu, usage.ru_maxrss / 1024.0)


def run_sequence(commands, env):
    """Runs the commands one after another, as one measurement."""
    runs = [run_once(command, env) for command in commands]
    return Run(sum(r.wall for r in runs), sum(r.cpu for r in runs),
               max(r.peak_mib for r in runs))


@dataclass
class Summary:
    wall: float
    cpu: float
    peak_mib: float
    wall_min: float
    wall_max: float


def summarise(runs):
    return Summary(statistics.median(r.wall for r in runs),
                   statistics.median(r.cpu for r in runs),
                   statistics.median(r.peak_mib for r in runs),
                   min(r.wall for r in runs), max(r.wall for r in runs))


def median_ratio(slower, faster):
    """Median of the pairwise wall-time ratios of alternating runs."""
    return statistics.median(s.wall / f.wall for s, f in zip(slower, faster))
