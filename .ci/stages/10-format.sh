#!/usr/bin/env bash
# Formatting: every C++ file of the tree, tests included, as clang-format 14 (Debian's) lays it
# out with the repo's .clang-format. Other versions lay out some lines differently, so the stage
# installs and names this one. Drawn boards sit between clang-format off and on markers.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v clang-format-14 >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq clang-format-14
fi
clang-format-14 --version
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
echo "formatting: $(git ls-files '*.cpp' '*.h' | wc -l) files as clang-format 14 lays them out"
