#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sudden-death game under xboard: 30 seconds for the whole game, no increment.
exec bash "$(dirname "$0")/../lib/xboard-game.sh" sudden-death -tc 0:30 -inc 0
