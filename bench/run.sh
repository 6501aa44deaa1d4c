#!/usr/bin/env bash
# City-scale benchmark. Generates, outside the repository, a city of about 200,000 parcels (1.4
# million vertex lines, 500,500 boundary points, 2,000 control points) and three variants: every
# corner 1 to 399 mm off its point (every vertex takes the near search and writes a log line);
# one boundary point in 100 with a twin on its position (the point sort's literal fallback);
# every corner near and 128,000 points crowded into 400 mm of X (the near search's worst
# spread). Every figure is the median of $ZELKO_BENCH_RUNS runs (3), each against its target:
# - the conversion beside its I/O floor: the same inputs read by cat, and as many bytes as the
#   run wrote (SIMA file, log and point listing) written to a new file in the same folder; the
#   conversion, too, writes new files (its outputs of the run before are removed untimed);
# - peak memory (max RSS) against the input's size;
# - GDAL's ogr2ogr translating the parcel MIF alone to CSV, run by run;
# - districts of 50,000, 200,000, 1,000,000 and 5,000,000 parcels ($ZELKO_BENCH_SIZES): time and
#   peak memory by size, as a table and as a log-log plot, docs/benchmark-scale.svg;
# - zelko-cli.exe under wine (where tools/test-windows.sh has built it) against the Linux build,
#   wine's own start-up (a run that only prints the version) taken off.
# Then the steps of one run, the delivery checks, the problem layer and picture, and the city as
# one registry map XML sheet. Figures only; nothing here passes or fails. With
# ZELKO_BENCH_COMPARE=<another zelko-cli> (an earlier build, say), every set is also converted
# by that program, timed beside this one, and each output file compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
ZELKO_BENCH=1 bash tools/setup.sh
bash tools/build.sh build >/dev/null
root=$(pwd)
data=${ZELKO_BENCH_DIR:-/tmp/zelko-bench}
runs=${ZELKO_BENCH_RUNS:-3}
sizes=${ZELKO_BENCH_SIZES:-50000 200000 1000000 5000000}
mkdir -p "$data"

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# The median wall time of $runs runs of a shell command and the largest peak resident set of
# them, in KiB; the command $2, where given, runs untimed before each run.
measure() {
  local t0 t1 times="" peak=0 kb
  for ((i = 0; i < runs; i++)); do
    [[ -n "${2:-}" ]] && bash -c "$2"
    t0=$(now)
    /usr/bin/time -f "%M" -o "$data/rss" bash -c "$1" >/dev/null 2>&1
    t1=$(now)
    times+="$(echo "$t1 - $t0" | bc -l)"$'\n'
    kb=$(tail -n 1 "$data/rss")
    ((kb > peak)) && peak=$kb
  done
  echo "$(printf '%s' "$times" | median) $peak"
}
ratio() { echo "$1 / $2" | bc -l; }

# A district of about PARCELS parcels in DIR, made once; prints how many it has.
generate() {
  local dir=$1 parcels=$2 blocks bx by
  # The city preset's blocks of 200 parcels, about twice as many side by side as one above the
  # other; control points, offset corners and missing points grow with the district.
  blocks=$((parcels / 200))
  by=$(echo "sqrt($blocks / 2)" | bc)
  bx=$((blocks / by))
  [[ -f "$dir/fude.mif" ]] ||
    "$root/build/tools/zelko-gen" --preset city --blocks-x "$bx" --blocks-y "$by" \
      --controls $((parcels / 100)) --offsets $((parcels * 3 / 200)) \
      --missing $((parcels / 400)) --out "$dir" >/dev/null
  echo $((bx * by * 200))
}
for variant in exact near shared band; do
  extra=()
  [[ $variant == near ]] && extra=(--all-near)
  [[ $variant == shared ]] && extra=(--shared-every 100)
  [[ $variant == band ]] && extra=(--all-near --band-points 128000)
  [[ -f "$data/$variant/fude.mif" ]] ||
    "$root/build/tools/zelko-gen" --preset city "${extra[@]}" --out "$data/$variant" >/dev/null
done

inputs() { echo "$1"/fude.mif "$1"/fude.mid "$1"/ften.mif "$1"/ften.mid "$1"/zten.mif "$1"/zten.mid; }
input_bytes() { cat $(inputs "$1") | wc -c; }
ogr() { echo "rm -f $data/fude.csv && ogr2ogr -f CSV -lco GEOMETRY=AS_WKT $data/fude.csv $1/fude.mif"; }
# A conversion of DIR writing its SIMA file, log and listing into DIR; they are removed first.
convert() {
  echo "cd $1 && exec $root/build/zelko-cli --fude fude --ften ften --zten zten --sima out.sim \
    --listing listing.csv"
}
clean() { echo "rm -f $1/out.sim $1/out.err $1/listing.csv $1/floor.tmp"; }
# The I/O floor of a conversion of DIR: its inputs read, the bytes it wrote written anew.
floor() {
  local written
  bash -c "$(clean "$1"); $(convert "$1")" >/dev/null 2>&1
  written=$(cat "$1/out.sim" "$1/out.err" "$1/listing.csv" | wc -c)
  echo "cat $(inputs "$1") >/dev/null && head -c $written /dev/zero >$1/floor.tmp"
}

exact="$data/exact"
cat $(inputs "$exact") $(inputs "$data/near") $(inputs "$data/shared") $(inputs "$data/band") \
  >/dev/null  # every data set in the page cache

echo
echo "Medians of $runs runs; peak memory is the largest of them."
printf "%-34s %8s %8s %8s %10s %8s\n" "" "floor" "zelko" "/floor" "memory" "/input"
declare -A conv
for variant in exact near shared band; do
  dir="$data/$variant"
  read -r f_s _ < <(measure "$(floor "$dir")" "$(clean "$dir")")
  read -r z_s z_kb < <(measure "$(convert "$dir")" "$(clean "$dir")")
  conv[$variant]=$z_s
  bytes=$(input_bytes "$dir")
  printf "%-34s %6.3f s %6.3f s %7.2f x %7.1f MB %7.2f x\n" "zelko-cli, $variant" "$f_s" "$z_s" \
    "$(ratio "$z_s" "$f_s")" "$(echo "$z_kb * 1024 / 1000000" | bc -l)" \
    "$(echo "$z_kb * 1024 / $bytes" | bc -l)"
  bash -c "$(clean "$dir")"
done
echo "  targets: exact and near within 1.5 x their floor; memory within 1.2 x the input (exact)"
echo "  and 1.5 x (near)"
printf "  near / exact: %.2f x; twinned / exact: %.2f x; crowded band / near: %.2f x\n" \
  "$(ratio "${conv[near]}" "${conv[exact]}")" "$(ratio "${conv[shared]}" "${conv[exact]}")" \
  "$(ratio "${conv[band]}" "${conv[near]}")"

echo
echo "ogr2ogr -f CSV (WKT) translating the parcel MIF alone, and zelko-cli converting all six"
echo "files, run by run (target: zelko at least 20 x faster in every run):"
ratios=""
for ((i = 1; i <= runs; i++)); do
  read -r o_s _ < <(runs=1 measure "$(ogr "$exact")")
  read -r z_s _ < <(runs=1 measure "$(convert "$exact")" "$(clean "$exact")")
  ratios+="$(ratio "$o_s" "$z_s")"$'\n'
  printf "  run %d: ogr2ogr %6.2f s, zelko-cli %6.3f s: %5.1f x\n" "$i" "$o_s" "$z_s" \
    "$(ratio "$o_s" "$z_s")"
done
printf "  least: %.1f x\n" "$(printf '%s' "$ratios" | sort -g | head -n 1)"
rm -f "$data/fude.csv"

echo
echo "By size (median time, largest peak memory):"
printf "  %10s %9s %9s %10s %10s %8s\n" "parcels" "input" "time" "s / 1M" "memory" "/input"
scale_rows=""
for n in $sizes; do
  dir="$data/scale-$n"
  if [[ $n == 200000 ]]; then
    dir=$exact  # the city preset is this size's district
  else
    n=$(generate "$dir" "$n")
  fi
  cat $(inputs "$dir") >/dev/null
  read -r t kb < <(measure "$(convert "$dir")" "$(clean "$dir")")
  bash -c "$(clean "$dir")"
  bytes=$(input_bytes "$dir")
  printf "  %10d %6.0f MB %7.2f s %8.2f s %7.0f MB %7.2f x\n" "$n" \
    "$(echo "$bytes / 1000000" | bc -l)" "$t" "$(echo "$t * 1000000 / $n" | bc -l)" \
    "$(echo "$kb * 1024 / 1000000" | bc -l)" "$(echo "$kb * 1024 / $bytes" | bc -l)"
  scale_rows+="$n $t $(echo "$kb * 1024 / 1000000" | bc -l)"$'\n'
done
t200=$(printf '%s' "$scale_rows" | awk '$1 == 200000 {print $2}')
t5m=$(printf '%s' "$scale_rows" | awk '$1 == 5000000 {print $2}')
[[ -n "$t200" && -n "$t5m" ]] &&
  printf "  5,000,000 / 200,000 parcels: %.1f x the time (target: at most 30)\n" "$(ratio "$t5m" "$t200")"
printf '%s' "$scale_rows" | bash bench/scale-plot.sh >docs/benchmark-scale.svg
echo "  plot: docs/benchmark-scale.svg"

echo
exe=$root/build-win/zelko-cli.exe
if [[ -f "$exe" ]] && command -v wine >/dev/null; then
  export WINEPREFIX="$data/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [[ -d "$WINEPREFIX" ]] || wineboot --init >/dev/null 2>&1 || true
  # One server for every run: its start is not a run's. A prefix made just now has one running
  # already, and wineserver -p then says so with status 2.
  wineserver -p || true
  read -r empty_s _ < <(measure "exec wine $exe --version")
  read -r w_s _ < <(measure "cd $exact && exec wine $exe --fude fude --ften ften --zten zten \
    --sima out.sim --listing listing.csv" "$(clean "$exact")")
  bash -c "$(clean "$exact")"
  wineserver -k || true
  printf "zelko-cli.exe under wine on the city: %.3f s, of which %.3f s wine's start; %.2f x the\n" \
    "$w_s" "$empty_s" "$(echo "($w_s - $empty_s) / ${conv[exact]}" | bc -l)"
  echo "Linux build (target: at most 1.5 x)"
else
  echo "zelko-cli.exe under wine: not measured (bash tools/test-windows.sh builds it)"
fi
echo
echo "Steps of one run of the exact set:"
(cd "$exact" && "$root/build/zelko-cli" --fude fude --ften ften --zten zten --sima out.sim \
  --timings 2>&1 >/dev/null | sed -n 's/^zelko-cli: timing: /  /p')
echo
echo "Delivery checks on the exact set, medians of $runs runs (target: each under 10 % more):"
# Each split run writes into a folder of its own: replacing a thousand files of an earlier run
# costs the file system their deletion (shown apart below), which is not the split's own work.
into_new() { echo "d=\$(mktemp -d -p $data) && cd $exact && exec $root/build/zelko-cli --fude fude --ften ften --zten zten --sima \$d/out.sim $1"; }
read -r plain_new_s _ < <(measure "$(into_new "")")
read -r plain_s _ < <(measure "$(convert "$exact")")
read -r area_s _ < <(measure "$(convert "$exact") --area-table areas.csv --accuracy 甲三")
read -r workbook_s _ < <(measure "$(convert "$exact") --area-table areas.xlsx --accuracy 甲三")
read -r verify_s _ < <(measure "$(convert "$exact") --verify")
# The check reads the file in parts on every core: on a machine of two, too.
two_cores() { echo "taskset -c 0,1 bash -c '$1'"; }
read -r plain_two_s _ < <(measure "$(two_cores "$(convert "$exact")")")
read -r verify_two_s _ < <(measure "$(two_cores "$(convert "$exact") --verify")")
read -r gpkg_s _ < <(measure "$(convert "$exact") --gpkg out.gpkg")
# The SIMA file back in: read, joined by reference and written again (with its GeoPackage).
read -r sima_in_s _ < <(measure "cd $exact && exec $root/build/zelko-cli --from-sima out.sim --sima again.sim --no-listing")
read -r sima_gpkg_s _ < <(measure "cd $exact && exec $root/build/zelko-cli --from-sima out.sim --sima again.sim --no-listing --gpkg again.gpkg")
read -r oaza_s _ < <(measure "$(into_new "--split oaza")")
read -r koaza_s _ < <(measure "$(into_new "--split koaza")")
bash -c "$(convert "$exact") --split koaza" >/dev/null 2>&1
read -r again_s _ < <(measure "$(convert "$exact") --split koaza")
rm -rf "$data"/tmp.*
sim_bytes=$(wc -c <"$exact/out.sim")
split_bytes=$(cat "$exact"/out_*.sim | wc -c)
for row in "area table|$area_s|$plain_s" "area table as a workbook|$workbook_s|$plain_s" \
  "read back and verify (--verify)|$verify_s|$plain_s" "GeoPackage (--gpkg)|$gpkg_s|$plain_s" \
  "a SIMA file per oaza|$oaza_s|$plain_new_s" \
  "a SIMA file per oaza-koaza|$koaza_s|$plain_new_s"; do
  IFS='|' read -r name t base <<<"$row"
  printf "  %-30s %8.3f s   %+6.1f %%\n" "$name" "$t" "$(echo "($t - $base) * 100 / $base" | bc -l)"
done
printf "  --verify (target: at most +30 %%) on two cores: %.3f s against %.3f s, %+.1f %%\n" \
  "$verify_two_s" "$plain_two_s" "$(echo "($verify_two_s - $plain_two_s) * 100 / $plain_two_s" | bc -l)"
printf "  oaza-koaza files hold %.1f x the bytes of the one SIMA file (each repeats every control point)\n" \
  "$(echo "$split_bytes / $sim_bytes" | bc -l)"
printf "  oaza-koaza again, replacing the files of the run before: %.3f s\n" "$again_s"
printf "  the SIMA file read back and written again (--from-sima): %.3f s, with its GeoPackage %.3f s\n" \
  "$sima_in_s" "$sima_gpkg_s"
rm -f "$exact"/areas.csv "$exact"/areas.xlsx "$exact"/out_*.sim "$exact"/out.sim "$exact"/out.err "$exact"/listing.csv \
  "$exact"/out.gpkg "$exact"/again.sim "$exact"/again.err "$exact"/again.gpkg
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
echo "Registry map XML: the city as one sheet, $(printf '%.0f' "$(echo "$xml_bytes / 1000000" | bc -l)") MB; medians of $runs runs"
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

# A municipality: a zip of sheet zips, as the registry map is distributed. The sample district
# as a sheet, copied into 10, 100 and 1,000 sheet zips: the time per sheet should not grow with
# the zip. The floor: 40 of the sheets each inflated by unzip -p and parsed by xmlwf, one after
# another.
muni="$data/municipality"
if [[ ! -f "$muni/sheet/district.xml" ]]; then
  "$root/build/tools/zelko-gen" --preset sample --xml --out "$muni/sheet" >/dev/null
fi
municipality() {  # $1 sheets → $muni/m$1.zip, its sheet zips in $muni/m$1/
  local n=$1 dir="$muni/m$1" name
  [[ -f "$muni/m$n.zip" ]] && return
  rm -rf "$dir" && mkdir -p "$dir"
  for ((i = 0; i < n; i++)); do
    name=$(printf '12103-%04d-1' "$i")
    cp "$muni/sheet/district.xml" "$dir/$name.xml"
    (cd "$dir" && zip -q "$name.zip" "$name.xml" && rm "$name.xml")
  done
  (cd "$dir" && zip -q -0 "../m$n.zip" ./*.zip)
}
echo
echo "A municipality: zips of sheet zips (the sample district, $(wc -c <"$muni/sheet/district.xml") bytes, as each sheet); medians of $runs runs"
for n in 10 40 100 1000; do
  municipality "$n"
  read -r m_s m_kb < <(measure "cd $muni && rm -rf out$n && exec $root/build/zelko-cli --moj m$n.zip \
    --sima-dir out$n --no-listing")
  printf "  %5d sheets %8.3f s %7.1f ms a sheet %7.1f MB\n" "$n" "$m_s" \
    "$(echo "$m_s * 1000 / $n" | bc -l)" "$(echo "$m_kb / 1024" | bc -l)"
  [[ $n == 40 ]] && forty_s=$m_s
done
read -r floor_s _ < <(measure "for z in $muni/m40/*.zip; do unzip -p \$z | xmlwf; done")
printf "  one-core floor, 40 sheets (unzip -p | xmlwf): %.3f s\n" "$floor_s"
printf "  zelko / floor:             %6.2f x   (target: at most 0.75)\n" \
  "$(echo "$forty_s / $floor_s" | bc -l)"

if [[ -n "${ZELKO_BENCH_COMPARE:-}" ]]; then
  echo
  echo "Outputs and median wall times against $ZELKO_BENCH_COMPARE:"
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
      # Each set's outputs afresh: a file a program did not write is not compared with the last
      # set's.
      rm -rf "$data/out-$who"
      mkdir -p "$data/out-$who"
      program="$root/build/zelko-cli"
      [[ $who == old ]] && program=$ZELKO_BENCH_COMPARE
      listing=(--listing "$data/out-$who/testften.csv")
      # A build from before --listing writes the listing into the current folder.
      help=$("$program" --help 2>&1 || true)
      [[ $help == *--listing* ]] || listing=()
      (cd "$data/out-$who" && "$program" --fude "$dir/fude" --ften "$dir/ften" --zten "$dir/zten" \
        --sima "$data/out-$who/out.sim" "${listing[@]}" >/dev/null 2>&1) || true
    done
    for f in out.sim out.err testften.csv; do
      if cmp -s "$data/out-new/$f" "$data/out-old/$f"; then same=identical; else same=DIFFERENT; fi
      printf "  %-7s %-13s %s\n" "$variant" "$f" "$same"
    done
  done
fi
