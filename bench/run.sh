#!/usr/bin/env bash
# The speed and memory benchmarks of vantix and subimage against reference
# tools on the same files, warm cache, laid out as cp writes them. One line per
# case: our median time, the reference's, their ratio, the ratio net of each
# program's start-up (its --version time) against the target, and our peak memory.
#
#   display_sub8   FILE, DISPLAY SUB 8 AUTOSET and SAVE of an 8192 x 8192 8-bit
#                  image on the 1024 x 768 screen, against gdal_translate
#                  writing the same subsampled window as 8-bit ENVI (target 1)
#   display_16bit  FILE, DISPLAY and SAVE of a 4096 x 4096 16-bit image at full
#                  resolution, against gdal_translate of the same window (1)
#   display_fit16  FILE, DISPLAY SUB 22 and SAVE GIF of a 16384 x 16384 16-bit
#                  image, against gdal_translate writing the same size as GIF (0.5)
#   display_fit8   FILE, DISPLAY SUB 11 and SAVE GIF of the 8192 x 8192 8-bit
#                  image fitted to the screen, against gdal_translate writing
#                  the same size as GIF (0.5)
#   memory_sub11   the same job, against the same job with NOM (1.25); its
#                  peak memory (under 40 MiB)
#   memory_fit24   FILE, DISPLAY SUB 32 and SAVE GIF of a 24576 x 24576 8-bit
#                  image fitted to the screen: its peak memory (under 60 MiB),
#                  against the same job with NOM
#   startup        vantix without a display and without --headless, against
#                  --headless (within 1 ms)
#   open_memory    FILE of the 8192 x 8192 8-bit image with its memory copy (no
#                  line is read until shown), against cat of the file to
#                  /dev/null (1.5)
#   open_in_process the same open with every line of the copy filled, timed
#                  inside one process (Google Benchmark), against a read loop
#                  like cat's: the open without program start
#   gzip_display   FILE and DISPLAY of a 4096 x 4096 8-bit image with camera
#                  noise compressed by gzip (1.5 : 1), against gzip -dc of it
#                  followed by the same job on its plain twin (1)
#   gzip_inflate   its inflate into memory in one process (Google Benchmark),
#                  in MB/s of image, against gzip -dc to /dev/null
#   gzip_bomb      FILE of a file of zeros that inflates to 2 GiB past the
#                  bound (a quarter of memory), refused: time and peak memory
#   compressed     FILE + DISPLAY of the 800 x 800 Huffman-coded archive sample
#                  on the 1024 x 768 screen, against FILE + DISPLAY of its
#                  decoded copy stored plain, in one process (compressed_bench)
#                  (2); and the decoding of its lines alone, in MB of samples
#                  a second (at least 200)
#   subimage_whole subimage cutting the whole 8192 x 8192 image into a file,
#                  against cp (1.1)
#   subimage_null  the same cut written to /dev/null, against cat to /dev/null (1.2)
#   subimage_rss   the most memory subimage holds for a 4096 x 4096 and an
#                  8192 x 8192 image (the same: independent of the image size)
#   plot_line16    PLOT of one 8192-sample 16-bit line (time only)
#   perspective16  FILE + PERSPECTIVE of the 4096 x 4096 16-bit image on the
#                  1024 x 768 screen, against FILE + DISPLAY SUB 4 of it in
#                  the same run (2)
#
#   browse         BROWSE of 200 images of 1024 x 1024 8-bit samples with SIZE
#                  128 SUB 8 (run through to the last thumbnail), against
#                  ImageMagick montage of the same 200 images as 128 x 128
#                  tiles (target: at most a fifth, and at least 100 thumbnails
#                  a second)
#   processing     every ENHANCE operation, ROTATE, SLANT and the point
#                  operations on a full 1024 x 768 screen of 256 levels, timed
#                  in one process (processing_bench), against ImageMagick's
#                  nearest filter on a 1024 x 768 8-bit grey image: the time of
#                  "convert IN OP null:" less that of "convert IN null:"
#                  (target: at most half, and at most 20 ms)
#
#   buffers        COPY SCREEN, COPY of a buffer and MERGE of two full
#                  1024 x 768 screens, buffers in memory, timed in one process
#                  (buffer_bench) (target: each under 5 ms)
#
# gdal_translate (gdal-bin), ImageMagick and hyperfine are used here only; when missing
# they are installed with apt-get if we may, else the cases that need them
# are skipped (times then come from a loop of date +%s%N).
# Usage: bench/run.sh [RUNS]   (default 21 runs per case, median taken)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
runs=${1:-21}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON -DVX_TESTS=OFF > /dev/null
cmake --build "$build" > /dev/null
vantix="$build/vantix"
subimage="$build/subimage"

have() { command -v "$1" > /dev/null 2>&1; }
install_if_missing() {  # command package
  have "$1" && return 0
  if [ "$(id -u)" -eq 0 ] && have apt-get; then
    echo "installing $2 for the benchmarks only"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" > /dev/null 2>&1 ||
      { apt-get update -qq > /dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" > /dev/null 2>&1; } || true
  fi
  have "$1"
}
gdal=yes
install_if_missing gdal_translate gdal-bin || { gdal=; echo "gdal_translate missing: the display cases are skipped"; }
install_if_missing hyperfine hyperfine || echo "hyperfine missing: timing with a loop of date +%s%N"
# /usr/local may hold a stand-in convert that is not ImageMagick.
imagemagick() { [ -x /usr/bin/convert ] && /usr/bin/convert -version 2> /dev/null | grep -q ImageMagick; }
imagemagick || { [ "$(id -u)" -eq 0 ] && have apt-get &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq imagemagick > /dev/null 2>&1; } || true
magick=; imagemagick && magick=/usr/bin/convert || echo "ImageMagick missing: the processing cases are skipped"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$build/bench/make_bench_images" BIG8.IMG 8192 8192 8
"$build/bench/make_bench_images" MID8.IMG 4096 4096 8
"$build/bench/make_bench_images" BIG16.IMG 4096 4096 16
"$build/bench/make_bench_images" HUGE16.IMG 16384 16384 16
# Copied once with cp, so the files lie on disk as any copied file does.
for image in BIG8 MID8 BIG16 HUGE16; do
  cp "$image.IMG" "$image.cp" && mv "$image.cp" "$image.IMG"
done
export VANTIX=vesa

# Median wall time in ms of a shell command line, after warm-up runs; a second
# command line, when given, runs untimed before each run.
median_ms() {
  local prepare=${2:-true}
  if have hyperfine; then
    hyperfine -N -w 3 -r "$runs" --prepare "sh -c '$prepare'" --export-json "$dir/timing.json" \
      "sh -c '$1'" > /dev/null 2>&1
    python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' \
      "$dir/timing.json"
    return
  fi
  local times=() start
  for _ in 1 2 3; do sh -c "$prepare" && sh -c "$1"; done
  for _ in $(seq "$runs"); do
    sh -c "$prepare"
    start=$(date +%s%N)
    sh -c "$1"
    times+=($(($(date +%s%N) - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f\n", t[int((NR + 1) / 2)] / 1e6 }'
}

# The most memory, in KiB, a shell command line holds (0 without /usr/bin/time).
peak_kib() {
  [ -x /usr/bin/time ] || { echo 0; return; }
  /usr/bin/time -f '%M' sh -c "$1" 2>&1 > /dev/null | tail -n 1
}

# Each program's own start-up, taken off its times for the net ratio.
start_ms() {  # program
  case "$1" in
    cat) median_ms "cat /dev/null" ;;
    gdal_translate) median_ms "gdal_translate --version > /dev/null" ;;
    *) median_ms "$1 --version > /dev/null" ;;
  esac
}

# name, command line, limit in MiB: the peak memory of a job against its limit.
memory_within() {
  local peak
  peak=$(peak_kib "$2")
  awk -v name="$1" -v peak="$peak" -v limit="$3" 'BEGIN {
    printf "%-15s peak %6.1f MiB   (target < %s MiB) %s\n", name, peak / 1024, limit,
      peak > 0 && peak / 1024 < limit ? "ok" : "OVER"
  }'
}

# name, our command, reference command, what the reference is, target ratio,
# our program, the reference program and, optionally, an untimed command run
# before each run of either: whole and net-of-start-up ratios, and the peak
# memory of our job. The target applies to the net ratio.
compare() {
  local ours reference ours_start reference_start peak
  ours=$(median_ms "$2" "${8:-true}")
  reference=$(median_ms "$3" "${8:-true}")
  ours_start=$(start_ms "$6")
  reference_start=$(start_ms "$7")
  peak=$(peak_kib "$2")
  awk -v name="$1" -v o="$ours" -v r="$reference" -v what="$4" -v target="$5" \
      -v os="$ours_start" -v rs="$reference_start" -v peak="$peak" 'BEGIN {
    ratio = o / r
    on = o - os; rn = r - rs; if (rn < 0.01) rn = 0.01
    net = on / rn
    printf "%-15s ours %7.1f ms   %-16s %7.1f ms   ratio %5.2f   net %7.1f / %7.1f ms ratio %5.2f (target <= %s) %s   peak %6.1f MiB\n",
      name, o, what, r, ratio, on, rn, net, target, net <= target ? "ok" : "SLOWER", peak / 1024
  }'
}

cat_cmd="cat BIG8.IMG > /dev/null"
cat BIG8.IMG MID8.IMG BIG16.IMG > /dev/null

if [ -n "$gdal" ]; then
  printf 'FILE BIG8.IMG\nDISPLAY SUB 8 AUTOSET\nSAVE OUTA.IMG\nEXIT\n' > script_a
  "$vantix" --headless < script_a > transcript_a
  # The same stretch limits for the reference as AUTOSET found.
  read -r low high < <(sed -n 's/.*DN low : *\([0-9]*\) *DN high : *\([0-9]*\).*/\1 \2/p' transcript_a)
  grep -q "Image saved to file OUTA.IMG" transcript_a || { echo "display_sub8: SAVE failed"; cat transcript_a; exit 1; }
  compare display_sub8 "$vantix --headless < script_a > /dev/null" \
    "gdal_translate -q -if ENVI -srcwin 0 0 8192 6144 -outsize 1024 768 -scale $low $high 0 255 -ot Byte -of ENVI BIG8.IMG refa.img" \
    gdal_translate 1 "$vantix" gdal_translate

  printf 'FILE BIG16.IMG\nSET LO=0 HI=4095\nDISPLAY\nSAVE OUTB.IMG\nEXIT\n' > script_b
  "$vantix" --headless < script_b > transcript_b
  grep -q "Image saved to file OUTB.IMG" transcript_b || { echo "display_16bit: SAVE failed"; cat transcript_b; exit 1; }
  compare display_16bit "$vantix --headless < script_b > /dev/null" \
    "gdal_translate -q -if ENVI -srcwin 0 0 1024 768 -scale 0 4095 0 255 -ot Byte -of ENVI BIG16.IMG refb.img" \
    gdal_translate 1 "$vantix" gdal_translate

  # A 16384 x 16384 16-bit image subsampled to fit the screen, as a GIF.
  printf 'FILE HUGE16.IMG\nSET LO=0 HI=4095\nDISPLAY SUB 22\nSAVE OUTC.GIF\nEXIT\n' > script_c
  compare display_fit16 "$vantix --headless < script_c > /dev/null" \
    "gdal_translate -q -if ENVI -outsize 745 745 -scale 0 4095 0 255 -ot Byte -of GIF HUGE16.IMG refc.gif" \
    gdal_translate 0.5 "$vantix" gdal_translate

  # The 8-bit image fitted to the screen with its memory copy, against GDAL
  # and against the same job with NOM.
  printf 'FILE BIG8.IMG\nDISPLAY SUB 11\nSAVE OUTD.GIF\nEXIT\n' > script_d
  printf 'FILE BIG8.IMG NOM\nDISPLAY SUB 11\nSAVE OUTD.GIF\nEXIT\n' > script_d_nom
  compare display_fit8 "$vantix --headless < script_d > /dev/null" \
    "gdal_translate -q -if ENVI -outsize 745 745 -ot Byte -of GIF BIG8.IMG refd.gif" \
    gdal_translate 0.5 "$vantix" gdal_translate
  compare memory_sub11 "$vantix --headless < script_d > /dev/null" \
    "$vantix --headless < script_d_nom > /dev/null" "the same, NOM" 1.25 "$vantix" "$vantix"
  memory_within memory_sub11 "$vantix --headless < script_d > /dev/null" 40
fi

# A 24576 x 24576 8-bit image fitted to the screen: only the lines shown are held.
"$build/bench/make_bench_images" HUGE8.IMG 24576 24576 8
cp HUGE8.IMG HUGE8.cp && mv HUGE8.cp HUGE8.IMG
printf 'FILE HUGE8.IMG\nDISPLAY SUB 32\nSAVE OUTE.GIF\nEXIT\n' > script_e
printf 'FILE HUGE8.IMG NOM\nDISPLAY SUB 32\nSAVE OUTE.GIF\nEXIT\n' > script_e_nom
compare memory_fit24 "$vantix --headless < script_e > /dev/null" \
  "$vantix --headless < script_e_nom > /dev/null" "the same, NOM" 1.25 "$vantix" "$vantix"
memory_within memory_fit24 "$vantix --headless < script_e > /dev/null" 60
rm -f HUGE8.IMG
rm -f HUGE16.IMG

printf 'FILE BIG8.IMG\nEXIT\n' > script_open
compare open_memory "$vantix --headless < script_open > /dev/null" "$cat_cmd" cat 1.5 "$vantix" cat
# Without a display and without --headless, against --headless.
startup=$(median_ms "env -u DISPLAY -u WAYLAND_DISPLAY $vantix < /dev/null > /dev/null 2>&1")
headless=$(median_ms "env -u DISPLAY -u WAYLAND_DISPLAY $vantix --headless < /dev/null > /dev/null")
awk -v w="$startup" -v h="$headless" 'BEGIN {
  printf "%-15s no display %5.1f ms   --headless %5.1f ms   (target within 1 ms) %s\n",
    "startup", w, h, w - h <= 1 ? "ok" : "SLOWER"
}'

# The same open inside one process, without the start of a program: the
# Google Benchmark of the open against a read loop like cat's.
VX_BENCH_IMAGE="$dir/OPEN8.IMG" "$build/bench/open_image_bench" --benchmark_format=json \
  --benchmark_repetitions=9 --benchmark_report_aggregates_only=true 2> /dev/null > open.json
python3 - open.json <<'PY'
import json, sys
median = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
          if b.get("aggregate_name") == "median"}
ours, cat = median["BM_OpenWithMemoryCopy"], median["BM_ReadLikeCat"]
print("%-15s ours %7.1f ms   %-16s %7.1f ms   ratio %5.2f (in one process)"
      % ("open_in_process", ours, "read loop", cat, ours / cat))
PY
rm -f OPEN8.IMG

# A compressed image against gunzip and its plain twin; the inflate rate in
# one process; a small file that would inflate past the bound.
"$build/bench/make_bench_images" NOISY8.IMG 4096 4096 8 3
gzip -6 -c NOISY8.IMG > NOISY8.IMG.gz
printf 'FILE NOISY8.IMG.gz\nDISPLAY\nEXIT\n' > script_gz
printf 'FILE NOISY8.IMG\nDISPLAY\nEXIT\n' > script_gz_plain
"$vantix" --headless < script_gz > transcript_gz
grep -q "Lines :  4096" transcript_gz || { echo "gzip_display: FILE failed"; cat transcript_gz; exit 1; }
compare gzip_display "$vantix --headless < script_gz > /dev/null" \
  "gzip -dc NOISY8.IMG.gz > /dev/null && $vantix --headless < script_gz_plain > /dev/null" \
  "gunzip + plain" 1 "$vantix" "$vantix"
gunzip_ms=$(median_ms "gzip -dc NOISY8.IMG.gz > /dev/null")
VX_BENCH_GZIP="$dir/NOISY8.IMG.gz" VX_BENCH_BOMB="$dir/BOMB.IMG.gz" "$build/bench/gzip_bench" \
  --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2> /dev/null > gzip.json
printf 'FILE BOMB.IMG.gz\nEXIT\n' > script_bomb
"$vantix" --headless < script_bomb > transcript_bomb
grep -q "too large for memory" transcript_bomb || { echo "gzip_bomb: not refused"; cat transcript_bomb; exit 1; }
bomb_ms=$(median_ms "$vantix --headless < script_bomb > /dev/null")
bomb_peak=$(peak_kib "$vantix --headless < script_bomb > /dev/null")
python3 - gzip.json "$gunzip_ms" "$(stat -c %s NOISY8.IMG)" "$bomb_ms" "$bomb_peak" "$(stat -c %s BOMB.IMG.gz)" <<'PY'
import json, sys
results, gunzip_ms, image_bytes, bomb_ms, bomb_peak, bomb_bytes = sys.argv[1:]
median = {b["run_name"].split("/")[0]: b for b in json.load(open(results))["benchmarks"]
          if b.get("aggregate_name") == "median"}
ours = median["BM_InflateImage"]["bytes_per_second"] / 1e6
gunzip = int(image_bytes) / 1e3 / float(gunzip_ms)
print("%-15s ours %7.1f MB/s %-16s %7.1f MB/s ratio %5.2f (higher is faster)"
      % ("gzip_inflate", ours, "gzip -dc", gunzip, ours / gunzip))
print("%-15s FILE refused in %6.1f ms (in one process %6.1f ms), %d MiB file, peak %6.1f MiB"
      % ("gzip_bomb", float(bomb_ms), median["BM_RefuseBomb"]["real_time"], int(bomb_bytes) >> 20,
         float(bomb_peak) / 1024))
PY
rm -f NOISY8.IMG NOISY8.IMG.gz BOMB.IMG.gz

# The compressed archive sample against its uncompressed copy, in one process.
sample="$here/../shared/samples/compressed/c0896631.imq"
if [ -f "$sample" ]; then
  VX_BENCH_SAMPLE="$sample" "$build/bench/compressed_bench" --benchmark_format=json \
    --benchmark_repetitions=9 --benchmark_report_aggregates_only=true 2> /dev/null > compressed.json
  python3 - compressed.json <<'PY'
import json, sys
median = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
          if b.get("aggregate_name") == "median"}
ours = median["BM_FileDisplayCompressed"]["real_time"]
plain = median["BM_FileDisplayUncompressed"]["real_time"]
rate = median["BM_DecodeSampleLines"]["bytes_per_second"] / 1e6
print("%-15s ours %7.2f ms   %-16s %7.2f ms   ratio %5.2f (target <= 2) %s"
      % ("compressed", ours, "uncompressed", plain, ours / plain, "ok" if ours / plain <= 2 else "SLOWER"))
print("%-15s ours %7.0f MB/s of samples (target >= 200) %s"
      % ("decode_coded", rate, "ok" if rate >= 200 else "SLOWER"))
PY
else
  echo "compressed      $sample missing: skipped"
fi

# The curve commands in one process (Google Benchmark).
"$build/bench/make_bench_images" LINE16.IMG 1 8192 16
VX_BENCH_LINE16="$dir/LINE16.IMG" VX_BENCH_IMAGE16="$dir/BIG16.IMG" "$build/bench/analysis_bench" \
  --benchmark_format=json --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  2> /dev/null > analysis.json
python3 - analysis.json <<'PY'
import json, sys
median = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
          if b.get("aggregate_name") == "median"}
plot = median["BM_PlotLine16Bit"]
ours, display = median["BM_FilePerspective16Bit"], median["BM_FileDisplaySub4_16Bit"]
print("%-15s ours %7.2f ms" % ("plot_line16", plot))
print("%-15s ours %7.1f ms   %-16s %7.1f ms   ratio %5.2f (target <= 2) %s"
      % ("perspective16", ours, "FILE+DISPLAY SUB4", display, ours / display,
         "ok" if ours / display <= 2 else "SLOWER"))
PY

# Every answer after the names is Enter: the whole image, every line and
# sample. Into a file, against cat writing a copy; into /dev/null, against cat
# to /dev/null.
printf 'BIG8.IMG\nCUT8.IMG\n\n\n\n\n\n\n' > answers_big
printf 'BIG8.IMG\n/dev/null\n\n\n\n\n\n\n' > answers_null
# Each run writes a new file, as a cut usually does: replacing a 64 MiB file
# costs freeing its blocks, which cp's truncation in place and subimage's
# replacement (the old file kept whole until the new one is complete) pay
# differently.
compare subimage_whole "$subimage < answers_big > /dev/null" "cp BIG8.IMG COPY8.IMG" "cp" 1.1 \
  "$subimage" cat "rm -f CUT8.IMG COPY8.IMG && sync"
compare subimage_null "$subimage < answers_null > /dev/null" "$cat_cmd" "cat > /dev/null" 1.2 "$subimage" cat
cmp -s <(tail -c $((8192 * 8192)) BIG8.IMG) <(tail -c $((8192 * 8192)) CUT8.IMG) ||
  { echo "subimage_whole: the samples written differ from the input"; exit 1; }

max_rss_kb() {  # answers file
  /usr/bin/time -v "$subimage" < "$1" 2>&1 > /dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
if [ -x /usr/bin/time ]; then
  printf 'MID8.IMG\nCUT4.IMG\n\n\n\n\n\n\n' > answers_mid
  small=$(max_rss_kb answers_mid)
  large=$(max_rss_kb answers_big)
  awk -v s="$small" -v l="$large" 'BEGIN {
    printf "%-15s 4096x4096 %6d KiB   8192x8192 %6d KiB   difference %d KiB %s\n",
      "subimage_rss", s, l, l - s, (l - s < 1024 && s - l < 1024) ? "ok" : "GROWS"
  }'
else
  echo "subimage_rss    /usr/bin/time missing: skipped"
fi

# BROWSE of 200 thumbnails, against montage of the same samples as PGM files.
if [ -n "$magick" ] && [ -x /usr/bin/montage ]; then
  mkdir -p thumbs
  "$build/bench/make_bench_images" thumbs/T000.IMG 1024 1024 8
  rm -f thumbs/T000.IMG.hdr thumbs/T000.hdr
  { printf 'P5 1024 1024 255\n'; tail -c $((1024 * 1024)) thumbs/T000.IMG; } > thumbs/T000.PGM
  for i in $(seq -w 1 199); do
    cp thumbs/T000.IMG "thumbs/T$i.IMG"
    cp thumbs/T000.PGM "thumbs/T$i.PGM"
  done
  printf 'BROWSE thumbs\\*.IMG SIZE 128 SUB 8\nEXIT\n' > script_browse
  VXDRIVE_C="$dir" "$vantix" --headless < script_browse > transcript_browse
  [ "$(grep -c '^file ' "$dir/BROWSE.CMD")" -eq 200 ] ||
    { echo "browse: the browse file does not name the 200 images"; exit 1; }
  ours=$(median_ms "VXDRIVE_C=$dir $vantix --headless < script_browse > /dev/null")
  # Each image scaled as it is read (montage expands the pattern itself):
  # held whole, 200 of them exhaust its cache.
  reference=$(median_ms "/usr/bin/montage -filter point -geometry 128x128+0+0 -tile 8x25 thumbs/\*.PGM\[128x128\] -depth 8 gray:montage.raw")
  awk -v o="$ours" -v r="$reference" 'BEGIN {
    rate = 200 / (o / 1000); ratio = o / r
    printf "%-15s ours %7.1f ms   %-16s %7.1f ms   ratio %5.2f (target <= 0.2)   %5.0f thumbnails/s (target >= 100) %s\n",
      "browse", o, "montage", r, ratio, rate, (ratio <= 0.2 && rate >= 100) ? "ok" : "SLOWER"
  }'
  rm -rf thumbs
fi

# The processing commands in one process, against ImageMagick's filter time:
# its run on the image less its run that only reads it.
if [ -n "$magick" ]; then
  python3 -c 'import sys; sys.stdout.buffer.write(b"P5 1024 768 255\n" + bytes(
      ((l // 3 + s // 5 + ((l // 64 + s // 64) % 2) * 60 + (l * 7919 + s * 104729) % 23) % 256)
      for l in range(1, 769) for s in range(1, 1025)))' > GREY.PGM
  "$build/bench/processing_bench" --benchmark_format=json --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true 2> /dev/null > processing.json
  base=$(median_ms "$magick GREY.PGM null:")
  ones() { python3 -c "print(','.join(['1'] * $1))"; }
  unsharp=$(python3 -c "k = ['-0.08'] * 25; k[12] = '2.92'; print(','.join(k))")
  while IFS='|' read -r command operation; do
    reference=$(median_ms "$magick GREY.PGM $operation null:")
    python3 - processing.json "$command" "$reference" "$base" "$operation" <<'PY'
import json, sys
results, command, reference, base, operation = sys.argv[1:]
median = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(results))["benchmarks"]
          if b.get("aggregate_name") == "median"}
ours = median[command]
filter_ms = max(float(reference) - float(base), 0.01)
ratio = ours / filter_ms
shown = operation if len(operation) <= 32 else operation[:29] + "..."
verdict = "ok" if ratio <= 0.5 and ours <= 20 else "SLOWER"
print("%-22s ours %6.2f ms   convert %-32s %6.1f ms   ratio %5.2f (target <= 0.5, <= 20 ms) %s"
      % (command, ours, shown, filter_ms, ratio, verdict))
PY
  done <<CASES
ENHANCE MEAN SCR|-convolve $(ones 9)
ENHANCE MEAN 1 SCR|-convolve $(ones 25)
ENHANCE MEAN 2 SCR|-convolve $(ones 49)
ENHANCE EDGE SCR|-convolve -1,-1,-1,-1,9,-1,-1,-1,-1
ENHANCE EDGE 1 SCR|-convolve -1,-1,-1,-1,9,-1,-1,-1,-1
ENHANCE CON SCR|-convolve -1,-1,-1,-1,8,-1,-1,-1,-1
ENHANCE CON 1 SCR|-convolve -1,-1,-1,-1,8,-1,-1,-1,-1
ENHANCE TORVEK SCR|-convolve -1,-1,-1,-1,9,-1,-1,-1,-1
ENHANCE MEDIAN SCR|-statistic Median 3x3
ENHANCE UNSHARP SCR|-convolve $unsharp
ENHANCE SMEAR SCR|-motion-blur 0x4+90
ENHANCE LOG SCR|-evaluate Log 40
ENHANCE POWER SCR|-evaluate Pow 2
ENHANCE STAIR SCR|-posterize 8
ROTATE 30 SCR|-rotate 30
ROTATE 180 SCR|-rotate 180
SLANT SCR|-shear 45x0
BRIGHTEN SCR|-evaluate Add 10%
MASK LO 100 SCR|-black-threshold 39%
CASES
  python3 - processing.json <<'PY'
import json, sys
median = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
          if b.get("aggregate_name") == "median"}
ours = median["ENHANCE SORT SCR"]
print("%-22s ours %6.2f ms   (the palette only: no ImageMagick counterpart; target <= 20 ms) %s"
      % ("ENHANCE SORT SCR", ours, "ok" if ours <= 20 else "SLOWER"))
PY
fi

# COPY and MERGE of whole screens in memory, against the 5 ms target.
"$build/bench/buffer_bench" --benchmark_format=json --benchmark_repetitions=9 \
  --benchmark_report_aggregates_only=true 2> /dev/null > buffers.json
python3 - buffers.json <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours = b["real_time"]
        print("%-26s ours %6.2f ms   (target < 5 ms) %s"
              % (b["run_name"].split("/")[0], ours, "ok" if ours < 5 else "SLOWER"))
PY
