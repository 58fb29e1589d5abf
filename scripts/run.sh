#!/usr/bin/env bash
# Installs what is missing, builds Dossarin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOSSARIN_TESTS=OFF
cmake --build build/release
exec build/release/bin/dossarin "$@"
