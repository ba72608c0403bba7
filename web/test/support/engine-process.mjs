// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a console engine (node uci.mjs, or the native program) through its standard input and
// output as a front end does: lines in, lines out, waits bounded.
import { spawn } from 'node:child_process';

export class EngineProcess {
  constructor(command, args = [], env = {}) {
    this.child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'inherit'] });
    this.lines = [];
    this.waiters = [];
    let partial = '';
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (text) => {
      const parts = (partial + text).split('\n');
      partial = parts.pop();
      for (const line of parts) this.#take(line.replace(/\r$/, ''));
    });
    this.exited = new Promise((resolve) => this.child.on('exit', (code) => resolve(code)));
  }

  #take(line) {
    this.lines.push({ line, at: performance.now() });
    this.waiters = this.waiters.filter((w) => !w.check());
  }

  send(line) {
    this.child.stdin.write(`${line}\n`);
    return performance.now();
  }

  // The first line from index `from` on that matches; rejects after ms.
  waitFor(pattern, { from = 0, ms = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          const i = this.lines.findIndex((l, k) => k >= from && pattern.test(l.line));
          if (i < 0) return false;
          clearTimeout(timer);
          resolve({ ...this.lines[i], index: i });
          return true;
        },
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no line matching ${pattern} within ${ms} ms; last lines:\n${this.lines.slice(-5).map((l) => l.line).join('\n')}`));
      }, ms);
      if (!waiter.check()) this.waiters.push(waiter);
    });
  }

  // Lines from index from up to and including the first that matches pattern.
  async linesUntil(pattern, options = {}) {
    const from = options.from ?? this.lines.length;
    const end = await this.waitFor(pattern, { ...options, from });
    return this.lines.slice(from, end.index + 1).map((l) => l.line);
  }

  async quit() {
    this.send('quit');
    const timer = setTimeout(() => this.child.kill(), 10000);
    const code = await this.exited;
    clearTimeout(timer);
    return code;
  }
}
