#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An increment game under xboard: 20 seconds and 1 second a move.
exec bash "$(dirname "$0")/../lib/xboard-game.sh" increment -tc 0:20 -inc 1
