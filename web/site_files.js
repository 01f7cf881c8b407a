// The site's files: the program and the data pack, a file at a time under data/ by its name in any
// case (the first screen's first, the rest after the first frame or when the program opens one:
// pageCalls.fileHere and pageCalls.fetchFile), and the service worker that keeps the whole site
// for a visit without the network. A file that cannot be had says which and why, with a way to
// try again (reader.files.failed).
'use strict';

(function () {
  const reader = window.reader;
  const site = reader.site;
  const reload = () => location.reload();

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
  function failed(failure, retry) {
    if (reader.ended) return;
    reader.loadFailure = failure.message;
    reader.statusLine.hidden = true;
    reader.dialog.show({ heading: 'A file of the reader is missing', text: failure.message, button: 'Try again',
                         action: retry || reload });
  }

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
      reader.dialog.close();
      wakeUp();
    }, (failure) => failed(failure, () => {
      reader.dialog.close();
      fetchFile(dosName, wakeUp);
    }));
  }

  // After the first frame: the rest of the data pack, a few files at a time, and then the service
  // worker.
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
          reader.emit('datapack', { complete: reader.dataPackHere });
          keepSite();
        }
        next();
      });
    };
    for (let i = 0; i < 3; ++i) next();
  }
  reader.on('firstframe', () => setTimeout(afterFirstFrame, 0));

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

  Object.assign(reader.pageCalls, {
    fileHere(dosName) {
      const file = dataFile(dosName);
      return !file || file.here;
    },
    fetchFile,
  });
  reader.files = { LoadFailure, fetchOrFail, failed, dataFile, loadData, writeData };
})();
