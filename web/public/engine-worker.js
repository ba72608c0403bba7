// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's Worker: loads the wasm build the page names ({start: 'quill' or 'quill_st',
// book}), then each message is one input line and each line the engine prints is posted back.
importScripts('engine-glue.js');

var engine = null;
var early = [];
var partial = '';

function out(text) {
  var parts = (partial + text).split('\n');
  partial = parts.pop();
  for (var i = 0; i < parts.length; i++) postMessage({ line: parts[i] });
}

onmessage = function (event) {
  var data = event.data;
  if (data && data.start) {
    var script = new URL(data.start + '.js', self.location.href).href;
    importScripts(script);
    attachEngine(self.Quill, {
      out: out,
      book: data.book,
      mainScriptUrlOrBlob: script,
      locateFile: function (file) { return new URL(file, self.location.href).href; },
      onExit: function (code) { postMessage({ exit: code }); },
    }).then(function (e) {
      engine = e;
      postMessage({ ready: true, threads: typeof SharedArrayBuffer !== 'undefined' && self.crossOriginIsolated });
      for (var i = 0; i < early.length; i++) engine.post(early[i]);
      early = [];
    }, function (error) {
      postMessage({ error: String(error) });
    });
    return;
  }
  if (engine) engine.post(data);
  else early.push(data);
};
