#!/usr/bin/env bash
# Makes FOLDER the shape of folder Qt looks for Emscripten in ($EMSDK): a .emscripten that
# names upstream/emscripten, which links to Debian's Emscripten, installed flat.
# Usage: tools/emsdk-folder.sh FOLDER     then: EMSDK=FOLDER
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
folder=${1:?usage: $0 FOLDER}
root=$folder/upstream/emscripten
mkdir -p "$root"
ln -sf /usr/share/emscripten/* "$root/"
for tool in emcc em++ emar emranlib emcmake emconfigure emmake emnm; do
    ln -sf "/usr/bin/$tool" "$root/$tool"
done
echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$folder/.emscripten"
