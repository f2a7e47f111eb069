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
# opening's stones; "silent" answers nothing, "crash" ends with exit code 3, "x,y@S" answers x,y
# after S seconds. A brain handed a
# listing whose counts give it the wrong colour (black moves when the count is even: its own stones
# as many as the other's; white one fewer) ends with exit code 4.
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
    [ \$((other - own)) -eq \$(((own + other) % 2)) ] || exit 4
    move=\${moves[turn]}
    turn=\$((turn + 1))
    case \$move in
    crash) exit 3 ;;
    silent) ;;
    *@*)
      sleep "\${move#*@}"
      echo "\${move%@*}"
      ;;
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
brain slow 0,0@0.5 0,1@0.5
brain dawdle 0,0@0.3 0,1@0.3 0,2@0.3 0,3@0.3 0,4@0.3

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
# Two at once: each game keeps its own deadline.
check silent right "--deadline-ms 1500 -j 2" "B wins: A gave no move in 1500 ms plies 0" \
  "B wins: A gave no move in 1500 ms plies 1" 0.0%
check crash right "" "B wins: A ended, exit code 3 plies 0" "B wins: A ended, exit code 3 plies 1" 0.0%
# Under a match clock a move past the turn limit loses, and so does one past the time left: 0.3 s
# a move leaves 0.2 s of 0.5 after the first.
check slow right "--turn-ms 200 --match-ms 100000" "B wins: A took" "B wins: A took" 0.0%
check dawdle right "--turn-ms 1000 --match-ms 500" "B wins: A ran out of match time plies 2" \
  "B wins: A ran out of match time plies 3" 0.0%
# The increment keeps it in time: 0.3 s more after every move.
check dawdle right "--turn-ms 1000 --match-ms 500 --increment-ms 300" "A wins: five plies 9" \
  "B wins: five plies 9" 50.0%
# Renju's judge calls a game drawn with 25 squares empty: on 5x5 before the first move.
check left right "--rule 4 --size 5" "draw: 21 empty squares left plies 0" \
  "draw: 21 empty squares left plies 0" 50.0%

# shy NAME X GIVE_UP...: a brain playing down column X (X,0 to X,4). A GIVE_UP x,y:COLOUR (black,
# white or any) makes it lose on its first turn, by playing the taken square x,y, when its listing
# holds a stone there and it plays COLOUR, which it tells from the listing's counts.
shy() {
  local name=$1 column=$2
  shift 2
  cat >"$dir/$name" <<EOF
#!/usr/bin/env bash
giveUps=($*)
turn=0
own=0
other=0
listed=" "
while read -r line; do
  case \$line in
  START*) echo OK ;;
  END) exit 0 ;;
  *,*,[12])
    [ \${line##*,} = 1 ] && own=\$((own + 1)) || other=\$((other + 1))
    listed+="\${line%,*} "
    ;;
  DONE | TURN*)
    [ \$((other - own)) -eq \$(((own + other) % 2)) ] || exit 4
    [ \$own -eq \$other ] && colour=black || colour=white
    move=$column,\$turn
    if [ \$turn = 0 ]; then
      for giveUp in "\${giveUps[@]}"; do
        square=\${giveUp%:*} when=\${giveUp#*:}
        if [[ \$listed == *" \$square "* && (\$when = any || \$when = \$colour) ]]; then
          move=\$square
        fi
      done
    fi
    turn=\$((turn + 1))
    echo "\$move"
    ;;
  esac
done
EOF
  chmod +x "$dir/$name"
}

# A book of three-stone openings on 6x6 renju (centre 3,3): white moves first after them, and the
# renju judge calls a game drawn at 25 empty squares, after 8 plies, before either column is five.
# A gives up on 2,2 in either colour and on 2,3 as white; B on 4,4 in either colour and on 4,3 as
# white. So A scores, over each opening's two games (A black, A white): 0 + 0, 0.5 + 0, 0.5 + 0.5,
# 1 + 0.5 and 1 + 1.
shy shyA 0 2,2:any 2,3:white
shy shyB 5 4,4:any 4,3:white
cat >"$dir/book" <<EOF
-1,-1, 0,0, 1,-1
-1,0, 0,0, 1,-1
0,0, 0,1, 0,-1
1,0, 0,0, -1,1
1,1, 0,0, -1,1
EOF
# The pair fractions 0, 0.25, 0.5, 0.75, 1: mean 0.5, sample sd sqrt(0.625 / 4) = 0.3953, so
# 1.96 * 0.3953 / sqrt(5) = 0.3465 either side; the Elo of 0.1535 is -400 log10(1 / 0.1535 - 1).
book_summary=(
  "A black 2 1 2" "A white 1 2 2" "A total 3 3 4 A scores 50.0%"
  "pairs (A's points of 2): 1 at 2, 1 at 1.5, 1 at 1, 1 at 0.5, 1 at 0"
  "score 50.0% +/- 34.6% (15.4% to 84.6%) over 5 pairs, Elo +0 (-297 to +297)"
  "ends: five 0, foul 0, illegal 6, no move 0, crash 0, time 0, draw 4"
  "game 1 opening 1 black A B wins: A played 2,2, taken plies 1 2,2 3,3 4,2 | 5,0 2,2"
  "game 4 opening 2 black B B wins: A played 2,3, taken plies 0 2,3 3,3 4,2 | 2,3"
  "game 7 opening 4 black A A wins: B played 4,3, taken plies 0 4,3 3,3 2,4 | 4,3"
  "game 8 opening 4 black B draw: 25 empty squares left plies 8"
)
# The third and fifth openings alone, through --openings FILE, after a comment and a blank line:
# pairs at 1 and 2, fractions 0.5 and 1, mean 0.75, sd 0.3536, 1.96 * 0.3536 / sqrt(2) = 0.49
# either side; the top end, 100 %, counts as half a game short of it for its Elo: 3.5 of 4, +338.
{
  echo "# two openings"
  echo
  sed -n '3p;5p' "$dir/book"
} >"$dir/book2"
book2_summary=(
  "A black 1 0 1" "A white 1 0 1" "A total 2 0 2 A scores 75.0%"
  "pairs (A's points of 2): 1 at 2, 0 at 1.5, 1 at 1, 0 at 0.5, 0 at 0"
  "score 75.0% +/- 49.0% (26.0% to 100.0%) over 2 pairs, Elo +191 (-182 to +338)"
)
# match_has NAME OPTIONS LINE...: the output of shyA against shyB, spaces squeezed, holds every
# LINE; kept in NAME.out.
match_has() {
  local name=$1 options=$2 out
  shift 2
  if ! out=$("$match" "$dir/shyA" "$dir/shyB" $options 2>&1 | tr -s ' '); then
    echo "$name: exit code not 0"
    status=1
  fi
  for want in "$@"; do
    if ! grep -qF -- "$want" <<<"$out"; then
      printf '%s: no line with "%s" in\n%s\n\n' "$name" "$want" "$out"
      status=1
    fi
  done
  printf '%s\n' "$out" >"$dir/$name.out"
}
match_has book "--rule 4 --size 6 --book $dir/book" "${book_summary[@]}"
match_has book2 "--rule 4 --size 6 --openings $dir/book2" "${book2_summary[@]}"

# Three games at once: the same games under the same numbers, and the same summary but for the
# answer times and the count at once.
match_has book-j3 "--rule 4 --size 6 --book $dir/book -j 3" "${book_summary[@]}" \
  "6x6, book $dir/book, timeout_turn 1000 ms: 5 openings, 10 games, 3 at once"
same() { grep -v '^slowest' "$dir/$1.out" | sed 's/, [0-9]* at once$//' | sort; }
if ! diff <(same book) <(same book-j3) >/dev/null; then
  printf 'three at once played otherwise than one at a time:\n%s\n\n' \
    "$(diff <(same book) <(same book-j3))"
  status=1
fi
if [ "$(nproc)" -lt 1000 ] && ! "$match" "$dir/left" "$dir/right" --openings 1 -j 1000 2>&1 |
  grep -qF "games at once, not 1000: the machine has"; then
  echo "-j 1000: not clamped to the machine's cores"
  status=1
fi

# bad_book LINE...: a book of these lines is a usage error, and the message holds $want.
bad_book() {
  local out code=0
  printf '%s\n' "$@" >"$dir/bad"
  out=$("$match" "$dir/left" "$dir/right" --book "$dir/bad" 2>&1) || code=$?
  if [ $code != 2 ] || ! grep -qF -- "$want" <<<"$out"; then
    printf 'book %s: exit code %s, not 2 with "%s":\n%s\n\n' "$*" "$code" "$want" "$out"
    status=1
  fi
}
want="bad:2: not an opening (dx,dy, dx,dy, ... in whole numbers): 1,2, 3"
bad_book "0,0, 1,1, 2,2" "1,2, 3"
want="bad:3: not an opening (dx,dy, dx,dy, ... in whole numbers): 1,x"
bad_book "0,0" "" "1,x"
want="bad:1: stone 2, 8,0 from the centre (square 15,7 of 15x15, rule 0), is off the board"
bad_book "0,0, 8,0, 1,1"
want="bad:1: stone 3, 0,0 from the centre (square 7,7 of 15x15, rule 0), is on a square already taken"
bad_book "0,0, 1,1, 0,0"
want="bad: no opening in it"
bad_book "# nothing"
exit $status
