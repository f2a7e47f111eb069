#!/usr/bin/env bash
# Windows: cross-builds both brains, pbrain-kelo.exe and pbrain-kelo-plus.exe (x86) and
# pbrain-kelo64.exe and pbrain-kelo-plus64.exe (x86-64), with the mingw-w64 posix compilers and packs
# each brain's tournament zip (target release-windows), checks that all four are console
# executables of the right kind that need no DLL beyond the system's, then runs each under wine (the
# 32-bit ones under Debian's wine32 in a win32 prefix, the 64-bit ones under wine64): the protocol
# smoke test, standard input read as bytes and the brain's golden transcripts. Where any cannot
# run, the stage fails; it never skips. The Linux release archives are checked here too.
set -euo pipefail
cd "$(dirname "$0")/../.."

export DEBIAN_FRONTEND=noninteractive
# The 32-bit wine is a package of the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt-get update -qq
fi
need=()
for pkg in g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 wine32:i386 file; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

build=build-windows
prefixes="$PWD/$build/wine"
export CMAKE_BUILD_PARALLEL_LEVEL=2
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
# wine leaves a server running per prefix for a while after the last program; stop them with the
# stage.
stop_wine() {
  for arch in win32 win64; do
    WINEPREFIX="$prefixes/$arch" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  done
}
trap stop_wine EXIT

echo "--- cross-build and pack"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BENCH=OFF -DKELO_STRESS=OFF \
  -DKELO_MATCH=OFF -DKELO_WINE_PREFIXES="$prefixes" \
  -DKELO_WINDOWS_EXE32="$PWD/$build/windows-i686/pbrain-kelo.exe" \
  -DKELO_WINDOWS_EXE64="$PWD/$build/windows-x86_64/pbrain-kelo64.exe" \
  -DKELO_WINDOWS_PLUS_EXE32="$PWD/$build/windows-i686/pbrain-kelo-plus.exe" \
  -DKELO_WINDOWS_PLUS_EXE64="$PWD/$build/windows-x86_64/pbrain-kelo-plus64.exe" >/dev/null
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
for brain in pbrain-kelo pbrain-kelo-plus; do
  check_exe "$build/windows-i686/$brain.exe" i686-w64-mingw32-objdump \
    "PE32 executable (console) Intel 80386"
  check_exe "$build/windows-x86_64/${brain}64.exe" x86_64-w64-mingw32-objdump \
    "PE32+ executable (console) x86-64"
done

check_archive() {  # archive, expected entries (sorted, one line)
  local entries
  entries=$(cmake -E tar tf "$1" | sort | tr '\n' ' ')
  echo "$1: $entries"
  [ "$entries" = "$2 " ] || fail "$1 should hold exactly: $2"
}
for brain in pbrain-kelo pbrain-kelo-plus; do
  # The version's first digit keeps pbrain-kelo's names from matching pbrain-kelo-plus's.
  check_archive "$(ls "$build"/release/$brain-[0-9]*-windows.zip)" "$brain.exe ${brain}64.exe"
  check_archive "$(ls "$build"/release/$brain-[0-9]*-linux-*.tar.gz)" "README.md $brain"
done

echo "--- wine prefixes"
# The first start of wine creates its prefix; done here so the tests' deadlines stay short. A
# machine that cannot run the 32-bit wine fails here.
# Then its server stays up until the stage ends: a server that quits while idle can refuse the
# next program ("cannot connect to it", "Connection reset by peer"), and the four executables'
# tests leave a prefix idle now and then. Its services are started here, away from the tests'
# pipes, which they would otherwise hold open as long as the server runs.
boot_prefix() {  # arch, wine loader
  echo "$1 prefix, $2:"
  (export WINEARCH=$1 WINEPREFIX="$prefixes/$1" && time timeout 600 "$2" wineboot --init &&
    /usr/lib/wine/wineserver -k && /usr/lib/wine/wineserver -p &&
    timeout 600 "$2" wineboot </dev/null >/dev/null 2>&1)
}
mkdir -p "$prefixes"
boot_prefix win32 /usr/lib/wine/wine
boot_prefix win64 /usr/lib/wine/wine64

echo "--- the four executables under wine: smoke test, input as bytes, golden transcripts"
windows_tests=(windows_smoke_test windows_input_test windows_golden_test)
cmake --build "$build" --target "${windows_tests[@]}"
tests="$build/tests/binary/windows"
for arch in x86 x64 plus_x86 plus_x64; do
  for test in WindowsSmoke WindowsInput WindowsGolden; do
    count=$(ctest --test-dir "$tests" -N -R "^Windows/$test\\..*/${arch}[_ ]" |
      sed -n 's/^Total Tests: //p')
    [ "${count:-0}" -gt 0 ] || fail "no $test test of the $arch executable"
  done
done
ctest --test-dir "$tests" --output-on-failure --no-tests=error -j2 || status=1

[ $status -eq 0 ] && echo "windows: clean"
exit $status
