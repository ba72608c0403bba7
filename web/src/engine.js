// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the engine: a Worker running the threaded build where the page is
// cross-origin isolated (SharedArrayBuffer is there), else the single-threaded one. Lines go
// in with send; every line the engine prints reaches the listeners.
export class Engine {
  constructor({ book } = {}) {
    this.threaded = globalThis.crossOriginIsolated === true;
    this.build = this.threaded ? 'quill' : 'quill_st';
    this.maxThreads = this.threaded ? Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 16)) : 1;
    this.listeners = new Set();
    this.worker = new Worker(new URL('./engine-worker.js', document.baseURI));
    this.worker.onmessage = (event) => {
      const data = event.data;
      if (data.line !== undefined) for (const listener of [...this.listeners]) listener(data.line);
      else if (data.error) this.onError?.(data.error);
    };
    this.worker.postMessage({ start: this.build, book });
  }

  send(line) {
    this.worker.postMessage(line);
  }

  listen(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // Resolves with the lines up to the first that matches.
  until(pattern, lines = []) {
    return new Promise((resolve) => {
      const stop = this.listen((line) => {
        lines.push(line);
        if (pattern.test(line)) {
          stop();
          resolve(lines);
        }
      });
    });
  }

  terminate() {
    this.worker.terminate();
  }
}
