#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a window manager (openbox), and
# stops both afterwards, whatever the command's outcome. Usage: with_xvfb.sh COMMAND...
# The command sees DISPLAY and QT_QPA_PLATFORM=xcb.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command..." >&2; exit 2; }

xvfb_pid=""
wm_pid=""
work=$(mktemp -d)
stop() {
  local status=$?
  set +e
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
  exit $status
}
trap stop EXIT
trap 'exit 130' INT TERM

# Waits up to $1 tenths of a second for the command after it to succeed.
poll() {
  local tries=$1
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A free display: neither a lock file nor a socket of another server. Xvfb reports the one
# it took on the descriptor given to -displayfd, so two runs cannot pick the same.
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
poll 100 test -s "$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$work/display")"
exec 3>&-
export DISPLAY="$display"

openbox --sm-disable >"$work/openbox.log" 2>&1 </dev/null &
wm_pid=$!
# The window manager is ready once it has named its check window on the root.
if ! poll 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  echo "openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
echo "virtual display $DISPLAY with openbox"
set +e
"$@" </dev/null
status=$?
set -e
exit $status
