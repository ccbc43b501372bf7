#!/usr/bin/env bash
# Builds the configurator (release) and starts it. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIZ_BUILD_TESTS=OFF > /dev/null
cmake --build build/release -j "${JOBS}" --target diz
exec build/release/diz "$@"
