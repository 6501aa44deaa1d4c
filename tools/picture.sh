#!/usr/bin/env bash
# Converts the bundled sample with its problem picture and renders that to PNG for the README
# (docs/problems.png unless a file is given), with rsvg-convert.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if ! command -v rsvg-convert >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    librsvg2-bin >/dev/null
fi
bash tools/build.sh build >/dev/null
out=${1:-docs/problems.png}
mkdir -p out
(cd out && ../build/zelko-cli --fude ../samples/fude --ften ../samples/ften --zten ../samples/zten \
  --sima sample.sim --picture sample_problems.svg >/dev/null 2>&1)
rsvg-convert -o "$out" out/sample_problems.svg
echo "$out"
