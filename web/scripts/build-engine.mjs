// SPDX-License-Identifier: GPL-3.0-or-later
// Builds both wasm engines from ../src with Debian's emscripten (emcmake, CMake) and copies
// them into dist/: quill.* (threads) and quill_st.* (one thread), with their benchmarks.
// QUILL_JOBS sets the compile jobs; QUILL_WASM_BUILDS=mt (or st) builds only that one.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readdirSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const root = join(web, '..');
const dist = join(web, 'dist');
const jobs = process.env.QUILL_JOBS || String(Math.min(availableParallelism(), 8));
// Debian's emscripten runs its optimizer with the system's Node modules
const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };
const wanted = (process.env.QUILL_WASM_BUILDS || 'mt,st').split(',');

const builds = [
  { name: 'mt', threads: 'ON', files: /^quill(_bench)?\.(js|wasm|worker\.js)$/ },
  { name: 'st', threads: 'OFF', files: /^quill(_bench)?_st\.(js|wasm)$/ },
];

const run = (command, args) => execFileSync(command, args, { cwd: root, env, stdio: 'inherit' });

mkdirSync(dist, { recursive: true });
for (const build of builds.filter((b) => wanted.includes(b.name))) {
  const dir = join(web, 'build', build.name);
  if (!existsSync(join(dir, 'CMakeCache.txt'))) {
    run('emcmake', ['cmake', '-S', root, '-B', dir, '-DCMAKE_BUILD_TYPE=Release', '-DBUILD_TESTING=OFF',
      `-DQUILL_WASM_THREADS=${build.threads}`]);
  }
  run('cmake', ['--build', dir, '-j', jobs, '--target', 'quill', 'quill_bench']);
  for (const file of readdirSync(dir).filter((f) => build.files.test(f))) copyFileSync(join(dir, file), join(dist, file));
}
