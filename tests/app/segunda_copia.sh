#!/usr/bin/env bash
# A second copy of the terminal ends at once while the first runs; once the
# first is killed, a new copy starts normally.
set -u
programa="$1"
tmp="$(mktemp -d)"
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen
cd "$tmp"
bloqueo="$tmp/LumeqPOS.lock"

retenido() {  # read-only look at the kernel's lock table: probing with flock would race the program
  [ -e "$bloqueo" ] || return 1
  local nodo; nodo=$(stat -c %i "$bloqueo")
  grep -q ":$nodo " /proc/locks
}

espera_bloqueo() {  # until a running copy holds the guard (a loaded machine starts Qt slowly)
  for _ in $(seq 600); do
    retenido && return 0
    sleep 0.1
  done
  echo "the first copy never took the guard"; exit 1
}

"$programa" & primera=$!
espera_bloqueo
timeout 60 "$programa"; rc=$?
[ $rc -eq 0 ] || { echo "second copy: exit $rc (expected an immediate 0)"; exit 1; }
kill -0 $primera || { echo "the first copy died"; exit 1; }

kill -9 $primera; wait $primera 2>/dev/null
"$programa" & tercera=$!
espera_bloqueo
kill -0 $tercera || { echo "a new copy did not keep running after the first was killed"; exit 1; }
