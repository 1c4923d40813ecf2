#!/usr/bin/env bash
# One copy per program folder and per store: a second copy ends at once (exit
# 0) while the first runs, whatever its runtime folder, and so does a copy in
# another program folder pointing at the same store. Once the first is killed,
# a new copy starts normally. Each copy runs from its own folder in the test's
# temporary folder, so its settings, logs and locks stay there.
set -u
programa="$1"
tmp="$(mktemp -d)"
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
mkdir -p "$tmp/a" "$tmp/b" "$tmp/tienda"
mkdir -m 700 "$tmp/sesion1" "$tmp/sesion2"
cp "$programa" "$tmp/a/ZarvoPOS"
cp "$programa" "$tmp/b/ZarvoPOS"
# A crash left ControlBloqueo at 1; b names the same folder without its separator.
printf '[Configuracion]\r\nRUTABD=%s/tienda/\r\nControlBloqueo=1\r\n' "$tmp" >"$tmp/a/Configuracion.ini"
printf '[Configuracion]\r\nRUTABD=%s/tienda\r\n' "$tmp" >"$tmp/b/Configuracion.ini"
cd "$tmp"
tienda="$tmp/tienda/ZarvoPOSDesconectado.s3db.lock"

retenido() {  # read-only look at the kernel's lock table: probing with flock would race the program
  [ -e "$1" ] || return 1
  local nodo; nodo=$(stat -c %i "$1")
  grep -q ":$nodo " /proc/locks
}

espera() {  # until the condition holds (a loaded machine starts Qt slowly)
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  echo "never: $*"; exit 1
}

XDG_RUNTIME_DIR="$tmp/sesion1" "$tmp/a/ZarvoPOS" & primera=$!
espera retenido "$tmp/a/LumeqPOS.lock"
espera retenido "$tienda"
espera grep -q 'ControlBloqueo=0' "$tmp/a/Configuracion.ini"

XDG_RUNTIME_DIR="$tmp/sesion2" timeout 60 "$tmp/a/ZarvoPOS"; rc=$?
[ $rc -eq 0 ] || { echo "second copy, another runtime folder: exit $rc (expected an immediate 0)"; exit 1; }
XDG_RUNTIME_DIR="$tmp/sesion2" timeout 60 "$tmp/b/ZarvoPOS"; rc=$?
[ $rc -eq 0 ] || { echo "copy in another folder on the same store: exit $rc (expected an immediate 0)"; exit 1; }
kill -0 $primera || { echo "the first copy died"; exit 1; }

kill -9 $primera; wait $primera 2>/dev/null
XDG_RUNTIME_DIR="$tmp/sesion2" "$tmp/b/ZarvoPOS" & tercera=$!
espera retenido "$tmp/b/LumeqPOS.lock"
espera retenido "$tienda"
kill -0 $tercera || { echo "a new copy did not keep running after the first was killed"; exit 1; }
