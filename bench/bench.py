#!/usr/bin/env python3
"""Extraction benchmark: our engine (a) against the limit (b) and NSIS (c).

Called by bench/run.sh, which builds the programs and starts a Wine session
(a prefix of its own, Xvfb, a running wineserver). This script makes the
payloads, runs (a), (b) and (c) in alternating rounds, checks what they wrote,
prints the results and writes them to docs/benchmarks.md.
"""
import argparse
import datetime
import hashlib
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MB = 1_000_000

# name, files, total bytes, content kind, NSIS too
MAIN_PAYLOADS = [("many small", 2000, 100 * MB, "mixed"), ("few large", 5, 200 * MB, "mixed")]
SCALING_FILES = [100, 1000, 10000, 30000]
# Above this many files a run rereads a list of a megabyte or more tens of
# thousands of times (minutes under Wine): it runs in the first round only.
ONCE_ABOVE = 10000
SCALING_TOTAL = 10 * MB
MEMORY_PAYLOAD = ("one 1 GB file", 1, 1 << 30, "random")
SEED = 20261215

# The peer as users run it (with its integrity check), without it, and with lzma.
PEERS = [("c", "NSIS zlib", "zlib", []), ("c-ncrc", "NSIS zlib /NCRC", "zlib", ["/NCRC"]),
         ("c-lzma", "NSIS lzma", "lzma", [])]


def log(text):
    print(text, flush=True)


def run_quiet(cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, **kw)


def win_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wineserver_pid():
    prefix = os.path.realpath(os.environ["WINEPREFIX"])
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
            if os.path.realpath(env.get(b"WINEPREFIX", b"").decode()) == prefix:
                return int(pid)
        except OSError:
            continue
    return None


def process_cpu_seconds(pid):
    if pid is None:
        return 0.0
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Payload:
    def __init__(self, work, name, files, total, kind, peer):
        self.name, self.files, self.total, self.kind, self.peer = name, files, total, kind, peer
        self.dir = os.path.join(work, "payloads", name.replace(" ", "-"))
        self.pkg_dir = os.path.join(self.dir, "pkg")
        self.out = os.path.join(self.dir, "out")
        self.compressed = {}

    def make(self, tools):
        log(f"  payload {self.name}: {self.files} files, {self.total / MB:.0f} MB")
        run_quiet([tools["payload"], self.dir, str(self.files), str(self.total), str(SEED), self.kind])
        run_quiet([tools["setuppkg"], "build", os.path.join(self.dir, "manifest.txt"), self.pkg_dir])
        self.compressed["a"] = os.path.getsize(os.path.join(self.pkg_dir, "SETUP.PKG"))
        if self.peer:
            for compressor in ("zlib", "lzma"):
                exe = f"nsis-{compressor}.exe"
                run_quiet(["makensis", "-V1", f"-DCOMPRESSOR={compressor}", f"-DOUTFILE={exe}", "installer.nsi"],
                          cwd=self.dir)
                self.compressed[compressor] = os.path.getsize(os.path.join(self.dir, exe))
        self.index = []
        with open(os.path.join(self.dir, "limit.idx")) as f:
            for line in f:
                folder, name, size = line.split()
                self.index.append((folder, name, int(size)))
        self.src_digests = None

    def methods(self):
        return ["a", "b", "b+r"] + ([p[0] for p in PEERS] if self.peer else [])

    def command(self, method, tools, dest, keep=False):
        if method == "a":
            return ["wine", tools["engine"], win_path(self.pkg_dir), win_path(dest)] + (["--keep"] if keep else [])
        if method == "list":
            return ["wine", tools["engine"], "--list-only", win_path(self.pkg_dir)]
        if method in ("b", "b+r"):
            reread = ["--reread", win_path(os.path.join(self.pkg_dir, "SETUP.LST"))] if method == "b+r" else []
            return ["wine", tools["limit"], win_path(os.path.join(self.pkg_dir, "SETUP.PKG")),
                    win_path(os.path.join(self.dir, "limit.idx")), win_path(dest)] + reread
        for key, _, compressor, flags in PEERS:
            if key == method:
                return ["wine", os.path.join(self.dir, f"nsis-{compressor}.exe")] + flags + ["/S", "/D=" + win_path(dest)]
        raise ValueError(method)

    def check(self, dest, method):
        """The installed files are the payload's, byte for byte."""
        def digest(path):
            h = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            return h.hexdigest()
        if self.src_digests is None:
            self.src_digests = [digest(os.path.join(self.dir, "src", d, n)) for d, n, _ in self.index]
        for (folder, name, size), want in zip(self.index, self.src_digests):
            path = os.path.join(dest, folder, name)
            if not os.path.isfile(path) or os.path.getsize(path) != size or digest(path) != want:
                raise SystemExit(f"{method} on {self.name}: {folder}/{name} is missing or differs")

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Runner:
    def __init__(self, tools):
        self.tools = tools
        self.server = wineserver_pid()
        self.retried = 0
        if self.server is None:
            raise SystemExit("no wineserver runs for this prefix; start bench/run.sh")

    def run(self, cmd, dest=None, fresh=True, retries=0):
        """Runs one program under Wine; returns its measurements. A failed run
        is repeated up to `retries` times (for the peer only: NSIS under Wine
        now and then ends with status 1 and no word of why)."""
        if dest and fresh:
            shutil.rmtree(dest, ignore_errors=True)
            os.makedirs(dest)
        os.sync()  # writing back an earlier run's files must not land in this one
        with tempfile.NamedTemporaryFile("r") as timing:
            server0 = process_cpu_seconds(self.server)
            t0 = time.perf_counter()
            p = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", timing.name, "timeout", "900"] + cmd,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            wall = time.perf_counter() - t0
            server = process_cpu_seconds(self.server) - server0
            user, system, maxrss = timing.read().split()[-3:]
        if p.returncode != 0 and retries > 0:
            log(f"  {os.path.basename(cmd[1])} ended with {p.returncode}; run again")
            self.retried += 1
            return self.run(cmd, dest, fresh, retries - 1)
        if p.returncode != 0:
            raise SystemExit(f"{' '.join(cmd)} failed ({p.returncode}):\n{p.stdout.decode()}{p.stderr.decode()}")
        m = {"wall": wall, "cpu": float(user) + float(system), "server_cpu": server, "hwm": int(maxrss) * 1024}
        for line in p.stdout.decode(errors="replace").splitlines():
            if line.startswith("RESULT "):
                for item in line.split()[1:]:
                    key, value = item.split("=")
                    m["inner_" + key] = float(value)
                if m["inner_ok"] != 1:
                    raise SystemExit(f"{' '.join(cmd)} reported a failure: {line}")
        return m


def stats(values):
    return statistics.median(values), min(values), max(values)


def fmt_range(values, scale=1.0, digits=3):
    med, lo, hi = stats([v * scale for v in values])
    return f"{med:.{digits}f} ({lo:.{digits}f}–{hi:.{digits}f})"


def machine_description():
    def first(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True).stdout.strip().splitlines()[0]
        except (OSError, IndexError):
            return "?"
    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_kb = int(f.readline().split()[1])
    return [
        f"CPU: {cpu}, {os.cpu_count()} cores (shared with other work; load average at start {os.getloadavg()[0]:.2f})",
        f"memory: {mem_kb / 1024 / 1024:.1f} GiB; kernel {platform.release()}; file system of the build folder: "
        + first(["stat", "-f", "-c", "%T", ROOT]),
        f"Wine: {first(['wine', '--version'])} (64-bit prefix of the benchmark's own, wineserver kept running); "
        f"NSIS: makensis {first(['makensis', '-VERSION'])} (amd64-unicode stubs); zlib (mingw-w64): "
        + first(["dpkg-query", "-W", "-f", "${Version}", "libz-mingw-w64-dev"]),
    ]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--scale", type=float, default=1.0, help="multiplies every payload's bytes (quick runs)")
    ap.add_argument("--skip-memory", action="store_true", help="leave out the 1 GB payload")
    ap.add_argument("--keep-payloads", action="store_true")
    ap.add_argument("--max-files", type=int, default=max(SCALING_FILES), help="leave out larger scaling payloads")
    ap.add_argument("--doc", default=os.path.join(ROOT, "docs", "benchmarks.md"), help="'-' writes no document")
    ap.add_argument("--sizes", default="", help="label=path,... of stripped executables for the size row")
    args = ap.parse_args()

    b = os.path.abspath(args.build_dir)
    tools = {"payload": f"{b}/bench-native/bench/bench_payload", "setuppkg": f"{b}/bench-native/setuppkg",
             "engine": f"{b}/bench-win64/bin/bench_engine.exe", "limit": f"{b}/bench-win64/bin/bench_limit.exe"}
    work = os.path.join(b, "bench")
    started = datetime.datetime.now()
    machine = machine_description()
    runner = Runner(tools)

    scale = args.scale
    main_payloads = [Payload(work, n, f, int(t * scale), k, True) for n, f, t, k in MAIN_PAYLOADS]
    scaling = [Payload(work, f"{n} files", n, int(SCALING_TOTAL * scale), "mixed", False) for n in SCALING_FILES
               if n <= args.max_files]
    payloads = main_payloads + scaling
    log("making payloads")
    for p in payloads:
        p.make(tools)

    log("warming up")
    for method in payloads[0].methods():
        runner.run(payloads[0].command(method, tools, os.path.join(payloads[0].out, method)),
                   os.path.join(payloads[0].out, method), retries=2 if method.startswith("c") else 0)

    results = {p.name: {m: [] for m in p.methods() + ["list"]} for p in payloads}
    for r in range(args.rounds):
        log(f"round {r + 1} of {args.rounds}")
        for p in payloads:
            if r > 0 and p.files > ONCE_ABOVE:
                continue
            methods = p.methods()
            k = r % len(methods)
            for method in methods[k:] + methods[:k]:
                dest = os.path.join(p.out, method)
                m = runner.run(p.command(method, tools, dest), dest, retries=2 if method.startswith("c") else 0)
                if r == 0:
                    p.check(dest, method)
                shutil.rmtree(dest, ignore_errors=True)
                results[p.name][method].append(m)
            results[p.name]["list"].append(runner.run(p.command("list", tools, None)))
    for p in payloads:
        if not args.keep_payloads:
            p.remove()

    memory = []
    if not args.skip_memory:
        n, f, t, k = MEMORY_PAYLOAD
        p = Payload(work, n, f, int(t * scale), k, False)
        log("memory: one 1 GB file")
        p.make(tools)
        dest = os.path.join(p.out, "a")
        memory.append(("written (fresh folder)", runner.run(p.command("a", tools, dest), dest)))
        p.check(dest, "a")
        memory.append(("declined (file exists, answer No)",
                       runner.run(p.command("a", tools, dest, keep=True), dest, fresh=False)))
        if not args.keep_payloads:
            p.remove()

    sizes = []
    for item in filter(None, args.sizes.split(",")):
        label, path = item.split("=", 1)
        sizes.append((label, os.path.getsize(path)))

    text = report(args, started, machine, main_payloads, scaling, results, memory, sizes, runner.retried)
    print(text)
    if args.doc != "-":
        os.makedirs(os.path.dirname(os.path.abspath(args.doc)), exist_ok=True)
        with open(args.doc, "w") as f:
            f.write(text)
        log(f"written to {args.doc}")


def med(ms, key):
    return statistics.median(m[key] for m in ms)


def report(args, started, machine, main_payloads, scaling, results, memory, sizes, retried):
    out = []
    w = out.append
    w("# Extraction benchmark\n")
    w("Made by `bench/run.sh` (see the end of this page for what it does). "
      f"Run: {started:%Y-%m-%d %H:%M}, {args.rounds} rounds"
      + (f", payload bytes scaled by {args.scale}" if args.scale != 1.0 else "") + ".\n")
    w("Machine:\n")
    for line in machine:
        w(f"- {line}")
    w("\n(a) our engine (`bench_engine`: `InstallFiles` on a list and package made by `setuppkg`, fresh folders, "
      "no window); (b) the limit (`bench_limit`: inflate of the same stream in 64 KiB blocks, writes through a "
      "61,440-byte buffer, names from an index read once); (b+r) the limit for an installer that reads its "
      "list anew at every lookup (`bench_limit --reread`: (b), plus opening `SETUP.LST`, reading it to the end "
      "and closing it twice before each file, as `InstallFiles`' two walks over the entries must, "
      "without searching it); (c) NSIS installers of the same files "
      "(`Target amd64-unicode`, run as `/S /D=...`). All run as x86_64 programs under one warm Wine prefix; "
      "within a round the order of the programs rotates."
      + (f" NSIS runs that ended with an error and were run again: {retried}." if retried else "") + "\n")
    w("Wall: seconds from starting `wine PROGRAM` to its end, as a user waits (median, with min–max). "
      "MB/s: payload bytes (10^6) over the median wall. CPU: the Wine process's user+system seconds, and the "
      "wineserver's CPU seconds during the run. Peak memory: the Linux process's peak resident set "
      "(VmHWM, Wine's own libraries included) for every program, and for (a) and (b) also Windows' "
      "PeakPagefileUsage (private bytes) read by the harness itself with GetProcessMemoryInfo. "
      "Inner: the harness's own timing of `InstallFiles` (a) or of the extraction (b), without the process start.\n")

    names = {"a": "(a) engine", "b": "(b) limit", "b+r": "(b+r) limit + list rereads"}
    floors = {}
    names.update({k: f"(c) {label}" for k, label, _, _ in PEERS})
    for p in main_payloads:
        res = results[p.name]
        w(f"## {p.name}: {p.files:,} files, {p.total / MB:,.0f} MB\n")
        w(f"Package: SETUP.PKG {p.compressed['a'] / MB:.1f} MB; NSIS zlib {p.compressed['zlib'] / MB:.1f} MB, "
          f"lzma {p.compressed['lzma'] / MB:.1f} MB.\n")
        w("| program | wall s | MB/s | CPU s (process) | CPU s (wineserver) | VmHWM MB | private peak MB | inner s |")
        w("|---|---|---|---|---|---|---|---|")
        for method in p.methods():
            ms = res[method]
            walls = [m["wall"] for m in ms]
            private = (f"{max(m['inner_peak_pf'] for m in ms) / 2**20:.1f}" if "inner_peak_pf" in ms[0] else "–")
            inner = fmt_range([m["inner_wall"] for m in ms]) if "inner_wall" in ms[0] else "–"
            w(f"| {names[method]} | {fmt_range(walls)} | {p.total / MB / statistics.median(walls):.0f} | "
              f"{med(ms, 'cpu'):.3f} | {med(ms, 'server_cpu'):.3f} | {max(m['hwm'] for m in ms) / 2**20:.1f} | "
              f"{private} | {inner} |")
        a, bb = med(res["a"], "wall"), med(res["b"], "wall")
        a_inner, b_inner = med(res["a"], "inner_wall"), med(res["b"], "inner_wall")
        br, br_inner = med(res["b+r"], "wall"), med(res["b+r"], "inner_wall")
        listing = med(res["list"], "inner_wall")
        lookups = res["list"][0]["inner_lookups"]
        floors[p.name] = ((br_inner - b_inner) / lookups, br_inner / b_inner, a_inner / br_inner, lookups)
        target_ab = 1.10 if p.files <= 10 else 1.25
        target_ca = 2.3 if p.files <= 10 else 1.4
        w("")
        w(f"- (a)/(b) = {a / bb:.2f} (inner {a_inner / b_inner:.2f}); target at most {target_ab:.2f}: "
          + ("met" if a / bb <= target_ab else "**not met**"))
        w(f"- (b+r)/(b) = {br / bb:.2f} (inner {br_inner / b_inner:.2f}): what opening, reading and closing the "
          "list at every lookup costs by itself")
        w(f"- (a)/(b+r) = {a / br:.2f} (inner {a_inner / br_inner:.2f}): the engine against the limit with those "
          "rereads")
        for key, label, _, _ in PEERS:
            ratio = med(res[key], "wall") / a
            target = f"; target at least {target_ca}: " + ("met" if ratio >= target_ca else "**not met**") \
                if key == "c" else " (for reference)"
            w(f"- (c)/(a) with {label} = {ratio:.2f}{target}")
        w(f"- list reading in (a): {listing:.3f} s for {int(res['list'][0]['inner_lookups']):,} lookups, "
          f"{listing / a_inner * 100:.0f} % of `InstallFiles` ({listing / res['list'][0]['inner_lookups'] * 1e6:.0f} µs "
          "a lookup)\n")

    w(f"## Scaling: the same {scaling[0].total / MB:.0f} MB in more and more files\n")
    w("Time per file: the inner time over the number of files. List reading: the same two walks over "
      "`File1`, `File2`, ... that `InstallFiles` makes, timed alone (`bench_engine --list-only`).\n")
    w("| files | runs | mean file size | (a) inner s | (a) µs a file | (b) µs a file | (b+r) µs a file | (a)/(b) inner | (a)/(b+r) inner | list reading s | list share of (a) |")
    w("|---|---|---|---|---|---|---|---|---|---|---|")
    per_file = {}
    for p in scaling:
        res = results[p.name]
        a_inner, b_inner = med(res["a"], "inner_wall"), med(res["b"], "inner_wall")
        br_inner = med(res["b+r"], "inner_wall")
        listing = med(res["list"], "inner_wall")
        per_file[p.files] = a_inner / p.files
        w(f"| {p.files:,} | {len(res['a'])} | {p.total / p.files / 1000:,.1f} kB | {fmt_range([m['inner_wall'] for m in res['a']])} | "
          f"{a_inner / p.files * 1e6:.0f} | {b_inner / p.files * 1e6:.0f} | {br_inner / p.files * 1e6:.0f} | "
          f"{a_inner / b_inner:.2f} | {a_inner / br_inner:.2f} | "
          f"{listing:.3f} | {listing / a_inner * 100:.0f} % |")
    flat = [v for n, v in per_file.items() if 100 <= n <= 10000]
    spread = max(flat) / min(flat)
    w(f"\nTime per file from 100 to 10,000 files varies by a factor {spread:.2f}; target at most 2: "
      + ("met" if spread <= 2 else "**not met**") + ".\n")

    if memory:
        w("## Memory: one 1 GB file\n")
        w("| run | inner s | Windows PeakWorkingSetSize MB | Windows PeakPagefileUsage MB | VmHWM MB |")
        w("|---|---|---|---|---|")
        for label, m in memory:
            w(f"| (a) {label} | {m['inner_wall']:.2f} | {m['inner_peak_ws'] / 2**20:.1f} | "
              f"{m['inner_peak_pf'] / 2**20:.1f} | {m['hwm'] / 2**20:.1f} |")
        worst = max(m["inner_peak_ws"] for _, m in memory) / 2**20
        w(f"\nTarget below 16 MB (Windows' peak working set, the process as Windows counts it): "
          + ("met" if worst < 16 else "**not met**") + f", at most {worst:.1f} MB.\n")

    if sizes:
        w("## The installer's own size\n")
        w("| executable | bytes (stripped) |")
        w("|---|---|")
        for label, size in sizes:
            w(f"| {label} | {size:,} |")
        w("")

    many = next((p for p in main_payloads if p.files > 10), None)
    if many:
        per_lookup, floor, against, lookups = floors[many.name]
        w("## Reading the figures\n")
        w("- Every lookup in the list opens `SETUP.LST`, reads it to the end and closes it, and an installation "
          f"looks every entry up twice: {int(lookups):,} opens of the list for the {many.files:,} files of "
          f"\"{many.name}\". Under Wine an open and a close are round trips to the wineserver, which a program cannot "
          f"avoid; (b+r) pays just them and the reading, with no search, and comes to {per_lookup * 1e6:.0f} µs "
          f"a lookup here. That alone makes the least possible time {floor:.2f} times (b)'s, so the target of at "
          f"most 1.25 for (a)/(b) on \"{many.name}\" lies below what an installer that rereads its list can reach "
          f"on this machine. Against that floor (a) stands at {against:.2f}.")
        w("- The list grows with the number of files (about 40 bytes an entry), so in the scaling series each "
          "lookup reads and searches more: the rise of (a)/(b+r) from 1,000 files on is the search through the "
          "longer list, done anew at every lookup.")
        w("- A lookup finds the last line for its key by going from the end of the list to each \"=\" in turn, "
          "eight bytes at a step, and compares the key only there; the end of the text (the first Ctrl+Z) is found "
          "the same way. The package is read in 64 KiB blocks and inflated straight into the 61,440-byte buffer "
          "that is written out; the list's read buffer is kept between lookups, so a lookup allocates no block the size of the list.\n")

    w("## How it is run\n")
    w("`bench/run.sh` (as root: it installs `nsis` and `time` with apt-get when they are missing) builds "
      "`setuppkg` and `bench_payload` natively and the release x86_64 harnesses, makes the payloads (seeded, "
      "the same bytes every time: half the files random bytes, half text-like; files in folders of at most 100), "
      "builds `SETUP.LST`/`SETUP.PKG` with `setuppkg` and the NSIS installers with `makensis`, starts a Wine session "
      "of its own and runs every program in rounds. The first round checks every installed file against its "
      "source, byte for byte. Payloads are deleted at the end. `bench/run.sh --rounds N --scale F` makes a "
      "quicker run (F scales every payload's bytes); `--doc -` leaves this page alone.")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.exit(main())
