#!/usr/bin/env bash
# City-scale benchmark: generates about 200,000 parcels (1.4 million vertex lines, 500,000
# boundary points, 2,000 control points) outside the repository, converts them, and prints wall
# time, input throughput and peak memory beside `wc -l` over the same files (the floor) and
# GDAL's ogr2ogr translating the parcel MIF to CSV (what a user would otherwise reach for).
# Further sets: every corner 1 to 399 mm off its point (every vertex takes the near search); one
# boundary point in 100 with a twin on its position (the point sort's literal fallback); every
# corner near and 128,000 points crowded into 400 mm of X (the near search's worst spread).
# Then the time of each step of one run of the first set, what the delivery checks (the area table,
# one SIMA file per district) cost, what the problem layer and picture cost and whether
# rsvg-convert renders the picture. Last, the same city as one registry map XML
# sheet (about 1 GB): its conversion beside expat's own xmlwf parsing the file, and its SIMA file
# against the one from its MIF files.
# Figures only; nothing here passes or
# fails. With ZELKO_BENCH_COMPARE=<another zelko-cli> (an earlier build, say), every set is also
# converted by that program, timed beside this one, and each output file compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
ZELKO_BENCH=1 bash tools/setup.sh
bash tools/build.sh build >/dev/null
root=$(pwd)
data=${ZELKO_BENCH_DIR:-/tmp/zelko-bench}
runs=${ZELKO_BENCH_RUNS:-3}
mkdir -p "$data"

now() { date +%s.%N; }
# Best wall time of $runs runs of a shell command, and the peak resident set of the last run, in
# KiB.
measure() {
  local best="" t0 t1 t
  for ((i = 0; i < runs; i++)); do
    t0=$(now)
    /usr/bin/time -f "%M" -o "$data/rss" bash -c "$1" >/dev/null 2>&1
    t1=$(now)
    t=$(echo "$t1 - $t0" | bc -l)
    if [[ -z "$best" ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  echo "$best $(cat "$data/rss")"
}

for variant in exact near shared band; do
  dir="$data/$variant"
  if [[ ! -f "$dir/fude.mif" ]]; then
    extra=()
    [[ $variant == near ]] && extra=(--all-near)
    [[ $variant == shared ]] && extra=(--shared-every 100)
    [[ $variant == band ]] && extra=(--all-near --band-points 128000)
    "$root/build/tools/zelko-gen" --preset city "${extra[@]}" --out "$dir"
  fi
done

inputs() { echo "$1"/fude.mif "$1"/fude.mid "$1"/ften.mif "$1"/ften.mid "$1"/zten.mif "$1"/zten.mid; }
ogr() { echo "rm -f $data/fude.csv && ogr2ogr -f CSV -lco GEOMETRY=AS_WKT $data/fude.csv $1/fude.mif"; }
convert() { echo "cd $1 && exec $root/build/zelko-cli --fude fude --ften ften --zten zten --sima out.sim"; }

exact="$data/exact"
bytes=$(cat $(inputs "$exact") | wc -c)
mb=$(echo "$bytes / 1000000" | bc -l)
cat $(inputs "$exact") $(inputs "$data/near") $(inputs "$data/shared") $(inputs "$data/band") \
  >/dev/null  # every data set in the page cache

read -r wc_s _ < <(measure "exec wc -l $(inputs "$exact")")
read -r ogr_s ogr_kb < <(runs=1 measure "$(ogr "$exact")")
read -r z_s z_kb < <(measure "$(convert "$exact")")
read -r n_s n_kb < <(measure "$(convert "$data/near")")
read -r s_s s_kb < <(measure "$(convert "$data/shared")")
read -r b_s b_kb < <(measure "$(convert "$data/band")")

row() { printf "%-34s %8.3f s %9.1f MB/s %9.1f MB\n" "$1" "$2" "$(echo "$mb / $2" | bc -l)" "$(echo "$3 / 1024" | bc -l)"; }
echo
echo "Input: $(printf '%.1f' "$mb") MB in six files; best of $runs runs (ogr2ogr: one run)"
printf "%-34s %10s %14s %12s\n" "" "wall" "input rate" "peak memory"
row "wc -l (floor)" "$wc_s" 0
row "ogr2ogr -f CSV, WKT (parcel MIF)" "$ogr_s" "$ogr_kb"
row "zelko-cli, exact joins" "$z_s" "$z_kb"
row "zelko-cli, every corner near" "$n_s" "$n_kb"
row "zelko-cli, 1 point in 100 twinned" "$s_s" "$s_kb"
row "zelko-cli, near, crowded X band" "$b_s" "$b_kb"
echo
printf "zelko / wc -l:              %6.1f x   (target: at most 5)\n" "$(echo "$z_s / $wc_s" | bc -l)"
printf "ogr2ogr / zelko:            %6.1f x   (target: at least 20)\n" "$(echo "$ogr_s / $z_s" | bc -l)"
printf "all-near / exact:           %6.2f x   (target: at most 1.3)\n" "$(echo "$n_s / $z_s" | bc -l)"
printf "twinned / exact:            %6.2f x   (target: at most 2)\n" "$(echo "$s_s / $z_s" | bc -l)"
printf "crowded band / all-near:    %6.2f x\n" "$(echo "$b_s / $n_s" | bc -l)"
printf "peak memory / input size:   %6.2f x   (target: at most 1.5)\n" "$(echo "$z_kb * 1024 / $bytes" | bc -l)"
echo
echo "Steps of one run of the exact set:"
(cd "$exact" && "$root/build/zelko-cli" --fude fude --ften ften --zten zten --sima out.sim \
  --timings 2>&1 >/dev/null | sed -n 's/^zelko-cli: timing: /  /p')
echo
echo "Delivery checks on the exact set, best of $runs runs (target: each under 10 % more):"
# Each split run writes into a folder of its own: replacing a thousand files of an earlier run
# costs the file system their deletion (shown apart below), which is not the split's own work.
into_new() { echo "d=\$(mktemp -d -p $data) && cd $exact && exec $root/build/zelko-cli --fude fude --ften ften --zten zten --sima \$d/out.sim $1"; }
read -r plain_new_s _ < <(measure "$(into_new "")")
read -r area_s _ < <(measure "$(convert "$exact") --area-table areas.csv --accuracy 甲三")
read -r oaza_s _ < <(measure "$(into_new "--split oaza")")
read -r koaza_s _ < <(measure "$(into_new "--split koaza")")
bash -c "$(convert "$exact") --split koaza" >/dev/null 2>&1
read -r again_s _ < <(measure "$(convert "$exact") --split koaza")
rm -rf "$data"/tmp.*
sim_bytes=$(wc -c <"$exact/out.sim")
split_bytes=$(cat "$exact"/out_*.sim | wc -c)
for row in "area table|$area_s|$z_s" "a SIMA file per oaza|$oaza_s|$plain_new_s" \
  "a SIMA file per oaza-koaza|$koaza_s|$plain_new_s"; do
  IFS='|' read -r name t base <<<"$row"
  printf "  %-30s %8.3f s   %+6.1f %%\n" "$name" "$t" "$(echo "($t - $base) * 100 / $base" | bc -l)"
done
printf "  oaza-koaza files hold %.1f x the bytes of the one SIMA file (each repeats every control point)\n" \
  "$(echo "$split_bytes / $sim_bytes" | bc -l)"
printf "  oaza-koaza again, replacing the files of the run before: %.3f s\n" "$again_s"
rm -f "$exact"/areas.csv "$exact"/out_*.sim
echo
echo "The problem layer and picture of the exact and the all-near set:"
for variant in exact near; do
  (cd "$data/$variant" && "$root/build/zelko-cli" --fude fude --ften ften --zten zten \
    --sima out.sim --problems problems --picture problems.svg --timings 2>&1 >/dev/null |
    sed -n "s/^zelko-cli: timing: \(write problem.*\)/  $variant: \1/p")
  layer=$(cat "$data/$variant/problems.mif" "$data/$variant/problems.mid" | wc -c)
  svg=$(wc -c <"$data/$variant/problems.svg")
  parcels=$(wc -c <"$data/$variant/fude.mif")
  printf "  %s: layer %.1f MB, picture %.1f MB (%.2f x the parcel MIF; target: under 0.5)\n" \
    "$variant" "$(echo "$layer / 1000000" | bc -l)" "$(echo "$svg / 1000000" | bc -l)" \
    "$(echo "$svg / $parcels" | bc -l)"
  # A reader built on libxml2, as most thumbnailers and converters are.
  t0=$(now)
  if rsvg-convert -w 1600 -o "$data/$variant/problems.png" "$data/$variant/problems.svg" \
    2>"$data/rsvg.err"; then
    printf "  %s: rsvg-convert renders it at 1600 px in %.1f s\n" "$variant" "$(echo "$(now) - $t0" | bc -l)"
  else
    echo "  $variant: rsvg-convert fails: $(head -c 200 "$data/rsvg.err")"
  fi
  rm -f "$data/$variant"/problems.*
done

sheet="$data/sheet"
if [[ ! -f "$sheet/district.xml" ]]; then
  "$root/build/tools/zelko-gen" --preset city --offsets 0 --outside 50 --xml --out "$sheet"
fi
xml_bytes=$(wc -c <"$sheet/district.xml")
cat "$sheet/district.xml" >/dev/null
read -r xmlwf_s xmlwf_kb < <(measure "exec xmlwf $sheet/district.xml")
read -r x_s x_kb < <(measure "cd $sheet && exec $root/build/zelko-cli --moj district.xml --sima xml.sim")
echo
echo "Registry map XML: the city as one sheet, $(printf '%.0f' "$(echo "$xml_bytes / 1000000" | bc -l)") MB; best of $runs runs"
printf "  %-32s %8.3f s %9.1f MB\n" "xmlwf (expat parsing alone)" "$xmlwf_s" "$(echo "$xmlwf_kb / 1024" | bc -l)"
printf "  %-32s %8.3f s %9.1f MB\n" "zelko-cli --moj" "$x_s" "$(echo "$x_kb / 1024" | bc -l)"
printf "  zelko / xmlwf:             %6.2f x   (target: at most 2)\n" "$(echo "$x_s / $xmlwf_s" | bc -l)"
printf "  peak memory / XML size:    %6.2f x   (target: at most 1)\n" "$(echo "$x_kb * 1024 / $xml_bytes" | bc -l)"
# The same file name in two folders: the name stands in the SIMA file's header.
mkdir -p "$sheet/from-xml" "$sheet/from-mif"
(cd "$sheet/from-xml" && "$root/build/zelko-cli" --moj ../district.xml --keep-outside --sima out.sim \
  >/dev/null 2>&1)
(cd "$sheet/from-mif" && "$root/build/zelko-cli" --fude ../fude --ften ../ften --zten ../zten \
  --no-attr-xy --sima out.sim >/dev/null 2>&1)
if cmp -s "$sheet/from-xml/out.sim" "$sheet/from-mif/out.sim"; then same=identical; else same=DIFFERENT; fi
echo "  its SIMA file against the one from the same city's MIF files: $same"
echo "  steps of one run:"
(cd "$sheet" && "$root/build/zelko-cli" --moj district.xml --sima xml.sim --timings 2>&1 >/dev/null |
  sed -n 's/^zelko-cli: timing: /    /p')

if [[ -n "${ZELKO_BENCH_COMPARE:-}" ]]; then
  echo
  echo "Outputs and best wall times against $ZELKO_BENCH_COMPARE:"
  printf "  %-7s %9s %9s\n" "" "this" "other"
  for variant in exact near shared band; do
    dir="$data/$variant"
    read -r this_s _ < <(measure "$(convert "$dir")")
    read -r other_s _ < <(measure "cd $dir && exec $ZELKO_BENCH_COMPARE --fude fude --ften ften \
      --zten zten --sima out.sim")
    printf "  %-7s %7.3f s %7.3f s\n" "$variant" "$this_s" "$other_s"
  done
  for variant in exact near shared band; do
    dir="$data/$variant"
    for who in new old; do
      mkdir -p "$data/out-$who"
      program="$root/build/zelko-cli"
      listing=(--listing "$data/out-$who/testften.csv")
      # A build from before --listing writes the listing into the current folder.
      [[ $who == old ]] && program=$ZELKO_BENCH_COMPARE && listing=()
      (cd "$data/out-$who" && "$program" --fude "$dir/fude" --ften "$dir/ften" --zten "$dir/zten" \
        --sima "$data/out-$who/out.sim" "${listing[@]}" >/dev/null 2>&1) || true
    done
    for f in out.sim out.err testften.csv; do
      if cmp -s "$data/out-new/$f" "$data/out-old/$f"; then same=identical; else same=DIFFERENT; fi
      printf "  %-7s %-13s %s\n" "$variant" "$f" "$same"
    done
  done
fi
