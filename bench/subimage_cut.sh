#!/bin/sh
# subimage copying a whole 8192 x 8192 8-bit image (every answer Enter),
# against cat of the same file. Both write to /dev/null, so the figures
# compare reading and copying alone; a run into a real file is checked for
# the right bytes and its time shown beside them. Best of three runs each;
# the target is at most 1.5 times the time of cat.
# Usage: bench/subimage_cut.sh [build directory]
set -eu
build=${1:-build}
subimage=$(cd "$build" && pwd)/subimage
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

lines=8192
samples=8192
{
  printf 'KWEN1I00KTL1%08d            = SFDU_LABEL\r\n' $((samples * (lines + 1) - 20))
  printf 'RECORD_TYPE                     = FIXED_LENGTH\r\n'
  printf 'RECORD_BYTES                    = %d\r\n' $samples
  printf 'FILE_RECORDS                    = %d\r\n' $((lines + 1))
  printf 'LABEL_RECORDS                   = 1\r\n'
  printf '^IMAGE                          = 2\r\n'
  printf 'OBJECT                          = IMAGE\r\n'
  printf '  LINES                         = %d\r\n' $lines
  printf '  LINE_SAMPLES                  = %d\r\n' $samples
  printf '  SAMPLE_BITS                   = 8\r\n'
  printf 'END_OBJECT\r\nEND\r\n'
} > "$dir/label"
head -c $((samples - $(wc -c < "$dir/label"))) /dev/zero | tr '\0' ' ' >> "$dir/label"
cat "$dir/label" > "$dir/BIG.IMG"
head -c $((lines * samples)) /dev/urandom >> "$dir/BIG.IMG"
printf 'BIG.IMG\n/dev/null\n\n\n\n\n\n\n' > "$dir/answers"
printf 'BIG.IMG\nOUT.IMG\n\n\n\n\n\n\n' > "$dir/answers_file"

now_ns() { date +%s%N; }
best_ns() {
  best=0
  for run in 1 2 3; do
    start=$(now_ns)
    "$@"
    took=$(($(now_ns) - start))
    if [ $best -eq 0 ] || [ $took -lt $best ]; then best=$took; fi
  done
  echo $best
}
cat_once() { cat "$dir/BIG.IMG" > /dev/null; }
subimage_once() { (cd "$dir" && "$subimage" < answers > transcript); }
subimage_file_once() { (cd "$dir" && "$subimage" < answers_file > transcript); }

cat_ns=$(best_ns cat_once)
subimage_ns=$(best_ns subimage_once)
file_ns=$(best_ns subimage_file_once)
cmp -s "$dir/BIG.IMG" "$dir/OUT.IMG" || { echo "subimage_cut: output differs from input"; exit 1; }
ratio=$(awk "BEGIN { printf \"%.2f\", $subimage_ns / $cat_ns }")
echo "subimage_cut: cat $((cat_ns / 1000000)) ms, subimage $((subimage_ns / 1000000)) ms, ratio $ratio (target 1.5);" \
  "into a file $((file_ns / 1000000)) ms"
awk "BEGIN { exit !($subimage_ns <= 1.5 * $cat_ns) }"
