#!/usr/bin/env python3
"""Times the micro-benchmarks in every qorScript syntax beside duktape and Lua 5.4.

Each run starts one process per side and takes its CPU time (user + system, whole
process); the sides of one run are timed one after the other, so that each qorScript
figure is paired with the duktape and Lua figures of the same run.

usage: bench/peers/run_peers.py [--runs N] [--qorscript PATH] [BENCH...]
Needs the `duk` and `lua5.4` commands (Debian packages duktape and lua5.4, which
scripts/install-deps.sh installs).
"""
import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BENCHES = ["fib", "loop", "strings", "sieve", "calls"]
SYNTAXES = [("PascalScript", "pas"), ("C++Script", "cpp"), ("JScript", "js"),
            ("BasicScript", "vb")]


def cpu_seconds(command):
    """CPU time of one run of command; raises when it fails."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {error.strip()}")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--qorscript", default=os.path.join(HERE, "..", "..", "build", "tools",
                                                            "qorscript"))
    parser.add_argument("benches", nargs="*", default=BENCHES)
    args = parser.parse_args()

    print(f"{'bench':8} {'syntax':13} {'qorScript':>9} {'duktape':>8} {'lua5.4':>8} "
          f"{'qor/duk':>8} {'max':>6} {'qor/lua':>8}")
    for bench in args.benches:
        peers = {"duk": ["duk", os.path.join(HERE, bench + ".js")],
                 "lua": ["lua5.4", os.path.join(HERE, bench + ".lua")]}
        times = {name: [] for name, _ in SYNTAXES}
        times.update({"duk": [], "lua": []})
        for _ in range(args.runs):
            for name, extension in SYNTAXES:
                script = os.path.join(HERE, "qor", f"{bench}.{extension}")
                times[name].append(cpu_seconds([args.qorscript, "--lang", name, script]))
            for peer, command in peers.items():
                times[peer].append(cpu_seconds(command))
        duk = statistics.median(times["duk"])
        lua = statistics.median(times["lua"])
        for name, _ in SYNTAXES:
            ours = statistics.median(times[name])
            # The worst pairing of one run: this syntax over duktape in the same run.
            worst = max(q / d for q, d in zip(times[name], times["duk"]))
            print(f"{bench:8} {name:13} {ours * 1000:8.0f}ms {duk * 1000:6.0f}ms "
                  f"{lua * 1000:6.0f}ms {ours / duk:8.2f} {worst:6.2f} {ours / lua:8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
