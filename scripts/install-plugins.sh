#!/usr/bin/env bash
# Builds the VST3 and LV2 plug-ins (release tree) and installs them for the current user, in ~/.vst3 and
# ~/.lv2, where hosts look for them. A bundle installed before is replaced.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release BrisolanLimiter_VST3 BrisolanLimiter_LV2

artefacts="$root/build/release/BrisolanLimiter_artefacts/RelWithDebInfo"
install_bundle() {
  local bundle=$1 folder=$2
  mkdir -p "$folder"
  rm -rf "${folder:?}/$(basename "$bundle")"
  cp -R "$bundle" "$folder/"
  echo "Installed $folder/$(basename "$bundle")"
}
install_bundle "$artefacts/VST3/Brisolan Limiter.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Brisolan Limiter.lv2" "$HOME/.lv2"
