#!/usr/bin/env bash
# Sets up the machine, builds the standalone application and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release BrisolanLimiter_Standalone
exec "$root/build/release/BrisolanLimiter_artefacts/RelWithDebInfo/Standalone/Brisolan Limiter" "$@"
