#!/bin/sh
# Builds the benchmarks and prints how the timed operations compare with their
# reference: opening an 8192 x 8192 8-bit image with its memory copy against
# `cat file > /dev/null` on the same (cached) file.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
image="${TMPDIR:-/tmp}/vx_bench_8192.img"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON -DVX_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
export VX_BENCH_IMAGE="$image"
json=$("$build/bench/open_image_bench" --benchmark_format=json --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null)
python3 - "$image" "$json" <<'PY'
import json, statistics, subprocess, sys, time
image, report = sys.argv[1], json.loads(sys.argv[2])
median = {b["run_name"].split("/")[0]: b["real_time"] for b in report["benchmarks"]
          if b.get("aggregate_name") == "median"}
subprocess.run(["cat", image], stdout=subprocess.DEVNULL, check=True)  # warm the cache
runs = []
for _ in range(30):
    start = time.perf_counter()
    subprocess.run(f"cat '{image}' > /dev/null", shell=True, check=True)
    runs.append((time.perf_counter() - start) * 1000)
cat_ms = statistics.median(runs)
open_ms = median["BM_OpenWithMemoryCopy"]
loop_ms = median["BM_ReadLikeCat"]
print(f"open 8192x8192 with memory copy : {open_ms:7.2f} ms")
print(f"cat file > /dev/null (command)  : {cat_ms:7.2f} ms   ratio {open_ms / cat_ms:.2f} (target 1.5)")
print(f"read loop as cat does, in-process: {loop_ms:7.2f} ms   ratio {open_ms / loop_ms:.2f}")
PY
