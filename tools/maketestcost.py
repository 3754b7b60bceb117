#!/usr/bin/env python3
"""Prints the wall and CPU time of each phase of `make test` on a fresh clone.

    tools/maketestcost.py [--cpus 0,1] [--keep] [source]

clones source (default: this checkout's committed state) into a temporary folder and runs there
`make deps`, `make test-configure`, `make test-build` and `make test-run` one after the other,
held to the given CPUs with taskset when --cpus is set (the Makefile's jobs follow nproc, which
reads the CPUs the process may use). Packages are expected installed: `make deps` then only
checks them. The costliest build targets and test binaries follow the phases, from ninja's
log and ctest's timings.
"""
import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

PHASES = ["deps", "test-configure", "test-build", "test-run"]


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime, usage.ru_stime


def run_phase(phase, folder, cpus, log):
    command = ["make", "--no-print-directory", phase]
    if cpus:
        command = ["taskset", "-c", cpus] + command
    user0, system0 = children_cpu()
    start = time.monotonic()
    result = subprocess.run(command, cwd=folder, stdout=log, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    user1, system1 = children_cpu()
    return result.returncode, wall, user1 - user0, system1 - system0


def slowest_build_steps(build_dir, count):
    """Sums ninja's log per target: (seconds, (kind, target)), longest first."""
    per_target = defaultdict(float)
    seen = set()
    path = os.path.join(build_dir, ".ninja_log")
    if not os.path.exists(path):
        return []
    with open(path) as log:
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 4:
                continue
            # A step with several outputs has a line for each, with the same command hash.
            step = (fields[0], fields[1], fields[4] if len(fields) > 4 else fields[3])
            if step in seen:
                continue
            seen.add(step)
            seconds = (int(fields[1]) - int(fields[0])) / 1000.0
            output = fields[3]
            if "_autogen/" in output:
                key = ("moc", os.path.basename(output.split("_autogen/")[0]))
            elif "/CMakeFiles/" in output:
                key = ("compile", output.split("/CMakeFiles/")[1].split(".dir/")[0])
            elif output.startswith("bin/"):
                key = ("link", os.path.basename(output))
            else:
                key = ("other", output.split("/")[0])
            per_target[key] += seconds
    ranked = sorted(((s, k) for k, s in per_target.items()), reverse=True)
    return ranked[:count]


def test_labels(build_dir):
    """Maps each ctest test to its label, the test binary's name."""
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir,
                             capture_output=True, text=True)
    if listing.returncode != 0:
        return {}
    labels = {}
    for test in json.loads(listing.stdout).get("tests", []):
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS" and prop.get("value"):
                labels[test["name"]] = prop["value"][0]
    return labels


def slowest_test_binaries(build_dir, count):
    """Sums ctest's recorded times per test binary: (seconds, tests, binary)."""
    path = os.path.join(build_dir, "Testing", "Temporary", "CTestCostData.txt")
    if not os.path.exists(path):
        return []
    labels = test_labels(build_dir)
    per_binary = defaultdict(lambda: [0.0, 0])
    with open(path) as data:
        for line in data:
            if line.startswith("---"):
                break
            # "<name> <runs> <average seconds>"; a parameterised case's name holds blanks.
            fields = line.rsplit(maxsplit=2)
            if len(fields) < 3:
                continue
            binary = labels.get(fields[0], fields[0])
            per_binary[binary][0] += float(fields[2])
            per_binary[binary][1] += 1
    ranked = sorted(((v[0], v[1], k) for k, v in per_binary.items()), reverse=True)
    return ranked[:count]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", nargs="?",
                        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--cpus", help="CPU list for taskset, e.g. 0,1")
    parser.add_argument("--keep", action="store_true", help="keep the clone and print where")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="maketestcost-")
    subprocess.run(["git", "clone", "--quiet", args.source, folder], check=True)
    log_path = os.path.join(folder, "maketestcost.log")
    print(f"clone {folder}, log {log_path}, cpus {args.cpus or 'all'}")
    print(f"{'phase':<16}{'wall s':>10}{'user s':>10}{'system s':>10}{'cpu/wall':>10}")
    totals = [0.0, 0.0, 0.0]
    failed = None
    with open(log_path, "w") as log:
        for phase in PHASES:
            code, wall, user, system = run_phase(phase, folder, args.cpus, log)
            totals = [totals[0] + wall, totals[1] + user, totals[2] + system]
            ratio = (user + system) / wall if wall > 0 else 0.0
            print(f"{phase:<16}{wall:>10.0f}{user:>10.0f}{system:>10.0f}{ratio:>10.2f}",
                  flush=True)
            if code != 0:
                failed = phase
                break
    print(f"{'total':<16}{totals[0]:>10.0f}{totals[1]:>10.0f}{totals[2]:>10.0f}")

    build_dir = os.path.join(folder, "build", "asan")
    print("\nbuild steps by target (seconds of all jobs)")
    for seconds, (kind, name) in slowest_build_steps(build_dir, 15):
        print(f"{seconds:>10.0f}  {kind:<8}{name}")
    print("\ntest binaries (seconds of all their tests, tests)")
    for seconds, tests, name in slowest_test_binaries(build_dir, 15):
        print(f"{seconds:>10.0f}  {tests:>5}  {name}")

    if failed:
        print(f"\n{failed} failed; see {log_path}", file=sys.stderr)
    if not args.keep and not failed:
        subprocess.run(["rm", "-rf", folder])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
