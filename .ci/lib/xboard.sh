# SPDX-License-Identifier: GPL-3.0-or-later
# What the xboard steps share: quill under Debian's xboard with no display, its games against
# Fairy-Max, and the checks on what xboard saved and logged. Source this from the repository
# root after .ci/lib/common.sh, then call xboard_prepare first.

# Installs what the runs need, builds quill, and makes the run's folder $work
# (/tmp/quill-$2-XXXXXX) with a folder for each engine and a home; $1 starts each failure line.
# Sets quill, work, and xboard: the command line that starts xboard with quill as its first
# engine.
xboard_prepare() {
  xboard_label=$1
  need_packages xboard xvfb xauth fairymax
  ensure_quill
  quill="$PWD/build/quill"
  work="$(mktemp -d "/tmp/quill-$2-XXXXXX")"
  mkdir -p "$work/quill" "$work/fairymax" "$work/home"
  xboard=(xvfb-run -a /usr/games/xboard -noGUI -saveSettingsOnExit false -soundProgram true
          -fcp "$quill" -fd "$work/quill")
}

# Ends the step, saying why.
fail() { echo "$xboard_label: $*" >&2; exit 1; }

# quill plays its opening from book.bin in its folder when Debian's book package is there.
xboard_give_book() {
  local book
  book="$(dpkg -L gnuchess-book 2>/dev/null | grep '\.bin$' | head -n 1 || true)"
  if [ -n "$book" ] && [ -f "$book" ]; then cp "$book" "$work/quill/book.bin"; fi
}

# Plays quill against OPPONENT (else Fairy-Max) for at most $2 seconds, xboard's further
# arguments saying how many games and how; the games go to $work/$1.pgn, xboard's debug log
# to $work/$1.log, its output to $work/$1.out. HOME points into the work folder so no
# settings file of the machine is read or written. Fails the step unless xboard ends well.
xboard_match() {
  local name=$1 seconds=$2 status=0
  shift 2
  HOME="$work/home" timeout -k 10 "$seconds" "${xboard[@]}" -xexit \
    -scp "${OPPONENT:-$FAIRYMAX}" -sd "$work/fairymax" "$@" \
    -saveGameFile "$work/$name.pgn" -debugMode true -nameOfDebugFile "$work/$name.log" \
    </dev/null >"$work/$name.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "xboard ended with status $status (see $work/$name.out)"
}

# Fails the step unless the games file $1 holds $2 games, each ended by a result in a way a
# game of sound engines ends (mate, a draw by the rules, an adjudication); prints the endings.
xboard_check_endings() {
  local pgn=$1 count=$2 games e endings
  games="$(grep -c '^\[Result ' "$pgn" || true)"
  [ "$games" -eq "$count" ] || fail "expected $count saved games, found $games"
  if grep -q '^\[Result "\*"\]' "$pgn"; then fail "a game ended without a result"; fi
  # the closing comment of each game says how it ended
  mapfile -t endings < <(tr '\n' ' ' <"$pgn" | grep -oE '\{[^{}]*\} (1-0|0-1|1/2-1/2)' || true)
  [ "${#endings[@]}" -eq "$count" ] || fail "expected $count game endings, found ${#endings[@]}: ${endings[*]:-}"
  for e in "${endings[@]}"; do
    echo "game ended: $e"
    xboard_check_ending "$e"
  done
}

# Fails the step unless the ending $1 ("{Xboard adjudication: Checkmate} 1-0") is one a game
# of sound engines comes to.
xboard_check_ending() {
  if grep -qiE 'time|forfeit|illegal|exit|crash|disconnect|resign|false' <<<"$1"; then fail "bad ending: $1"; fi
  grep -qiE 'mate|stalemate|repetition|fifty|50|material|adjudication' <<<"$1" || fail "unexpected ending: $1"
}

# Fails the step if xboard's debug log $1 shows quill refusing a command of the front end, or
# the front end rejecting a move of quill's or seeing it die.
xboard_check_log() {
  if grep -E '<first : (Illegal move|Error|tellusererror)' "$1"; then fail "quill refused a command of the front end"; fi
  if grep -iE 'illegal move.*(first|Quill)|exited unexpectedly|first chess program.*(exit|died|crash)' "$1"; then
    fail "the front end reports a fault of quill"
  fi
}

# Sets moves to the number of moves quill sent in the debug log $1; fails the step below $2.
xboard_count_moves() {
  moves="$(grep -c '<first : move ' "$1" || true)"
  [ "$moves" -ge "$2" ] || fail "quill made only $moves moves"
}
