#!/usr/bin/env bash
# The main job: sets up, builds, and converts the bundled sample district with zelko-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build >/dev/null
mkdir -p out
cd out
../build/zelko-cli --fude ../samples/fude --ften ../samples/ften --zten ../samples/zten \
  --sima sample.sim --title "サンプル地区" --listing testften.csv >/dev/null
echo "SIMA file:    $(pwd)/sample.sim"
echo "Error log:    $(pwd)/sample.err"
echo "Point list:   $(pwd)/testften.csv"
