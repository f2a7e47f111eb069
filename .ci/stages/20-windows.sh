#!/usr/bin/env bash
# Windows: cross-builds pbrain-kelo.exe (x86) and pbrain-kelo64.exe (x86-64) with the mingw-w64
# posix compilers and packs the tournament zip (target release-windows), checks that both are
# console executables of the right kind that need no DLL beyond the system's, then drives the
# 64-bit one under wine with the smoke test. The Linux release archive is checked here too.
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
for pkg in g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 file; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

build=build-windows
wine=/usr/lib/wine/wine64
export CMAKE_BUILD_PARALLEL_LEVEL=2
export WINEDEBUG=-all WINEPREFIX="$PWD/$build/wineprefix" WINEDLLOVERRIDES="winemenubuilder.exe=d"
# wine leaves its server running for a while after the last program; stop it with the stage.
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT

echo "--- cross-build and pack"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BENCH=OFF -DKELO_STRESS=OFF \
  -DKELO_WINDOWS_EXE="$PWD/$build/windows-x86_64/pbrain-kelo64.exe" >/dev/null
cmake --build "$build" --target release-windows release-linux

status=0
fail() { echo "FAIL: $*"; status=1; }

check_exe() {  # path, objdump, expected description from file(1)
  local exe=$1 objdump=$2 kind=$3
  local description dlls
  description=$(file -b "$exe")
  echo "$exe: $description"
  [[ $description == "$kind"* ]] || fail "$exe is not a $kind"
  dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
  echo "$exe imports: $dlls"
  shopt -s nocasematch
  for dll in $dlls; do
    [[ $dll =~ ^(kernel32|msvcrt|ucrtbase|api-ms-win-.*)\.dll$ ]] || fail "$exe needs $dll"
  done
  shopt -u nocasematch
}
check_exe "$build/windows-i686/pbrain-kelo.exe" i686-w64-mingw32-objdump \
  "PE32 executable (console) Intel 80386"
check_exe "$build/windows-x86_64/pbrain-kelo64.exe" x86_64-w64-mingw32-objdump \
  "PE32+ executable (console) x86-64"

check_archive() {  # archive, expected entries (sorted, one line)
  local entries
  entries=$(cmake -E tar tf "$1" | sort | tr '\n' ' ')
  echo "$1: $entries"
  [ "$entries" = "$2 " ] || fail "$1 should hold exactly: $2"
}
check_archive "$(ls "$build"/release/pbrain-kelo-*-windows.zip)" "pbrain-kelo.exe pbrain-kelo64.exe"
check_archive "$(ls "$build"/release/pbrain-kelo-*-linux-*.tar.gz)" "README.md pbrain-kelo"

echo "--- wine prefix"
# The first start of wine creates its prefix; done here so the test's deadlines stay short.
time timeout 600 "$wine" wineboot --init

echo "--- smoke test of pbrain-kelo64.exe under wine"
cmake --build "$build" --target windows_smoke_test
ctest --test-dir "$build/tests/binary/windows" --output-on-failure || status=1

[ $status -eq 0 ] && echo "windows: clean"
exit $status
