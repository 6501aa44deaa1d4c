#!/usr/bin/env bash
# Draws the benchmark's sizes as a small SVG: conversion time (s) and peak memory (MB) against
# parcels, both axes logarithmic, with the line a cost linear in the parcels would follow from
# the smallest size. Reads "parcels seconds megabytes" lines on standard input.
set -euo pipefail
awk '
function lg(v) { return log(v) / log(10) }
function px(p) { return 70 + (lg(p) - x0) / (x1 - x0) * 380 }
function py(v) { return 250 - (lg(v) - y0) / (y1 - y0) * 210 }
{ n++; p[n] = $1; t[n] = $2; m[n] = $3 }
END {
  # Decades that hold every figure: time in seconds and memory in MB share the vertical axis.
  x0 = int(lg(p[1])); x1 = int(lg(p[n]) + 0.999)
  lo = t[1]; hi = m[1]
  for (i = 1; i <= n; i++) { if (t[i] < lo) lo = t[i]; if (m[i] < lo) lo = m[i]
                             if (t[i] > hi) hi = t[i]; if (m[i] > hi) hi = m[i] }
  y0 = lg(lo) < 0 ? int(lg(lo)) - 1 : int(lg(lo)); y1 = int(lg(hi) + 0.999)
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"560\" height=\"300\" "
  printf "font-family=\"sans-serif\" font-size=\"12\">\n"
  printf "<rect width=\"560\" height=\"300\" fill=\"white\"/>\n"
  for (d = x0; d <= x1; d++) {
    printf "<line x1=\"%.1f\" y1=\"40\" x2=\"%.1f\" y2=\"250\" stroke=\"#ddd\"/>\n", px(10^d), px(10^d)
    label = d == 3 ? "1k" : d == 4 ? "10k" : d == 5 ? "100k" : d == 6 ? "1M" : d == 7 ? "10M" : "10^" d
    printf "<text x=\"%.1f\" y=\"266\" text-anchor=\"middle\">%s</text>\n", px(10^d), label
  }
  for (d = y0; d <= y1; d++) {
    printf "<line x1=\"70\" y1=\"%.1f\" x2=\"450\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", py(10^d), py(10^d)
    printf "<text x=\"64\" y=\"%.1f\" text-anchor=\"end\">%g</text>\n", py(10^d) + 4, 10^d
  }
  printf "<text x=\"260\" y=\"290\" text-anchor=\"middle\">parcels</text>\n"
  printf "<text x=\"260\" y=\"24\" text-anchor=\"middle\">time (s) and peak memory (MB) by district size</text>\n"
  # What linear cost would give, from the smallest district.
  printf "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>\n",
    px(p[1]), py(t[1]), px(p[n]), py(t[1] * p[n] / p[1])
  for (s = 0; s < 2; s++) {
    color = s == 0 ? "#1f5fbf" : "#d2691e"
    line = ""
    for (i = 1; i <= n; i++) {
      v = s == 0 ? t[i] : m[i]
      line = line sprintf("%s%.1f,%.1f", i > 1 ? " " : "", px(p[i]), py(v))
      printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", px(p[i]), py(v), color
    }
    printf "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", line, color
    printf "<text x=\"460\" y=\"%.1f\" fill=\"%s\">%s</text>\n", py(s == 0 ? t[n] : m[n]) + 4, color,
      s == 0 ? "time" : "memory"
  }
  printf "<text x=\"460\" y=\"%.1f\" fill=\"#999\">linear</text>\n", py(t[1] * p[n] / p[1]) - 8
  printf "</svg>\n"
}'
