#!/usr/bin/env bash
# Makes a certificate for localhost and 127.0.0.1 signed by an authority of
# its own (valid 50 years), which the tests do not trust: a scale showing it
# must give no weight. Run once; the results are committed.
#   otra-autoridad.pem / otra-autoridad.key
set -euo pipefail
cd "$(dirname "$0")"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout otra-autoridad.key \
  -out otra-autoridad.pem -days 18262 -subj "/CN=localhost" \
  -addext "basicConstraints=critical,CA:FALSE" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1"
