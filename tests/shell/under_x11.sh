#!/usr/bin/env bash
# Runs a test program on its own Xvfb server, with openbox managing it or with no window
# manager: under_x11.sh openbox|none PROGRAM [ARGS...]. Exit 77 (skipped) without Xvfb.
set -uo pipefail
wm=$1; shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }
if [ "$wm" = openbox ] && ! command -v openbox >/dev/null; then
  echo "openbox is not installed" >&2; exit 77
fi

tmp=$(mktemp -d)
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$tmp/display")
pids=($xvfb)
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
[ "$display" != ":" ] || { cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=$display QT_QPA_PLATFORM=xcb

if [ "$wm" = openbox ]; then
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  pids+=($!)
  # The window manager is ready once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
"$@"
