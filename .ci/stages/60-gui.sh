#!/usr/bin/env bash
# The analysis GUI: builds Yixin-Board from ../shared/yixin-board (a test client only, never part
# of the project), runs it under a virtual display with the engine as its ./engine, plays a short
# game, a renju position with its forbidden marks and a best-moves request, presses stop on the
# unlimited level, during a turn and during best moves, plays on its largest board size, types an
# analysis in and undoes a stone while the engine thinks, asks for balance two with the computer
# white, and checks the logged exchange and the engine's board against the GUI's
# (.ci/gui/drive.py); all of it with pbrain-kelo, then with pbrain-kelo-plus. Skipped where the
# GUI's source is not beside the checkout.
set -euo pipefail
cd "$(dirname "$0")/../.."

source_dir=../shared/yixin-board
if [ ! -f "$source_dir/gui/main.c" ]; then
  echo "skipped: $source_dir is not beside this checkout"
  exit 0
fi

need=()
for pkg in libgtk2.0-dev xvfb xdotool imagemagick python3 make gcc; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi

build=build-gui
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_TESTS=OFF -DKELO_BENCH=OFF \
  -DKELO_STRESS=OFF >/dev/null
cmake --build "$build" -j2 --target pbrain-kelo pbrain-kelo-plus

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
gui="$scratch/gui"
cp -r "$source_dir/gui" "$gui"
make -C "$gui" >/dev/null 2>&1
python3 "$source_dir/mkpiece.py" "$gui/piece.bmp"
# The GUI opens "language\0.lng"; without it the GUI crashes at start on Linux.
cp "$gui/language/0.lng" "$gui/language\\0.lng"
cp "$source_dir/engine_wrap.py" "$gui/engine_wrap.py"

status=0
for engine in pbrain-kelo pbrain-kelo-plus; do
  echo "--- $engine"
  work="$scratch/work-$engine"
  mkdir "$work"
  if ! timeout 600 xvfb-run -a -s "-screen 0 1280x900x24" \
      python3 .ci/gui/drive.py "$gui" "$PWD/$build/$engine" "$work"; then
    for log in "$work"/*/engine_io.log; do
      echo "--- $log (last 60 lines)"
      tail -n 60 "$log"
    done
    status=1
  fi
done
exit $status
