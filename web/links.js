// Addresses on the page: index.html#/vx4lorva/The%20Lance%20drive opens that entry, and the page's
// address follows the reader, so that the address bar always says what is being read: a history
// entry is pushed when the reader goes a level deeper (menu, index, article) and replaced when it
// moves within a level; Back acts as Esc while the reader is in a volume, Forward opens again. The
// program asks for the address to open and tells where the reader is through Module.page.links
// (src/host/browser/links_page.cpp); other scripts open an address with reader.links.open(address).
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;
  const statusLine = document.getElementById('status');

  // The address in the page's own address: what follows "#/", still percent-encoded (the program
  // decodes it, as the command line's --open does).
  function addressOf(hash) {
    return hash.replace(/^#/, '').replace(/^\//, '');
  }
  const levelOf = (address) => (address === '' ? 0 : address.includes('/') ? 2 : 1);
  const urlOf = (address) => location.pathname + location.search + (address ? '#/' + address : '');

  let pending = addressOf(location.hash);  // the program takes it at its next wait
  let shown = null;                        // { level, address } the history was last set to
  let pushed = 0;                          // history entries of ours above the first one
  let backsToIgnore = 0;                   // history moves we made ourselves
  let escapesTyped = 0;                    // Esc typed for the browser's Back, not yet seen

  // The program sleeps between wait points; an address asked for wakes it early. The page's own
  // wake-up (a key) and ours share one call, which only ever wakes it once.
  let wakeEarly = null;
  const sleep = reader.pageCalls.sleep;
  reader.pageCalls.sleep = (milliseconds, wakeUp) => {
    let awake = false;
    const once = () => {
      if (awake) return;
      awake = true;
      if (wakeEarly === once) wakeEarly = null;
      wakeUp();
    };
    wakeEarly = once;
    sleep(milliseconds, once);
  };

  let sayTimer = null;
  function say(text) {
    // After the first frame, which hides the status line once the reader shows.
    setTimeout(() => {
      statusLine.textContent = text;
      statusLine.hidden = false;
      clearTimeout(sayTimer);
      sayTimer = setTimeout(() => { statusLine.hidden = true; }, 10000);
    }, 0);
    reader.links.said = text;
  }

  function readerAt(level, address, volume, title) {
    reader.links.place = { level, address, volume, title };
    if (shown === null) {
      // The first screen: the history gets the levels above it too, so that Back leaves the
      // volume by the way a user would have come in.
      history.replaceState({ vxlLevel: 0 }, '', urlOf(''));
      if (level >= 1) history.pushState({ vxlLevel: 1 }, '', urlOf(volume));
      if (level >= 2) history.pushState({ vxlLevel: 2 }, '', urlOf(address));
      pushed = level;
    } else if (level > shown.level) {
      if (shown.level < 1 && level >= 2) {
        history.pushState({ vxlLevel: 1 }, '', urlOf(volume));
        pushed += 1;
      }
      history.pushState({ vxlLevel: level }, '', urlOf(address));
      pushed += 1;
    } else if (level < shown.level && escapesTyped === 0 && pushed >= shown.level - level) {
      // Esc typed on the page: the history goes back with the reader.
      backsToIgnore += 1;
      pushed -= shown.level - level;
      history.go(level - shown.level);
    } else {
      if (escapesTyped > 0) escapesTyped = Math.max(0, escapesTyped - (shown.level - level));
      history.replaceState({ vxlLevel: level }, '', urlOf(address));
    }
    shown = { level, address };
    reader.emit('place', reader.links.place);
  }

  window.addEventListener('popstate', (event) => {
    if (backsToIgnore > 0) {
      backsToIgnore -= 1;
      if (shown) history.replaceState({ vxlLevel: shown.level }, '', urlOf(shown.address));
      return;
    }
    const address = addressOf(location.hash);
    const level = event.state && typeof event.state.vxlLevel === 'number' ? event.state.vxlLevel : levelOf(address);
    if (shown && level < shown.level) {
      // Back: Esc for each level left, as a user would type it.
      pushed = Math.max(0, pushed - (shown.level - level));
      for (let i = level; i < shown.level; ++i) {
        escapesTyped += 1;
        reader.press('Escape');
      }
    } else if (address !== (shown ? shown.address : '')) {
      // Forward, or an address typed into the address bar: open it.
      shown = null;
      open(address);
    }
  });

  function open(address) {
    pending = address;
    if (wakeEarly) wakeEarly();
  }

  reader.pageCalls.links = {
    wantedAddress: () => pending,
    takeAddress() {
      const address = pending;
      pending = '';
      return address;
    },
    readerAt,
    say,
  };
  reader.links = { open, place: null, said: '' };
})();
