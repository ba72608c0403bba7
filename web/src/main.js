import { Engine } from './engine.js';

const engine = new Engine();
engine.until(/^uciok$/).then((lines) => {
  const name = lines.find((l) => l.startsWith('id name '));
  document.getElementById('engine-name').textContent = name ? name.slice(8) : 'Quill Vesk';
  document.getElementById('engine-build').textContent = engine.threaded
    ? `threaded build, up to ${engine.maxThreads} threads` : 'single-threaded build (the page is not cross-origin isolated)';
});
engine.send('uci');
