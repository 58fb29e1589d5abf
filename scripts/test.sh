#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DDOSSARIN_WERROR=ON -DDOSSARIN_SANITIZE=ON -DDOSSARIN_TESTS=ON
cmake --build build/test
cd build/test
ctest --output-on-failure -j"$(nproc)"
