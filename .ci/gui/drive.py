#!/usr/bin/env python3
"""Plays a Kelo engine (pbrain-kelo or pbrain-kelo-plus) in the real Yixin-Board under a virtual
display, as a player would, and checks the logged exchange: a short game, a renju position with
its forbidden marks and a best-moves request, a stop on the unlimited level, best moves there,
stopped after a while and answered from every one of them, a game on the GUI's largest board
size, an analysis typed in and an undo while the engine thinks, and balance two with the
computer playing the second stone's side.

usage: drive.py GUI_FOLDER ENGINE WORK_FOLDER   (DISPLAY must name a running X server)

GUI_FOLDER holds the built GUI (./Yixin, piece.bmp, language files) and the logging wrapper
engine_wrap.py; each scenario runs in a copy of it with its own settings and exchange log.
"""
import os
import re
import shutil
import subprocess
import sys
import time

GUI, ENGINE, WORK = sys.argv[1:4]
BOARD_COLOUR = "rgb(222,184,107)"
MOVE = re.compile(r"^-?\d+,-?\d+$")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


# The settings file the GUI reads at start, in its own order: one value and ';' a line; the board
# size is rows, then columns.
def settings(rule, computer_white, level, turn_seconds, rows, columns):
    values = ["%d %d" % (rows, columns), 0, rule, 0, 1 if computer_white else 0, level,
              turn_seconds, 100000, 225, 1000000000, 1, 1, 1, 1, 1, 0, 0, 1, 0, 8, 0, 0, 0, 0, 1,
              6, 6, 1, 0, 1, 0, 1, 0, 100, 0]
    return "".join("%s\t;\n" % v for v in values)


class Session:
    def __init__(self, name, rule, computer_white=True, level=1, turn_seconds=1, rows=15,
                 columns=15):
        self.rows, self.columns = rows, columns
        self.dir = os.path.join(WORK, name)
        shutil.copytree(GUI, self.dir)
        shutil.copy(os.path.join(GUI, "engine_wrap.py"), os.path.join(self.dir, "engine"))
        shutil.copy(ENGINE, os.path.join(self.dir, "engine.real"))
        with open(os.path.join(self.dir, "settings.txt"), "w") as out:
            out.write(settings(rule, computer_white, level, turn_seconds, rows, columns))
        self.log = os.path.join(self.dir, "engine_io.log")
        env = dict(os.environ, ENGINE_REAL="./engine.real", ENGINE_LOG=self.log)
        self.gui = subprocess.Popen(["./Yixin"], cwd=self.dir, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: any(l[1] == "<<" and l[2] == "FORBID ." for l in self.lines()),
                      10, "the engine answers the GUI's start")
        self.find_board()

    def close(self):
        shot = os.path.join(WORK, os.path.basename(self.dir) + ".png")
        subprocess.run(["import", "-window", "root", shot])
        self.gui.kill()
        self.gui.wait()
        time.sleep(0.5)
        print("     screenshot %s, exchange %s" % (shot, self.log))

    # (seconds, '>>' to the engine or '<<' from it, line)
    def lines(self):
        if not os.path.exists(self.log):
            return []
        out = []
        for raw in open(self.log, encoding="utf-8", errors="replace"):
            parts = raw.rstrip("\n").lstrip().split(" ", 2)
            if len(parts) == 3 and parts[1] in (">>", "<<"):
                out.append((float(parts[0]), parts[1], parts[2]))
        return out

    def wait_for(self, condition, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.1)
        return check(False, what + " (within %d s)" % seconds)

    def find_board(self):
        shot = os.path.join(self.dir, "start.png")
        subprocess.run(["import", "-window", "root", shot], check=True)
        box = subprocess.run(["convert", shot, "-fill", "black", "+opaque", BOARD_COLOUR,
                              "-format", "%@", "info:"], capture_output=True, text=True,
                             check=True).stdout
        w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box).groups())
        self.cell = w // self.columns
        self.origin = (x, y)
        self.bottom_right = (x + w, y + h)

    # Squares as the engine names them: x the GUI's row from the top, y its column.
    def click(self, square):
        x, y = square
        px = self.origin[0] + y * self.cell + self.cell // 2
        py = self.origin[1] + x * self.cell + self.cell // 2
        subprocess.run(["xdotool", "mousemove", str(px), str(py), "click", "1"], check=True)

    # The command box under the log panel, right of the board.
    def command(self, text, newline=False):
        bx, by = self.bottom_right
        subprocess.run(["xdotool", "mousemove", str(bx + 190), str(by - 12), "click", "1"],
                       check=True)
        time.sleep(0.2)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        if newline:
            subprocess.run(["xdotool", "key", "KP_Enter"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        time.sleep(0.2)

    def moves(self):
        return [l for l in self.lines() if l[1] == "<<" and MOVE.match(l[2])]

    # Does what the player does, then waits for the engine's next move.
    def next_move(self, action, seconds, what):
        count = len(self.moves())
        action()
        if self.wait_for(lambda: len(self.moves()) > count, seconds, what):
            return tuple(map(int, self.moves()[count][2].split(",")))
        return None


# The stones the GUI holds as the exchange tells them: every listing, turn and engine move.
def replay(lines):
    stones, taken_twice, listing = [], [], None
    for _, way, text in lines:
        if way == ">>" and text.startswith("start "):
            stones = []
        elif way == ">>" and text in ("board", "yxboard"):
            listing = []
        elif way == ">>" and listing is not None:
            if text == "done":
                stones, listing = listing, None
            else:
                listing.append(tuple(map(int, text.split(",")[:2])))
        elif way == ">>" and text.startswith("turn "):
            stones.append(tuple(map(int, text[5:].split(","))))
        elif way == "<<" and MOVE.match(text):
            square = tuple(map(int, text.split(",")))
            if square in stones:
                taken_twice.append(square)
            stones.append(square)
    return stones, taken_twice


def common_checks(session, what):
    lines = session.lines()
    # The raw mode of in_step sends an empty line after SHOWBOARD, rightly called unknown.
    empty = sum(1 for l in lines if l[1] == ">>" and l[2] == "")
    complaints = [l[2] for l in lines if l[1] == "<<" and
                  (l[2].startswith("UNKNOWN") or l[2].startswith("ERROR"))]
    complaints = complaints[empty:] if complaints[:empty] == ["UNKNOWN command"] * empty \
        else complaints
    check(not complaints, what + ": no UNKNOWN or ERROR line %s" % complaints[:3])
    stones, twice = replay(lines)
    check(not twice, what + ": no engine move on a taken square %s" % twice)
    return stones


# The GUI's board as its last database query lists it: every change of its board is followed by
# one, in the order played.
def gui_board(session):
    last, listing = [], None
    for _, way, text in session.lines():
        if way != ">>":
            continue
        if text == "yxquerydatabaseall":
            listing = []
        elif listing is not None:
            if text == "done":
                last, listing = listing, None
            else:
                listing.append(tuple(map(int, text.split(","))))
    return last


# The engine's board, asked by SHOWBOARD through the command box's raw mode (KP_Enter puts the
# line's end into the box, so that the GUI sends a whole line), against the GUI's: its stones
# those of one colour.
def in_step(session, what):
    def boards():
        return [l[2] for l in session.lines() if l[1] == "<<" and l[2].startswith("DEBUG board ")]
    count = len(boards())
    session.command("command on")
    session.command("showboard", newline=True)
    session.command("command off")
    if not session.wait_for(lambda: len(boards()) > count, 5, what + ": SHOWBOARD answered"):
        return
    columns = boards()[-1].split()[-1].split("/")
    cells = {(x, y): c for x, column in enumerate(columns) for y, c in enumerate(column)}
    stones = gui_board(session)
    shown = {sq: c for sq, c in cells.items() if c != "."}
    same = len(shown) == len(stones)
    for colour in ("o", "x"):
        other = "x" if colour == "o" else "o"
        if same and all(shown.get(sq) == (colour if i % 2 == 0 else other)
                        for i, sq in enumerate(stones)):
            break
    else:
        same = False
    check(same, what + ": the engine's board is the GUI's (%d stones)" % len(stones))


def game():
    s = Session("game", rule=0)
    for square in [(7, 7), (8, 6), (6, 9), (9, 4), (5, 5)]:
        stones, _ = replay(s.lines())
        while square in stones:
            square = (square[0], square[1] + 1)
        move = s.next_move(lambda: s.click(square), 10,
                           "the engine answers the player's move %s" % (square,))
        if move is None:
            break
        time.sleep(0.3)
    stones = common_checks(s, "game")
    check(len(stones) == 10, "game: five moves each, %d stones" % len(stones))
    check(any(l[2].startswith("turn ") for l in s.lines()), "game: later moves come by turn")
    check(any(l[2] == "yxquerydatabaseall" for l in s.lines()), "game: database queries taken")
    s.close()


def renju():
    s = Session("renju", rule=2)
    # Black's double four at h8 (7,7), black to move: the GUI asks for the marks.
    s.command("putpos e8d8h11h12f8o1h10o15g8a1h9m3")
    forbid = lambda: [l for l in s.lines() if l[1] == "<<" and l[2].startswith("FORBID ")]
    s.wait_for(lambda: len(forbid()) >= 2, 5, "renju: the marks of the position")
    line = forbid()[-1][2]
    marked = [line[i:i + 4] for i in range(7, len(line) - 1, 4)]
    check(re.match(r"^FORBID (\d{4})*\.$", line) is not None and "0707" in marked,
          "renju: the double four is marked: %s" % line)
    s.next_move(lambda: s.click((1, 1)), 10, "renju: the engine answers as white")
    s.wait_for(lambda: len(forbid()) >= 3, 5, "renju: the marks after the engine's move")
    move = s.next_move(lambda: s.command("nbest 3"), 20, "renju: best moves answered with a move")
    nbest = [l[2] for l in s.lines() if l[1] == "<<" and l[2].startswith("MESSAGE nbest ")]
    check(len(nbest) == 3, "renju: three best moves listed %s" % nbest)
    check(move is not None and nbest and nbest[0].split()[3] == "%d,%d" % move,
          "renju: the first of them is the move")
    common_checks(s, "renju")
    s.close()


def stop():
    s = Session("stop", rule=0, level=0)
    # Past the opening replies: the engine searches the player's third stone.
    s.command("putpos h8i9")
    time.sleep(1)
    s.click((6, 9))
    s.wait_for(lambda: any(l[2] == "board" for l in s.lines()), 5, "stop: the engine is asked")
    time.sleep(3)
    check(not s.moves(), "stop: the unlimited level thinks on")
    move = s.next_move(lambda: s.command("thinking stop"), 5, "stop: a move after yxstop")
    if move is not None:
        sent = [l[0] for l in s.lines() if l[2] == "yxstop"][0]
        answered = s.moves()[0][0]
        check(answered - sent < 1.0, "stop: answered %.3f s after the stop" % (answered - sent))
    common_checks(s, "stop")
    s.close()


def analyses():
    s = Session("analyses", rule=0, level=0)
    # The player to move: the request comes from the command box alone.
    s.command("putpos h8i9h9i8")
    time.sleep(1)
    s.command("nbest 3")
    s.wait_for(lambda: any(l[2] == "yxnbest 3" for l in s.lines()), 5,
               "analyses: the request is sent")
    time.sleep(3)
    check(not s.moves(), "analyses: the unlimited level weighs on")
    move = s.next_move(lambda: s.command("thinking stop"), 5, "analyses: a move after yxstop")
    nbest = [l[2] for l in s.lines() if l[1] == "<<" and l[2].startswith("MESSAGE nbest ")]
    check(len(nbest) == 3, "analyses: all three best moves listed at the stop %s" % nbest)
    check(move is not None and nbest and nbest[0].split()[3] == "%d,%d" % move,
          "analyses: the first of them is the move")
    shown = [l[2] for l in s.lines() if l[1] == "<<" and l[2].startswith("MESSAGE REALTIME DONE")]
    check(all("MESSAGE REALTIME DONE " + n.split()[3] in shown for n in nbest),
          "analyses: the realtime lines showed each of them")
    common_checks(s, "analyses")
    s.close()


# The GUI's largest boards, 22 rows of 21 columns: the player's stones run along the last row
# into the far corner, and the engine must answer each on the board, the four they end in
# included.
def large():
    s = Session("large", rule=0, rows=22, columns=21)
    last_x, last_y = s.rows - 1, s.columns - 1
    check(any(l[1] == ">>" and l[2] == "START 21 22" for l in s.lines()),
          "large: the GUI starts the engine on 21 columns and 22 rows")
    for k in range(4):
        stones, _ = replay(s.lines())
        square = (last_x, last_y - k)
        if square in stones:
            break
        move = s.next_move(lambda: s.click(square), 10,
                           "large: the engine answers the player's move %s" % (square,))
        if move is None:
            break
        check(0 <= move[0] <= last_x and 0 <= move[1] <= last_y,
              "large: the engine's move %s is on the board" % (move,))
        time.sleep(0.3)
    stones = common_checks(s, "large")
    if all((last_x, last_y - k) in stones[0::2] for k in range(4)):
        check((last_x, last_y - 4) in stones[1::2],
              "large: the engine blocks the four that ends in the corner")
    s.close()


# On the unlimited level the computer (white) thinks about its move; the player types nbest 2
# in: the analysis answers for the move, the one engine move line. Then undo while it thinks
# again: the GUI drops one line, which comes at once, and the boards stay equal.
def analyse_while_thinking():
    s = Session("think", rule=0, level=0)
    s.command("putpos h8i9")
    time.sleep(1)
    s.click((6, 9))
    s.wait_for(lambda: any(l[2] == "board" for l in s.lines()), 5, "think: the engine is asked")
    time.sleep(1.5)
    s.command("nbest 2")
    time.sleep(1.5)
    check(not s.moves(), "think: no move while the analysis runs")
    move = s.next_move(lambda: s.command("thinking stop"), 5, "think: a move after the stop")
    nbest = [l[2] for l in s.lines() if l[1] == "<<" and l[2].startswith("MESSAGE nbest ")]
    check(move is not None and nbest and nbest[0].split()[3] == "%d,%d" % move,
          "think: the analysis's best is the move %s" % nbest[:2])
    time.sleep(1)
    check(len(s.moves()) == 1, "think: one engine move line, %d" % len(s.moves()))
    in_step(s, "think: after the analysis")
    stones = gui_board(s)
    square = (5, 5)
    while square in stones:
        square = (square[0], square[1] + 1)
    s.click(square)
    time.sleep(1.5)
    check(len(s.moves()) == 1, "think: the unlimited level thinks on")
    s.command("undo one")
    s.wait_for(lambda: len(s.moves()) == 2, 3, "think: the line the undo drops comes at once")
    time.sleep(0.5)
    in_step(s, "think: after the undo")
    common_checks(s, "think")
    s.close()


# Balance two with the computer white and black to move: the GUI plays the first line, asks for
# the computer's move, and takes the second line for it; Kelo writes nothing more, and the game
# goes on with the player's next stone.
def balance_two():
    s = Session("balance2", rule=0)
    s.command("putpos h8i9")
    time.sleep(1)
    s.command("balance2 0")
    s.wait_for(lambda: len(s.moves()) >= 2, 20, "balance2: the two lines")
    time.sleep(3)
    check(len(s.moves()) == 2, "balance2: no move for the request the second line answered (%s)"
          % [m[2] for m in s.moves()])
    check(any(l[2] == "board" for l in s.lines()), "balance2: the GUI asked for white's move")
    in_step(s, "balance2: after the answer")
    stones = gui_board(s)
    square = (5, 5)
    while square in stones:
        square = (square[0], square[1] + 1)
    move = s.next_move(lambda: s.click(square), 10, "balance2: the game goes on")
    check(move is not None and move not in stones and move != square,
          "balance2: the answer %s is a free square" % (move,))
    time.sleep(0.5)
    in_step(s, "balance2: after the next move")
    common_checks(s, "balance2")
    s.close()


for scenario in (game, renju, stop, analyses, large, analyse_while_thinking, balance_two):
    try:
        scenario()
    except Exception as e:  # a broken scenario fails the stage, the others still run
        check(False, "%s: %r" % (scenario.__name__, e))
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
