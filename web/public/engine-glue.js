// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's Worker and Node share in running a wasm engine: its standard output taken
// byte by byte (emscripten's own terminal would end a line at each flush, and the console's
// prompt is flushed alone) and given out in order, lines posted into the engine's memory.
// A classic script: the Worker loads it with importScripts, Node with require.
(function (root) {
  function attachEngine(factory, options) {
    var out = options.out;
    var pending = [];
    var queued = false;
    var decoder = new TextDecoder();
    function flush() {
      queued = false;
      if (!pending.length) return;
      var bytes = new Uint8Array(pending);
      pending = [];
      out(decoder.decode(bytes));
    }
    function put(byte) {
      if (byte === null || byte === undefined) return;
      pending.push(byte & 255);
      if (!queued) {
        queued = true;
        queueMicrotask(flush);
      }
    }
    var module;
    var config = {
      locateFile: options.locateFile,
      mainScriptUrlOrBlob: options.mainScriptUrlOrBlob,
      preRun: [function () {
        // a book the person chose is the engine's book.bin
        if (options.book) config.FS.writeFile('/book.bin', new Uint8Array(options.book));
        config.FS.init(function () { return null; }, put, put);
      }],
      onExit: function (code) {
        flush();
        if (options.onExit) options.onExit(code);
      },
      printErr: function (text) { out(text + '\n'); },
    };
    function post(line) {
      var size = module.lengthBytesUTF8(line) + 1;
      var at = module._malloc(size);
      module.stringToUTF8(line, at, size);
      module._quill_post_line(at);
      module._free(at);
    }
    return factory(config).then(function (m) {
      module = m;
      return { post: post, end: function () { module._quill_post_end(); }, module: m };
    });
  }
  if (typeof module === 'object' && module.exports) module.exports = { attachEngine: attachEngine };
  else root.attachEngine = attachEngine;
})(typeof self !== 'undefined' ? self : this);
