// Starting the program: the words of the query string first (the page's help, or the words it
// refuses, say so and start nothing), then the program and the font sheet it reads first, fetched
// together; the program loads once every script of the page has run, so that they can hook in.
'use strict';

(function () {
  if (window.vxlPageBroken) return;  // index.html has said which module is missing
  const reader = window.reader;
  const { LoadFailure, fetchOrFail, failed, dataFile, loadData, writeData } = reader.files;
  let errorText = '';

  // The program shows title picture N for "/P N" with N from 1 to 10, else one at random.
  function titlePicture(args) {
    const pictures = reader.site.titlePictures || [];
    const at = args.findIndex((word) => word.toUpperCase() === '/P');
    const number = at >= 0 && /^([1-9]|10)$/.test(args[at + 1] || '') ? Number(args[at + 1]) : 0;
    return number >= 1 && number <= pictures.length ? dataFile(pictures[number - 1]) : null;
  }

  function startProgram() {
    const fontSheet = dataFile('lbm/FONT.LBM');
    const firstData = fontSheet ? loadData(fontSheet) : Promise.resolve(null);
    // The title picture the program opens next, when the page names it (?P=N), comes with them.
    const picture = titlePicture(reader.query.args);
    if (picture) loadData(picture).catch(() => {});
    const program = fetchOrFail('vxlorva.wasm');
    // Their failures are told once the program's loader asks for them.
    firstData.catch(() => {});
    program.catch(() => {});
    const Module = {
      arguments: reader.query.args,
      canvas: reader.canvas,
      print: (text) => console.log(text),
      printErr: (text) => { errorText += text + '\n'; console.warn(text); },
      // The program's own end comes through the host with what it wrote; an end before the host
      // is up (an option it does not take, say) comes here with what went to stderr.
      onExit: (code) => reader.pageCalls.ended(code, errorText),
      onAbort: (what) => reader.pageCalls.ended('none', 'The reader stopped: ' + what),
      page: reader.pageCalls,
      // The program starts once the font sheet, which it reads first, is in its files.
      preRun: [() => {
        Module.addRunDependency('font-sheet');
        firstData.then((bytes) => {
          if (fontSheet) writeData(fontSheet, bytes);
          Module.removeRunDependency('font-sheet');
        }, (failure) => failed(failure));
      }],
      onRuntimeInitialized: () => {
        reader.running = true;
        reader.emit('start', {});
      },
      instantiateWasm(given, receive) {
        // The program's first part; program_rest.js brings the rest after the first frame.
        const imports = reader.program.imports(given);
        program.then(async (response) => {
          let made;
          try {
            made = await WebAssembly.instantiateStreaming(response.clone(), imports);
          } catch (error) {
            // A server that sends .wasm with another type: compile it from its bytes.
            made = await WebAssembly.instantiate(await response.arrayBuffer(), imports);
          }
          await reader.program.started(made.instance);
          receive(made.instance, made.module);
        }).catch((failure) => failed(failure instanceof LoadFailure ? failure
                                     : new LoadFailure('vxlorva.wasm', failure.message)));
        return {};
      },
    };
    window.Module = Module;
    const script = document.createElement('script');
    script.src = 'vxlorva.js';
    script.onerror = () => fetchOrFail('vxlorva.js', { cache: 'no-store' }).then(
      () => failed(new LoadFailure('vxlorva.js', 'the browser could not run it')), failed);
    document.body.appendChild(script);
  }

  const query = reader.query;
  const statusLine = reader.statusLine;
  if (!reader.site) {
    statusLine.hidden = true;
    fetchOrFail('site.js', { cache: 'no-store' }).then(
      () => failed(new LoadFailure('site.js', 'it does not say which files the site has')), failed);
  } else if (query.help) {
    statusLine.hidden = true;
    reader.dialog.show({ heading: 'What the page takes', text: 'The address can say how the reader starts.',
                         report: reader.queryUsage(), button: 'Start the reader', action: () => { location.search = ''; } });
  } else if (query.refused.length > 0) {
    statusLine.hidden = true;
    reader.dialog.show({ heading: 'The page does not take ' + query.refused.map((word) => '"' + word + '"').join(', '),
                         text: 'Nothing was started.', report: reader.queryUsage(), button: 'Start without them',
                         action: () => { location.search = ''; } });
  } else if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', startProgram);
  } else {
    startProgram();
  }
  reader.canvas.focus();
})();
