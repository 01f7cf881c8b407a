// The page around the reader: it hands the program its options from the query string, loads the
// program and its data pack (the first screen's files first, the rest after the first frame or when
// the program opens them), draws the frame rows the host sends onto the canvas, queues the keys
// the reader's screens act on until the program takes them, plays the card's clips through
// WebAudio, and says when the program has ended or a file could not be loaded. The program reaches
// it only through Module.page (src/host/browser/browser_page.cpp).
//
// Other features of the page are scripts of their own, loaded after this one; they reach the page
// through window.reader: on(name, listener) for 'start', 'frame', 'firstframe', 'datapack' (every
// file of the data pack is in the program's files) and 'ended';
// leaveKey(test) to keep a key from the program; press(name) to type a key; pageCalls, the object
// the program's own calls reach; stage, the element around the canvas; tools, the row of controls.
'use strict';

(function () {
  const site = window.vxlSite || null;  // site.js: the build's name and the data pack's files
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const stage = document.getElementById('stage');
  const tools = document.getElementById('tools');
  const touchKeys = document.getElementById('touch-keys');
  const keysToggle = document.getElementById('show-keys');
  const statusLine = document.getElementById('status');

  // --- what other scripts and the tests see ---------------------------------------------------
  const listeners = new Map();
  const keyTests = [];
  const reader = {
    firstFrameMs: null, soundsStarted: 0, lastSound: null, ended: null, running: false, loadFailure: null,
    dataPackHere: false,
    build: site ? site.build : null, canvas, stage, tools,
    on(name, listener) {
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(listener);
    },
    leaveKey(test) { keyTests.push(test); },
    press(name) {
      const code = keyCodes.get(name);
      if (code !== undefined && reader.running) press(code);
    },
    pageCalls: null,  // set below
  };
  window.reader = reader;
  function emit(name, detail) {
    for (const listener of listeners.get(name) || []) {
      try {
        listener(detail);
      } catch (error) {
        console.error(error);
      }
    }
  }

  // --- the query string ---------------------------------------------------------------------
  // The page takes the program's own options (?P=3&nosound is the command line "/P 3 /NOSOUND"),
  // the host's --heap, and words of its own; anything else is refused with this list.
  const queryWords = [
    { name: 'P', value: 'N', kind: 'program', what: 'title picture N, 1 to 10 (any other value, or none: one at random)' },
    { name: 'nosound', kind: 'program', what: 'the sound effects off' },
    { name: '--heap', value: 'BYTES', kind: 'host', what: 'the size of the modelled PC\'s heap' },
    { name: 'keys', kind: 'page', what: 'the on-screen keys also beside a keyboard' },
    { name: '--help', kind: 'page', what: 'this list' },
  ];
  function queryUsage() {
    const lines = queryWords.map((word) => {
      const form = '?' + word.name + (word.value ? '=' + word.value : '');
      return form.padEnd(14) + word.what;
    });
    return 'The page takes these words after "?", joined by "&" (?P=3&nosound):\n\n' + lines.join('\n');
  }
  function readQuery() {
    const query = { args: [], keys: false, help: false, refused: [] };
    for (const [name, value] of new URLSearchParams(location.search)) {
      const word = queryWords.find((w) => (w.kind === 'program' ? w.name.toLowerCase() === name.toLowerCase()
                                                                 : w.name === name));
      if (!word || (!word.value && value !== '') || (word.kind === 'host' && value === '')) {
        query.refused.push(value === '' ? name : name + '=' + value);
      } else if (word.name === 'keys') {
        query.keys = true;
      } else if (word.name === '--help') {
        query.help = true;
      } else if (word.kind === 'host') {
        query.args.push(word.name + '=' + value);
      } else {
        query.args.push('/' + word.name.toUpperCase());
        if (value !== '') query.args.push(value);
      }
    }
    return query;
  }
  const query = readQuery();

  // --- the dialog -----------------------------------------------------------------------------
  // One modal dialog for every message: it takes the focus on its button, so Enter and Space
  // answer it; a long report scrolls inside it and the button stays in view.
  const dialog = document.getElementById('message');
  const dialogButton = document.getElementById('message-button');
  let dialogAction = null;
  function showDialog({ heading, text, report = '', button, action }) {
    document.getElementById('message-heading').textContent = heading;
    document.getElementById('message-text').textContent = text;
    const pre = document.getElementById('message-report');
    pre.textContent = report;
    pre.hidden = report === '';
    dialogButton.textContent = button;
    dialogAction = action;
    document.body.classList.add('with-dialog');
    if (!dialog.open) dialog.showModal();
    pre.scrollTop = 0;
    dialogButton.focus();
  }
  function closeDialog() {
    if (dialog.open) dialog.close();
    document.body.classList.remove('with-dialog');
  }
  dialogButton.addEventListener('click', () => {
    const action = dialogAction;
    dialogAction = null;
    if (action) action();
  });
  // Esc would close the dialog and leave a page with nothing to do.
  dialog.addEventListener('cancel', (event) => event.preventDefault());
  const reload = () => location.reload();

  // --- keys ---------------------------------------------------------------------------------
  const keyCodes = new Map(); // page key name -> character | scan << 8
  const CTRL_BREAK = 0x10000;
  // The keys one of the reader's screens acts on; every other key keeps its meaning in the browser.
  const readerKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End',
                              'Enter', 'Escape']);
  const queue = [];
  let wakeOnKey = null;

  // A key aimed at a control of the page is that control's: every key of a field, Enter (and
  // Space) of a button or a link. The arrows and Esc still reach the reader from a button.
  const fields = 'input, textarea, select, [contenteditable], [data-own-keys]';
  const pressables = 'button, a[href], summary';
  function aimedAtAControl(event) {
    if (!(event.target instanceof Element) || event.target === canvas) return false;
    if (event.target.closest(fields)) return true;
    return (event.key === 'Enter' || event.key === ' ') && event.target.closest(pressables) !== null;
  }
  function keyCode(event) {
    if (aimedAtAControl(event)) return null;
    if (keyTests.some((test) => test(event))) return null;
    if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
      if (event.key === 'Pause' || event.key === 'Cancel') return CTRL_BREAK;
      // Ctrl+C copies selected text; without a selection it is the reader's Ctrl-Break.
      if (event.key === 'c' || event.key === 'C') return String(getSelection()) === '' ? CTRL_BREAK : null;
      return null;
    }
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return null;
    return readerKeys.has(event.key) && keyCodes.has(event.key) ? keyCodes.get(event.key) : null;
  }

  function press(code) {
    if (audio && audio.state === 'suspended') audio.resume();
    queue.push(code);
    if (wakeOnKey) {
      const wake = wakeOnKey;
      wakeOnKey = null;
      wake();
    }
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }

  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (!reader.running || dialog.open) return;
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    press(code);
  });

  for (const button of touchKeys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      reader.press(button.dataset.key);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // --- sound --------------------------------------------------------------------------------
  // The audio context is made at the first clip, so a silent reader never has one; a browser lets
  // it sound once a person has pressed something, and a key press wakes it if it waits for that.
  let audio = null;
  let playing = null;
  const FADE_SECONDS = 0.004;

  function play(samples, rate, volume) {
    if (!audio) {
      if (!window.AudioContext) return;
      audio = new AudioContext();
    }
    if (audio.state === 'suspended') audio.resume();
    const frames = samples.length;
    if (frames === 0) return;
    const buffer = audio.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const leftGain = (volume >> 4) / 15;
    const rightGain = (volume & 15) / 15;
    // The last few milliseconds fade out, so that a clip cut short by the 32 KB limit ends at rest.
    const fadeFrames = Math.min(frames, Math.round(rate * FADE_SECONDS));
    for (let i = 0; i < frames; ++i) {
      let v = (samples[i] - 128) / 128;
      if (i >= frames - fadeFrames) v *= (frames - i) / fadeFrames;
      left[i] = v * leftGain;
      right[i] = v * rightGain;
    }
    const now = audio.currentTime;
    if (playing) {
      // The clip still playing is cut off, faded in a few milliseconds rather than with a click.
      playing.gain.gain.setValueAtTime(playing.gain.gain.value, now);
      playing.gain.gain.linearRampToValueAtTime(0, now + FADE_SECONDS);
      playing.source.stop(now + FADE_SECONDS);
    }
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start(now);
    const started = { source, gain };
    source.onended = () => { if (playing === started) playing = null; };
    playing = started;
    reader.soundsStarted += 1;
    reader.lastSound = { rate, frames, volume };
  }

  // --- the screen ---------------------------------------------------------------------------
  // A hidden tab draws nothing: the rows are put on the canvas when it shows again.
  let image = null;
  let missedRows = false;

  function drawRows(heap, pointer, first, count) {
    if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 320 * 200 * 4), 320, 200);
      image.pointer = pointer;
    }
    if (document.hidden) {
      missedRows = true;
      return;
    }
    context.putImageData(image, 0, 0, 0, first, 320, count);
    if (reader.firstFrameMs === null) {
      reader.firstFrameMs = performance.now();  // since the navigation started
      statusLine.textContent = '';
      statusLine.hidden = true;
      emit('firstframe', { ms: reader.firstFrameMs });
      setTimeout(afterFirstFrame, 0);
    }
    emit('frame', { first, count });
  }
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && missedRows && image && image.data.buffer.byteLength > 0) {
      missedRows = false;
      context.putImageData(image, 0, 0);
    }
  });

  // --- the layout ---------------------------------------------------------------------------
  const touchScreen = matchMedia('(pointer: coarse)').matches && !matchMedia('(hover: hover)').matches;
  function showKeys(shown) {
    touchKeys.hidden = !shown;
    keysToggle.setAttribute('aria-pressed', String(shown));
    keysToggle.textContent = shown ? 'Hide keys' : 'Keys';
    keysToggle.title = shown ? 'Hide the on-screen keys' : 'Show the on-screen keys';
    fit();
  }
  keysToggle.addEventListener('click', () => showKeys(touchKeys.hidden));
  // On a phone the words about the page fold away, and the on-screen keys show.
  // Elsewhere they fold when the frame is larger without them, until a person opens or folds them.
  const about = document.getElementById('about');
  let aboutByHand = false;
  let aboutFitted = null;  // what fit() left it at; the toggles it causes come later and are its own
  if (touchScreen && Math.min(screen.width, screen.height) < 600) about.open = false;
  about.addEventListener('toggle', () => {
    if (about.open === aboutFitted) return;
    aboutByHand = true;
    fit();
  });

  // The frame is shown at 4:3 at the largest whole multiple of 320 x 240 device pixels that fits
  // (as large as fits when not even one does), with the words about the page above it or beside
  // it, whichever leaves the larger frame, and the on-screen keys below it, or beside it on a
  // screen on its side.
  const page = document.documentElement;
  const intro = document.getElementById('intro');
  function frameWidthIn(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const multiple = Math.floor(Math.min(width * ratio / 320, height * ratio / 240));
    if (multiple >= 1) return 320 * multiple / ratio;
    return Math.max(64, Math.min(width, height * 4 / 3));
  }
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const keysShown = !touchKeys.hidden;
    const full = document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    page.classList.toggle('sideways', keysShown && width > height);
    const keysBelow = keysShown && width <= height ? touchKeys.offsetHeight : 0;
    const keysBeside = keysShown && width > height ? touchKeys.offsetWidth : 0;
    const wasOpen = about.open;
    const tries = full ? [['full', wasOpen]] : [['above', wasOpen], ['beside', wasOpen]];
    if (!full && wasOpen && !aboutByHand) tries.push(['above', false]);
    let best = null;
    for (const [layout, open] of tries) {
      page.dataset.layout = layout;
      about.open = open;
      const introBelow = layout === 'above' ? intro.offsetHeight : 0;
      const introBeside = layout === 'beside' ? intro.offsetWidth : 0;
      const frame = frameWidthIn(width - keysBeside - introBeside, height - keysBelow - introBelow);
      if (!best || frame > best.frame) best = { layout, open, frame };
    }
    page.dataset.layout = best.layout;
    about.open = best.open;
    aboutFitted = best.open;
    canvas.style.width = best.frame + 'px';
    canvas.style.height = (best.frame * 3 / 4) + 'px';
  }
  // Turning a phone does not always come as a resize; a change of the page's own size always does.
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new ResizeObserver(fit).observe(document.documentElement);
  showKeys(touchScreen || query.keys);

  // --- loading ------------------------------------------------------------------------------
  // A file of the site that cannot be had says which and why, with a way to try again.
  class LoadFailure extends Error {
    constructor(file, why) {
      super(file + ' could not be loaded: ' + why + '.');
      this.file = file;
    }
  }
  async function fetchOrFail(file, options) {
    let response;
    try {
      response = await fetch(file, options);
    } catch (error) {
      throw new LoadFailure(file, navigator.onLine ? 'the server did not answer (' + error.message + ')'
                                                   : 'the browser is offline');
    }
    if (!response.ok) {
      throw new LoadFailure(file, 'the server answered ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
    }
    return response;
  }
  function loadFailed(failure, retry) {
    if (reader.ended) return;
    reader.loadFailure = failure.message;
    statusLine.hidden = true;
    showDialog({ heading: 'A file of the reader is missing', text: failure.message, button: 'Try again',
                 action: retry || reload });
  }

  // The data pack a file at a time, under data/, by its name in any case.
  const dataFiles = new Map();  // lower-case name -> { path, loading, here }
  for (const path of site ? site.data : []) dataFiles.set(path.toLowerCase(), { path, loading: null, here: false });
  function dataFile(dosName) {
    return dataFiles.get(dosName.replace(/\\/g, '/').replace(/^(\.?\/)+/, '').toLowerCase());
  }
  function loadData(file) {
    if (!file.loading) {
      file.loading = fetchOrFail('data/' + file.path).then(async (response) => new Uint8Array(await response.arrayBuffer()));
      file.loading.catch(() => { file.loading = null; });
    }
    return file.loading;
  }
  function writeData(file, bytes) {
    if (file.here) return;
    const FS = window.Module.FS;
    const parts = file.path.split('/');
    let folder = '';
    for (const part of parts.slice(0, -1)) {
      folder += '/' + part;
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    }
    FS.writeFile('/' + file.path, bytes);
    file.here = true;
  }
  function fetchFile(dosName, wakeUp) {
    const file = dataFile(dosName);
    loadData(file).then((bytes) => {
      writeData(file, bytes);
      closeDialog();
      wakeUp();
    }, (failure) => loadFailed(failure, () => {
      closeDialog();
      fetchFile(dosName, wakeUp);
    }));
  }

  // After the first frame: the rest of the data pack, a few files at a time, and then the service
  // worker that keeps the whole site for a visit without the network.
  function afterFirstFrame() {
    // The favicon too waits for the first frame.
    Object.assign(document.querySelector('link[rel="icon"]'), { type: 'image/png', sizes: '48x48', href: 'icon-48.png' });
    const waiting = [...dataFiles.values()].filter((file) => !file.here);
    let left = waiting.length;
    const next = () => {
      const file = waiting.shift();
      if (!file) return;
      loadData(file).then((bytes) => writeData(file, bytes), () => {}).then(() => {
        left -= 1;
        if (left === 0) {
          reader.dataPackHere = [...dataFiles.values()].every((f) => f.here);
          emit('datapack', { complete: reader.dataPackHere });
          keepSite();
        }
        next();
      });
    };
    for (let i = 0; i < 3; ++i) next();
  }
  // Once the data pack is in (the worker no longer busy with the page's requests), a visit asks
  // for the worker again: a new build's worker then replaces the old one's cache.
  function keepSite() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.getRegistration()
      .then((known) => (known ? known.update() : navigator.serviceWorker.register('service-worker.js')))
      .catch((error) => console.warn('the service worker:', error.message));
  }
  // A new build's service worker takes over: a page that has not started yet starts again with
  // the new build, so that the files of two builds are never mixed.
  if ('serviceWorker' in navigator) {
    const hadController = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadController && !reader.running && !reader.ended) reload();
    });
  }

  // --- the end ------------------------------------------------------------------------------
  let errorText = '';
  function ended(code, message) {
    if (reader.ended) return;
    reader.running = false;
    reader.ended = { code, message };
    statusLine.hidden = true;
    if (playing) playing.source.stop();
    // An option the program refuses comes with a pointer to the command line's usage; the page's
    // own list is the one that means something here.
    let report = message.replace(/\s+$/, '');
    if (code === 2) {
      const said = report.split('\n').filter((line) => line.startsWith('vxlorva: '));
      report = [...said, '', queryUsage()].join('\n');
    }
    showDialog({ heading: 'The reader has ended', text: 'The reader has ended with exit code ' + code + '.',
                 report, button: 'Start again', action: reload });
    emit('ended', reader.ended);
  }

  // --- the program's side -------------------------------------------------------------------
  const pageCalls = {
    setKeys(keyLines) {
      for (const line of keyLines.split('\n')) {
        const [name, character, scan] = line.split(' ');
        if (name) keyCodes.set(name, Number(character) | Number(scan) << 8);
      }
    },
    drawRows,
    sleep(milliseconds, wakeUp) {
      if (milliseconds < 0) {
        if (queue.length > 0) setTimeout(wakeUp, 0);
        else wakeOnKey = wakeUp;
      } else {
        setTimeout(wakeUp, milliseconds);
      }
    },
    takeKey: () => (queue.length > 0 ? queue.shift() : -1),
    play,
    fileHere(dosName) {
      const file = dataFile(dosName);
      return !file || file.here;
    },
    fetchFile,
    ended,
  };
  reader.pageCalls = pageCalls;

  function startProgram() {
    const fontSheet = dataFile('lbm/FONT.LBM');
    const firstData = fontSheet ? loadData(fontSheet) : Promise.resolve(null);
    const program = fetchOrFail('vxlorva.wasm');
    // Their failures are told once the program's loader asks for them.
    firstData.catch(() => {});
    program.catch(() => {});
    const Module = {
      arguments: query.args,
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => { errorText += text + '\n'; console.warn(text); },
      // The program's own end comes through the host with what it wrote; an end before the host
      // is up (an option it does not take, say) comes here with what went to stderr.
      onExit: (code) => ended(code, errorText),
      onAbort: (what) => ended('none', 'The reader stopped: ' + what),
      page: pageCalls,
      // The program starts once the font sheet, which it reads first, is in its files.
      preRun: [() => {
        Module.addRunDependency('font-sheet');
        firstData.then((bytes) => {
          if (fontSheet) writeData(fontSheet, bytes);
          Module.removeRunDependency('font-sheet');
        }, (failure) => loadFailed(failure));
      }],
      onRuntimeInitialized: () => {
        reader.running = true;
        emit('start', {});
      },
      instantiateWasm(given, receive) {
        // The program's first part; program_rest.js brings the rest after the first frame.
        const imports = reader.program ? reader.program.imports(given) : given;
        program.then(async (response) => {
          let made;
          try {
            made = await WebAssembly.instantiateStreaming(response.clone(), imports);
          } catch (error) {
            // A server that sends .wasm with another type: compile it from its bytes.
            made = await WebAssembly.instantiate(await response.arrayBuffer(), imports);
          }
          if (reader.program) reader.program.started(made.instance);
          receive(made.instance, made.module);
        }).catch((failure) => loadFailed(failure instanceof LoadFailure ? failure
                                         : new LoadFailure('vxlorva.wasm', failure.message)));
        return {};
      },
    };
    window.Module = Module;
    const script = document.createElement('script');
    script.src = 'vxlorva.js';
    script.onerror = () => fetchOrFail('vxlorva.js', { cache: 'no-store' }).then(
      () => loadFailed(new LoadFailure('vxlorva.js', 'the browser could not run it')), loadFailed);
    document.body.appendChild(script);
  }

  if (!site) {
    statusLine.hidden = true;
    fetchOrFail('site.js', { cache: 'no-store' }).then(
      () => loadFailed(new LoadFailure('site.js', 'it does not say which files the site has')), loadFailed);
  } else if (query.help) {
    statusLine.hidden = true;
    showDialog({ heading: 'What the page takes', text: 'The address can say how the reader starts.',
                 report: queryUsage(), button: 'Start the reader', action: () => { location.search = ''; } });
  } else if (query.refused.length > 0) {
    statusLine.hidden = true;
    showDialog({ heading: 'The page does not take ' + query.refused.map((word) => '"' + word + '"').join(', '),
                 text: 'Nothing was started.', report: queryUsage(), button: 'Start without them',
                 action: () => { location.search = ''; } });
  } else if (document.readyState === 'loading') {
    // The program loads once every script of the page has run, so that they can hook in first.
    document.addEventListener('DOMContentLoaded', startProgram);
  } else {
    startProgram();
  }
  canvas.focus();
})();
