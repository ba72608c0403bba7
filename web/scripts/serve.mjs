// SPDX-License-Identifier: GPL-3.0-or-later
// Serves dist/ on 127.0.0.1 (PORT, default 8080) with the two headers that make the page
// cross-origin isolated, so that the threaded engine can run. QUILL_ISOLATE=0 leaves them out
// (the single-threaded engine then runs), for trying that case.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.bin': 'application/octet-stream', '.ico': 'image/x-icon',
};

export function serve({ root, port = 8080, host = '127.0.0.1', isolate = true } = {}) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Content-Length': size,
        'Cache-Control': 'no-cache' };
      if (isolate) {
        headers['Cross-Origin-Opener-Policy'] = 'same-origin';
        headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      }
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = normalize(fileURLToPath(new URL('../dist/', import.meta.url))).replace(/[\\/]$/, '');
  const port = Number(process.env.PORT || 8080);
  const isolate = process.env.QUILL_ISOLATE !== '0';
  await serve({ root, port, isolate });
  console.log(`Quill's page on http://127.0.0.1:${port}/ (${isolate ? 'cross-origin isolated' : 'not isolated'})`);
}
