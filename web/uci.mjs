// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's engine as a console UCI engine: lines of standard input go to it, its lines
// come out on standard output, as the native program's do. QUILL_WASM=st runs the
// single-threaded build, else the threaded one.
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { startEngine } from './engine/node-engine.mjs';

const dist = fileURLToPath(new URL('./dist/', import.meta.url));
const engine = await startEngine(dist, process.env.QUILL_WASM === 'st' ? 'quill_st' : 'quill', {
  out: (text) => process.stdout.write(text),
});
const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
lines.on('line', (line) => engine.post(line));
lines.on('close', () => engine.end());
