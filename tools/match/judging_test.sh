#!/usr/bin/env bash
# kelo-match against scripted brains, one opening (two games, colours swapped): every way to lose
# is charged to the engine that did it, and the tally is A's.
#
#   judging_test.sh path/to/kelo-match
set -euo pipefail
match=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# brain NAME MOVE...: answers START with OK and each turn with its next move, far from the
# opening's stones; "silent" answers nothing, "crash" ends with exit code 3. A white brain handed
# more own stones than the other's (the listing's colours swapped) ends with exit code 4.
brain() {
  local name=$1
  shift
  cat >"$dir/$name" <<EOF
#!/usr/bin/env bash
moves=($*)
turn=0
own=0
other=0
while read -r line; do
  case \$line in
  START*) echo OK ;;
  END) exit 0 ;;
  *,*,1) own=\$((own + 1)) ;;
  *,*,2) other=\$((other + 1)) ;;
  DONE | TURN*)
    [ \$own -le \$other ] || exit 4
    move=\${moves[turn]}
    turn=\$((turn + 1))
    case \$move in
    crash) exit 3 ;;
    silent) ;;
    *) echo "\$move" ;;
    esac
    ;;
  esac
done
EOF
  chmod +x "$dir/$name"
}

brain left 0,0 0,1 0,2 0,3 0,4
brain right 14,0 14,1 14,2 14,3 14,4
brain foul 1,3 2,3 3,1 3,2 3,3 # 3,3 makes two threes: forbidden to black under renju
brain taken 0,0 0,0
brain off 15,0
brain silent silent
brain crash crash

status=0
# The summary row a game gives A: wins, losses, draws.
row() {
  case $1 in
  "A wins"*) echo "1 0 0" ;;
  "B wins"*) echo "0 1 0" ;;
  *) echo "0 0 1" ;;
  esac
}
# check A B OPTIONS GAME_WITH_A_BLACK GAME_WITH_B_BLACK A_SCORE
check() {
  local out
  if ! out=$("$match" "$dir/$1" "$dir/$2" $3 --openings 1 2>&1 | tr -s ' '); then
    echo "$1 against $2 ($3): exit code not 0"
    status=1
  fi
  for want in "black A $4 " "black B $5 " "A black $(row "$4")" "A white $(row "$5")" \
    "A scores $6"; do
    if ! grep -qF -- "$want" <<<"$out"; then
      printf '%s against %s (%s): no line with "%s" in\n%s\n\n' "$1" "$2" "$3" "$want" "$out"
      status=1
    fi
  done
}

check left right "" "A wins: five plies 9" "B wins: five plies 9" 50.0%
check left right "--rule 9" "A wins: five plies 9" "B wins: five plies 9" 50.0%
check foul right "--rule 4" "B wins: A played 3,3, forbidden to black plies 9" \
  "B wins: five plies 9" 0.0%
check right foul "--rule 4" "A wins: five plies 9" "A wins: B played 3,3, forbidden to black plies 9" \
  100.0%
check taken right "" "B wins: A played 0,0, taken plies 2" "B wins: A played 0,0, taken plies 3" 0.0%
check right off "" "A wins: B played 15,0, off the board plies 1" \
  "A wins: B played 15,0, off the board plies 0" 100.0%
check silent right "--deadline-ms 1500" "B wins: A gave no move in 1500 ms plies 0" \
  "B wins: A gave no move in 1500 ms plies 1" 0.0%
check crash right "" "B wins: A ended, exit code 3 plies 0" "B wins: A ended, exit code 3 plies 1" 0.0%
# Renju's judge calls a game drawn with 25 squares empty: on 5x5 before the first move.
check left right "--rule 4 --size 5" "draw: 21 empty squares left plies 0" \
  "draw: 21 empty squares left plies 0" 50.0%
exit $status
