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
  const RETRY_FIRST_MS = 1000;   // a file that failed is asked for again after this, then twice as long
  const RETRY_MOST_MS = 60000;   // each time, up to this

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
  // The dialog for a file that could not be had. While the program runs (it was opening a volume),
  // Esc or "Back to the menu" starts the reader again at the topic menu, with what is here.
  function backToMenu() {
    history.replaceState(null, '', location.pathname + location.search);
    reload();
  }
  function failed(failure, retry, againInMs) {
    if (reader.ended) return;
    reader.loadFailure = failure.message;
    reader.statusLine.hidden = true;
    const running = reader.running && reader.firstFrameMs !== null;
    reader.dialog.show({
      heading: 'A file of the reader is missing',
      text: failure.message + (againInMs ? ' It is asked for again in ' + Math.round(againInMs / 1000) + ' s.' : ''),
      button: 'Try again', action: retry || reload,
      other: running ? { button: 'Back to the menu', action: backToMenu } : null,
    });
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
  // A file the program waits for: asked for again and again, less and less often, until it comes
  // (the dialog says so meanwhile, and Try again asks at once).
  function fetchFile(dosName, wakeUp) {
    const file = dataFile(dosName);
    let wait = RETRY_FIRST_MS;
    let timer = null;
    const attempt = () => {
      clearTimeout(timer);
      loadData(file).then((bytes) => {
        clearTimeout(timer);
        writeData(file, bytes);
        reader.dialog.close();
        wakeUp();
      }, (failure) => {
        failed(failure, attempt, wait);
        timer = setTimeout(attempt, wait);
        wait = Math.min(RETRY_MOST_MS, wait * 2);
      });
    };
    attempt();
  }

  // After the first frame: the rest of the data pack, a few files at a time, and then the service
  // worker. A file that fails is asked for again later, less and less often (and at once when the
  // browser comes back online); once every file has been asked for once the pack is settled
  // (reader.dataPackSettled: the search then searches what is here and names what is not), and
  // 'datapack' says whether it is whole, again when a late file makes it so.
  const retries = new Map();  // file -> { timer, wait }
  const missing = () => [...dataFiles.values()].filter((f) => !f.here);
  function settle() {
    reader.dataPackSettled = true;
    reader.dataPackHere = missing().length === 0;
    reader.emit('datapack', { complete: reader.dataPackHere, missing: missing().map((f) => f.path) });
  }
  function retryLater(file) {
    const retry = retries.get(file) || { timer: null, wait: RETRY_FIRST_MS };
    retries.set(file, retry);
    clearTimeout(retry.timer);
    retry.timer = setTimeout(() => fetchInBackground(file).then(() => {
      if (file.here && reader.dataPackSettled) settle();
    }), retry.wait);
    retry.wait = Math.min(RETRY_MOST_MS, retry.wait * 2);
  }
  function fetchInBackground(file) {
    return loadData(file).then((bytes) => {
      writeData(file, bytes);
      retries.delete(file);
    }, () => retryLater(file));
  }
  window.addEventListener('online', () => {
    for (const [file, retry] of retries) {
      clearTimeout(retry.timer);
      retry.wait = RETRY_FIRST_MS;
      fetchInBackground(file).then(() => { if (file.here && reader.dataPackSettled) settle(); });
    }
  });
  function afterFirstFrame() {
    // The favicon too waits for the first frame.
    Object.assign(document.querySelector('link[rel="icon"]'), { type: 'image/png', sizes: '48x48', href: 'icon-48.png' });
    const waiting = missing();
    let left = waiting.length;
    if (left === 0) {
      settle();
      keepSite();
    }
    const next = () => {
      const file = waiting.shift();
      if (!file) return;
      fetchInBackground(file).then(() => {
        left -= 1;
        if (left === 0) {
          settle();
          keepSite();
        }
        next();
      });
    };
    for (let i = 0; i < 3; ++i) next();
  }
  reader.on('firstframe', () => setTimeout(afterFirstFrame, 0));

  // Once the data pack is in (the worker no longer busy with the page's requests), the site is kept
  // for a visit without the network (site_worker.js).
  function keepSite() {
    if (reader.siteWorker) reader.siteWorker.keep();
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
