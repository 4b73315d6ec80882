#!/usr/bin/env bash
# Installs the dependencies, then configures and builds one preset (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
./scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
