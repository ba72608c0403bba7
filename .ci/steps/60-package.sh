#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine as a user without GoogleTest builds it, then as Debian installs it: configures
# with GoogleTest hidden (the build must still succeed and the engine answer a front end),
# makes the .deb with CPack, checks its contents and its copyright and changelog files, lints
# it with lintian (no error, no warning), installs and removes it with apt-get, extracts it
# into a scratch folder and plays a short game under xboard with the extracted binary.
set -euo pipefail
cd "$(dirname "$0")/../.."

# dpkg-shlibdeps (dpkg-dev) computes the package's library dependencies
source .ci/lib/common.sh
need_packages dpkg-dev lintian xboard xvfb xauth fairymax

work="$(mktemp -d /tmp/quill-package-XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

build=build-package
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring without GoogleTest failed"; }
grep -q 'GoogleTest not found' "$work/configure.log" || fail "no message about the missing GoogleTest"
cmake --build "$build" -j "$(cpu_count)"
[ ! -e "$build/tests/quill_tests" ] || fail "the tests were built without GoogleTest"

reply="$(printf 'xboard\nprotover 2\nquit\n' | timeout 10 "$build/quill")"
grep -qxE '(> )?feature done=0' <<<"$reply" || fail "no answer to xboard: $reply"
grep -qx 'feature myname="Quill Vesk 0210 WZ"' <<<"$reply" || fail "no name among the features: $reply"
grep -qx 'feature done=1' <<<"$reply" || fail "no end of the features: $reply"

(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$build"/quill_*.deb)"
echo "== $deb"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb" | tee "$work/contents"
for f in ./usr/games/quill ./usr/share/man/man6/quill.6.gz ./usr/share/games/plugins/xboard/quill.eng \
         ./usr/share/doc/quill/copyright ./usr/share/doc/quill/changelog.gz; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/games/quill$' "$work/contents" || fail "the program is not executable by all"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libstdc++6 libgcc-s1; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in section games"

root="$work/root"
dpkg-deb -x "$deb" "$root"
quill="$root/usr/games/quill"
[ "$(sed -n 2p "$root/usr/share/games/plugins/xboard/quill.eng")" = quill ] || fail "the xboard file names another program"
zcat "$root/usr/share/man/man6/quill.6.gz" | grep -q '^\.TH QUILL 6' || fail "the manual page has no title line"

# the copyright file in Debian's machine-readable format, the changelog's last entry the
# package's version (lintian parses both too)
doc="$root/usr/share/doc/quill"
head -n 1 "$doc/copyright" | grep -q '^Format: .*copyright-format/1\.0/$' || fail "the copyright file is not machine-readable"
grep -q '^License: ' "$doc/copyright" || fail "the copyright file names no licence"
version="$(dpkg-deb -f "$deb" Version)"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^quill ($version) " || fail "the changelog does not start at version $version"
echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian found faults in the package"

# installed and removed as a user would (apt-get waits while another installation runs)
if ! dpkg -s quill >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$(realpath "$deb")" </dev/null \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get could not install the package"; }
  installed_reply="$(printf 'xboard\nprotover 2\nquit\n' | timeout 10 /usr/games/quill || true)"
  listed="$(dpkg -L quill)"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 quill </dev/null >>"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get could not remove the package"; }
  grep -qx 'feature done=1' <<<"$installed_reply" || fail "the installed engine did not answer xboard: $installed_reply"
  grep -qx /usr/share/doc/quill/copyright <<<"$listed" || fail "dpkg does not list the installed copyright file"
  [ ! -e /usr/games/quill ] || fail "removing the package left /usr/games/quill behind"
  echo "package: installed, answered xboard and removed"
else
  echo "package: a quill package is installed on this machine already; the install is not tried"
fi

# one fast game against Fairy-Max, draws adjudicated early so the step stays short
mkdir -p "$work/engine" "$work/fairymax" "$work/home"
status=0
HOME="$work/home" timeout -k 10 300 xvfb-run -a /usr/games/xboard \
  -noGUI -xexit -saveSettingsOnExit false -soundProgram true -xponder \
  -fcp "$quill" -fd "$work/engine" -scp "$FAIRYMAX" -sd "$work/fairymax" \
  -matchGames 1 -tc 0:10 -mps 40 -adjudicateDrawMoves 60 \
  -saveGameFile "$work/game.pgn" -debugMode true -nameOfDebugFile "$work/xboard.log" \
  </dev/null >"$work/xboard.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/xboard.out"; fail "xboard ended with status $status"; }
grep -q '^\[White "Quill Vesk 0210 WZ"\]' "$work/game.pgn" || fail "the extracted engine did not play White"
grep -q '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/game.pgn" || fail "the game has no result"
if grep -E '<first : (Illegal move|Error)' "$work/xboard.log"; then fail "the engine refused a command of xboard"; fi
moves="$(grep -c '<first : move ' "$work/xboard.log" || true)"
[ "$moves" -ge 10 ] || fail "the extracted engine made only $moves moves"
ending="$(tr '\n' ' ' <"$work/game.pgn" | grep -oE '\{[^{}]*\} (1-0|0-1|1/2-1/2)' || true)"
if grep -qiE 'time|forfeit|illegal|crash|disconnect' <<<"$ending"; then fail "bad ending: $ending"; fi
echo "package: $deb checked; the extracted engine played $moves moves: $ending"
