// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a wasm build of the engine under Node: its standard output goes to out as it is
// written (byte for byte, the prompt too), lines go in through post.
import { createRequire } from 'node:module';
import { join } from 'node:path';

const require = createRequire(import.meta.url);
const { attachEngine } = require('../public/engine-glue.js');

export async function startEngine(dir, name, { out, onExit } = {}) {
  // emscripten's glue fetches its .wasm where fetch exists, and Node's reads no local file
  delete globalThis.fetch;
  const factory = require(join(dir, `${name}.js`));
  return attachEngine(factory, {
    out,
    onExit: onExit ?? ((code) => process.exit(code)),
    locateFile: (file) => join(dir, file),
    mainScriptUrlOrBlob: join(dir, `${name}.js`),
  });
}
