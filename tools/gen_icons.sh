#!/usr/bin/env bash
# Renders the program icon's PNG sizes for the hicolor theme from the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin); the PNGs are committed, so a build does not.
set -euo pipefail
cd "$(dirname "$0")/../resources/desktop/icons"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" qorvel-wnl.svg -o "${size}x${size}/qorvel-wnl.png"
done
