// SPDX-License-Identifier: GPL-3.0-or-later
// The page: index.html and src/ into dist/, beside the engines that scripts/build-engine.mjs
// puts there (emptyOutDir is off so that a page rebuild keeps them).
import { defineConfig } from 'vite';

export default defineConfig({
  base: './',
  build: { outDir: 'dist', emptyOutDir: false, target: 'es2022' },
  server: {
    host: '127.0.0.1',
    headers: { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' },
  },
});
