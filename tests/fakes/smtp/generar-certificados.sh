#!/usr/bin/env bash
# Makes the test CA and the fake SMTP server's certificates (valid 50 years).
# Run once; the results are committed. The CA key is thrown away, so nobody
# can mint more certificates trusted by the tests.
#   ca.pem                        the CA the tests trust
#   servidor.pem / servidor.key   for "localhost" and 127.0.0.1
#   ajeno.pem / ajeno.key         same CA, another host name (host check)
set -euo pipefail
cd "$(dirname "$0")"
dias=18262
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$tmp/ca.key" \
  -out ca.pem -days "$dias" -subj "/CN=ZarvoPOS Pruebas CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

firmar() {  # nombre, CN, subjectAltName
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$1.key" \
    -out "$tmp/$1.csr" -subj "/CN=$2"
  printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=$3" \
    "subjectKeyIdentifier=hash" "authorityKeyIdentifier=keyid" > "$tmp/$1.ext"
  openssl x509 -req -in "$tmp/$1.csr" -CA ca.pem -CAkey "$tmp/ca.key" -set_serial "0x$(openssl rand -hex 8)" \
    -days "$dias" -extfile "$tmp/$1.ext" -out "$1.pem"
}
firmar servidor localhost "DNS:localhost,IP:127.0.0.1"
firmar ajeno otro.invalid "DNS:otro.invalid"
