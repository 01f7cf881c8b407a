// The program comes in two parts (web/tools/web_split.js): vxlorva.wasm, every function the
// program runs from its start to the title screen's first key read, which the first frame waits
// for, and vxlorva-rest.wasm, all the others (the catalogue, search, the command line's commands),
// fetched once the first frame is drawn. The rest imports the first part's memory, table and
// functions and, once made, puts its own functions into the shared table.
//
// Until it is there the program is not woken: a key typed meanwhile waits in the page's queue, and
// the program takes it once the rest is in. A call into the rest before that (a start the split
// did not foresee, an address to open at the start, a search typed at once) reaches a placeholder,
// which fetches the rest there and then, synchronously, and goes on with the call.
//
// Other scripts see reader.program = { ready (a promise, fulfilled once the rest is in),
// whole (true from then on) }; the loader (program_start.js) hands the program's imports to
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
  let whenWhole;
  const program = {
    ready: new Promise((resolve) => { whenWhole = resolve; }),
    whole: false,
    imports,
    started,
  };
  reader.program = program;

  function made(instance) {
    if (program.whole) return;
    program.whole = true;
    whenWhole(instance);
  }

  // After the first frame, or at once when the page opens at an address.
  function loadRest() {
    if (program.whole || loading) return;
    const files = reader.files;
    const fetchRest = files ? files.fetchOrFail(REST, { priority: 'high' }) : fetch(REST);
    loading = fetchRest.then(async (response) => {
      const imports = { primary: first };
      try {
        return (await WebAssembly.instantiateStreaming(response.clone(), imports)).instance;
      } catch {
        // A server that sends .wasm with another type: compile it from its bytes.
        return (await WebAssembly.instantiate(await response.arrayBuffer(), imports)).instance;
      }
    }).then((instance) => {
      if (!program.whole) made(instance);
    }, (failure) => {
      loading = null;
      if (files && failure instanceof files.LoadFailure) {
        files.failed(failure, () => {
          reader.dialog.close();
          loadRest();
        });
      }
      else console.error(REST + ':', failure);  // a module that does not fit: the placeholders fetch it again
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
    made(new WebAssembly.Instance(new WebAssembly.Module(bytes), { primary: first }));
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

  function imports(given) {
    given.placeholder = placeholders;
    wakeOnlyWhole();
    return given;
  }

  function started(instance) {
    first = instance.exports;
    table = Object.values(first).find((value) => value instanceof WebAssembly.Table);
    const links = reader.pageCalls.links;
    if (links && links.wantedAddress && links.wantedAddress() !== '') loadRest();
  }

  // Every way the page wakes the program goes through pageCalls.sleep and pageCalls.fetchFile; once
  // the first frame is drawn, a wake waits for the rest. Wrapped when the program is made, after
  // every script of the page has wrapped them, so that no wake goes round this.
  function wakeOnlyWhole() {
    const calls = reader.pageCalls;
    const waitForRest = (wakeUp) => () => {
      if (program.whole || reader.firstFrameMs === null) wakeUp();
      else program.ready.then(() => wakeUp());
    };
    const { sleep, fetchFile } = calls;
    calls.sleep = (milliseconds, wakeUp) => sleep(milliseconds, waitForRest(wakeUp));
    calls.fetchFile = (dosName, wakeUp) => fetchFile(dosName, waitForRest(wakeUp));
  }

  reader.on('firstframe', loadRest);
})();
