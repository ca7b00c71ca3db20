#!/usr/bin/env bash
# Runs a command inside a private X session: Xvfb, the openbox window manager
# and the trayer notification area. Missing programs fail the run; nothing is skipped.
set -euo pipefail
for tool in Xvfb openbox trayer xdotool; do
  command -v "$tool" > /dev/null || { echo "xsession: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display number and writes it to the pipe.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "xsession: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# Starts a helper and waits until `ready` succeeds. A helper that ends before that is started
# again: a new display may refuse a client for a moment (seen under load, with other sessions
# starting and ending beside this one).
start_helper() {  # name ready command...
  local name=$1 ready=$2 pid
  shift 2
  for _ in 1 2 3 4 5; do
    "$@" >> "$work/$name.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      if eval "$ready"; then pids+=("$pid"); return 0; fi
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.05
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  cat "$work/$name.log" >&2
  echo "xsession: $name did not start" >&2
  exit 1
}
# The window manager owns its selection once it runs; the notification area shows its panel.
start_helper openbox "xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'" openbox --sm-disable
start_helper trayer "xdotool search --class trayer > /dev/null 2>&1" \
  trayer --edge bottom --align right --widthtype pixel --width 64 --heighttype pixel --height 24
sleep 0.3
"$@"
