// SPDX-License-Identifier: GPL-3.0-or-later
// One UCI dialogue with the engine: the handshake, options, and one search at a time. A new
// search first stops the one running and waits for its bestmove, so that lines never mix.
export function parseInfo(line) {
  const words = line.split(' ');
  const info = {};
  for (let i = 1; i < words.length; i++) {
    const w = words[i];
    if (['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'time', 'hashfull'].includes(w)) info[w] = Number(words[++i]);
    else if (w === 'score') {
      const kind = words[++i];
      const value = Number(words[++i]);
      info.score = kind === 'mate' ? { mate: value } : { cp: value };
      if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') info.bound = words[++i];
    } else if (w === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    } else if (w === 'string') break;
  }
  return info;
}

export class UciSession {
  constructor(engine) {
    this.engine = engine;
    this.current = null;  // the running search: {onInfo, resolve}
    this.chain = Promise.resolve();
    this.options = new Map();
    engine.listen((line) => this.#onLine(line));
  }

  async init() {
    const lines = [];
    const done = this.engine.until(/^uciok$/, lines);
    this.engine.send('uci');
    await done;
    this.name = lines.find((l) => l.startsWith('id name '))?.slice(8) ?? 'Quill Vesk';
    for (const l of lines) {
      const m = /^option name (.+?) type (\w+)(?: default (\S*))?(?: min (-?\d+))?(?: max (-?\d+))?/.exec(l);
      if (m) this.options.set(m[1], { type: m[2], default: m[3], min: Number(m[4]), max: Number(m[5]) });
    }
    await this.ready();
  }

  send(line) {
    this.engine.send(line);
  }

  setOption(name, value) {
    this.send(`setoption name ${name} value ${value}`);
  }

  async ready() {
    const done = this.engine.until(/^readyok$/);
    this.send('isready');
    await done;
  }

  #onLine(line) {
    if (!this.current) return;
    if (line.startsWith('info ') && / pv /.test(line)) this.current.onInfo?.(parseInfo(line));
    else if (line.startsWith('bestmove ')) {
      const search = this.current;
      this.current = null;
      search.resolve(line.split(' ')[1]);
    }
  }

  // Starts a search of position (a "position ..." line) with go (the words after "go"); resolves
  // with the search: its bestmove promise. Searches start in the order they were asked for.
  search(position, go, onInfo) {
    const start = this.chain.then(async () => {
      await this.#stopRunning();
      let resolve;
      const bestmove = new Promise((r) => { resolve = r; });
      this.current = { onInfo, resolve, bestmove };
      this.send(position);
      this.send(`go ${go}`);
      return { bestmove };
    });
    this.chain = start.catch(() => {});
    return start;
  }

  async #stopRunning() {
    if (!this.current) return;
    const running = this.current.bestmove;
    this.current.onInfo = null;
    this.send('stop');
    await running;
  }

  // Stops the running search (its bestmove is dropped by the caller); resolves once it ended.
  stop() {
    const done = this.chain.then(() => this.#stopRunning());
    this.chain = done.catch(() => {});
    return done;
  }
}
