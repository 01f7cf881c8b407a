// What comes after the first frame: the rest of the program, and the page's scripts marked to come
// then (index.html: type="text/x-after-first-frame", the search, the text layer, the live region,
// the article to copy).
//
// The program comes in two parts (web/tools/web_split.js): vxlorva.wasm, every function the
// program runs from its start to the title screen's first key read, which the first frame waits
// for, and vxlorva-rest.wasm, all the others (the catalogue, search, the command line's commands),
// fetched once the first frame is drawn. The rest imports the first part's memory, table and
// functions and, once made, puts its own functions into the shared table.
//
// Until both are in the program is not woken: a key typed meanwhile waits in the page's queue, and
// the program takes it once they are. A call into the rest before that (a start the split did not
// foresee, an address to open at the start, a search typed at once) reaches a placeholder, which
// fetches the rest there and then, synchronously, and goes on with the call. What the program told
// the later scripts' calls before they were there (the screen's text, its news, the entry shown)
// is kept, and the last of each is told them when they come.
//
// Other scripts see reader.program = { ready (a promise, fulfilled once both are in), whole (true
// once the rest is in) }; the loader (program_start.js) hands the program's imports to
// reader.program.imports(imports) before it makes the first part and the made instance to
// reader.program.started(instance).
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;
  const REST = 'vxlorva-rest.wasm';

  let first = null;  // the first part's own exports, which the rest imports as 'primary'
  let table = null;
  let loading = null;
  let restMade;
  let laterRan;
  const restHere = new Promise((resolve) => { restMade = resolve; });
  const laterHere = new Promise((resolve) => { laterRan = resolve; });
  const program = {
    ready: Promise.all([restHere, laterHere]),
    whole: false,
    imports,
    started,
  };
  reader.program = program;
  let ready = false;
  program.ready.then(() => { ready = true; });

  function made() {
    if (program.whole) return;
    program.whole = true;
    restMade();
  }

  // After the first frame, or at once when the page opens at an address.
  function loadRest() {
    if (program.whole || loading) return;
    const files = reader.files;
    loading = files.fetchOrFail(REST, { priority: 'high' }).then(async (response) => {
      const imports = { primary: first };
      if (program.whole) return;
      try {
        await WebAssembly.instantiateStreaming(response.clone(), imports);
      } catch {
        // A server that sends .wasm with another type: compile it from its bytes.
        if (!program.whole) await WebAssembly.instantiate(await response.arrayBuffer(), imports);
      }
    }).then(made, (failure) => {
      loading = null;
      if (failure instanceof files.LoadFailure) {
        files.failed(failure, () => {
          reader.dialog.close();
          loadRest();
        });
      } else {
        // Not a module that fits the first part: a call into the rest says so.
        console.error(REST + ':', failure);
      }
    });
  }

  // The rest, now: a synchronous request (the program is in the middle of a call and cannot wait),
  // compiled at once (a browser compiles a module of this size on its main thread).
  function loadRestNow() {
    const request = new XMLHttpRequest();
    request.open('GET', REST, false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send();
    if (request.status !== 200) {
      throw new Error(REST + ' could not be loaded: the server answered ' + request.status);
    }
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    new WebAssembly.Instance(new WebAssembly.Module(bytes), { primary: first });
    made();
    program.loadedInACall = (program.loadedInACall || 0) + 1;
  }

  // Each placeholder import of the first part is named by its place in the table, which the rest
  // fills with the real function.
  const placeholders = new Proxy({}, {
    get: (_, index) => (...args) => {
      if (!program.whole) loadRestNow();
      return table.get(Number(index))(...args);
    },
  });

  // The later scripts' calls, kept until they come: name -> the arguments of the last call.
  const told = new Map();
  const keepers = new Map();
  function keepTheirCalls() {
    for (const name of ['showText', 'announce', 'showArticle', 'showList']) {
      if (reader.pageCalls[name]) continue;
      const keep = (...args) => told.set(name, args);
      keepers.set(name, keep);
      reader.pageCalls[name] = keep;
    }
  }
  function tellWhatWasKept() {
    for (const [name, args] of told) {
      const call = reader.pageCalls[name];
      if (call && call !== keepers.get(name)) call(...args);
    }
    told.clear();
  }

  // In their order, each when the one before has run (or could not be had).
  function loadLater() {
    const tags = [...document.querySelectorAll('script[type="text/x-after-first-frame"]')];
    const next = () => {
      const tag = tags.shift();
      if (!tag) {
        tellWhatWasKept();
        laterRan();
        return;
      }
      const script = document.createElement('script');
      script.src = tag.getAttribute('src');
      script.onload = next;
      script.onerror = () => {
        console.warn(script.src + ' could not be loaded');
        next();
      };
      document.body.appendChild(script);
    };
    next();
  }

  function imports(given) {
    given.p = placeholders;
    keepTheirCalls();
    wakeOnlyWhole();
    return given;
  }

  // The program starts once this is fulfilled: at once, or, when the page opens at an address,
  // once the rest is in, since the way there is the rest's and nothing is drawn on it.
  function started(instance) {
    first = instance.exports;
    table = Object.values(first).find((value) => value instanceof WebAssembly.Table);
    const links = reader.pageCalls.links;
    if (!links || !links.wantedAddress || links.wantedAddress() === '') return Promise.resolve();
    loadRest();
    return restHere;
  }

  // Every way the page wakes the program goes through pageCalls.sleep and pageCalls.fetchFile; once
  // the first frame is drawn, a wake waits for the rest and the later scripts. Wrapped when the
  // program is made, after every script of the page has wrapped them, so that no wake goes round
  // this. The program's host asks programWhole() before it runs what is in the rest.
  function wakeOnlyWhole() {
    const calls = reader.pageCalls;
    const waitForRest = (wakeUp) => () => {
      if (ready || reader.firstFrameMs === null) wakeUp();
      else program.ready.then(() => wakeUp());
    };
    const { sleep, fetchFile } = calls;
    // The program asleep until a key comes, woken at most once, by whichever comes first: the key,
    // or the rest coming in (so that the reading aids see the first screen without waiting for it).
    let asleep = null;
    calls.sleep = (milliseconds, wakeUp) => {
      let awake = false;
      const once = () => {
        if (awake) return;
        awake = true;
        if (asleep === once) asleep = null;
        wakeUp();
      };
      asleep = ready || milliseconds >= 0 ? null : once;
      sleep(milliseconds, waitForRest(once));
    };
    calls.fetchFile = (dosName, wakeUp) => fetchFile(dosName, waitForRest(wakeUp));
    calls.programWhole = () => program.whole;
    program.ready.then(() => {
      if (asleep) asleep();
    });
  }

  reader.on('firstframe', () => {
    loadRest();
    loadLater();
  });
})();
