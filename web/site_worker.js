// The service worker that keeps the whole site for a visit without the network, asked for once the
// data pack is in. The page says when the site is ready offline, asks the browser to keep its
// storage (not to clear it when space runs short), and says when a new build's worker waits: a
// page that has not started the reader yet takes it at once and starts again with it, a page that
// reads offers Reload to take it, so the files of two builds are never mixed.
'use strict';

(function () {
  const reader = window.reader;
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeButton = document.getElementById('notice-button');
  const SAID_MS = 6000;
  let noticeTimer = null;
  function say(text, button = null) {
    noticeText.textContent = text;
    noticeButton.hidden = button === null;
    noticeButton.textContent = button ? button.text : '';
    noticeButton.onclick = button ? button.action : null;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    if (!button) noticeTimer = setTimeout(() => { notice.hidden = true; }, SAID_MS);
  }

  const hadController = navigator.serviceWorker.controller !== null;
  let taking = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (taking || (hadController && !reader.running && !reader.ended)) location.reload();
  });
  function takeOver(worker) {
    taking = true;
    worker.postMessage('take-over');
  }
  // A worker installed while another controls the page waits until it is told to take over.
  function whenWaiting(registration) {
    const worker = registration.waiting;
    if (!worker || !hadController) return;
    if (!reader.running && !reader.ended) takeOver(worker);
    else say('A new version is ready.', { text: 'Reload', action: () => takeOver(worker) });
  }
  function follow(registration) {
    whenWaiting(registration);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') whenWaiting(registration);
        if (worker.state === 'activated' && !hadController) {
          say('Ready for use offline.');
          if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
        }
      });
    });
  }

  function keep() {
    navigator.serviceWorker.getRegistration()
      .then((known) => {
        if (!known) return navigator.serviceWorker.register('service-worker.js').then(follow);
        follow(known);
        return known.update();
      })
      .catch((error) => console.warn('the service worker:', error.message));
  }
  reader.siteWorker = { keep };
})();
