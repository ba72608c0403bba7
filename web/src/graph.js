// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a graph: the engine's score after each move from White's side (pawns, mates
// as ±10), the moves marked as mistakes, the position shown as a line. Click to go there.
import uPlot from 'uplot';
import { scorePawns } from './game.js';

let plot = null;
let shown = null;

export function drawGraph(element, game, view, marks, onPick) {
  const xs = [0, ...game.moves.map((_, i) => i + 1)];
  const ys = [0, ...game.moves.map((m) => scorePawns(m.score))];
  const bad = [null, ...game.moves.map((m, i) => (marks.has(i) ? scorePawns(m.score) : null))];
  const scored = game.moves.some((m) => m.score);
  element.hidden = !scored;
  element.dataset.points = String(game.moves.filter((m) => m.score).length);
  element.dataset.mistakes = String(marks.size);
  if (!scored) return;
  const width = element.clientWidth || 320;
  if (!plot || shown !== element || plot.width !== width) {
    plot?.destroy();
    shown = element;
    plot = new uPlot({
      width, height: 140,
      legend: { show: false },
      cursor: { y: false, points: { show: false } },
      scales: { x: { time: false }, y: { range: [-10, 10] } },
      axes: [{ show: false }, { size: 40, values: (u, v) => v.map((x) => (x > 0 ? `+${x}` : String(x))) }],
      series: [{}, { stroke: '#333', fill: 'rgba(255,255,255,0.6)', width: 1.5, spanGaps: true, points: { show: false } },
        { stroke: 'transparent', points: { show: true, size: 8, fill: '#d33', stroke: '#d33' } }],
      hooks: { draw: [(u) => drawView(u)] },
    }, [xs, ys, bad], element);
    plot.over.addEventListener('click', () => {
      const i = plot.cursor.idx;
      if (i !== null && i !== undefined) onPick(i);
    });
  } else plot.setData([xs, ys, bad]);
  plot.view = view;
  plot.redraw(false, false);
}

function drawView(u) {
  const ctx = u.ctx;
  const x = u.valToPos(u.view ?? 0, 'x', true);
  const zero = u.valToPos(0, 'y', true);
  ctx.save();
  ctx.strokeStyle = '#999';
  ctx.beginPath();
  ctx.moveTo(u.bbox.left, zero);
  ctx.lineTo(u.bbox.left + u.bbox.width, zero);
  ctx.stroke();
  ctx.strokeStyle = '#36c';
  ctx.beginPath();
  ctx.moveTo(x, u.bbox.top);
  ctx.lineTo(x, u.bbox.top + u.bbox.height);
  ctx.stroke();
  ctx.restore();
}
