// Addresses on the page: index.html#/vx4lorva/The%20Lance%20drive opens that entry, and the page's
// address follows the reader, so that the address bar always says what is being read. A history
// entry is pushed when the reader goes a level deeper (menu, index, article) or somewhere else by a
// link of the page (a search hit, the reading list), replaced when it moves within a level, and
// taken back with the reader when Esc goes up to the entry before. Back, Forward and an address
// typed into the address bar take the reader where the entry says (Back to the level above as Esc
// does, so the index keeps the entry just read; anything else by the host's travel from wherever
// it is); on arrival the entry is made to say where the reader is, and an address that names
// nothing leaves the reader and the address where they were, with the status line saying why.
// The program asks for the address to open and tells where the reader is through
// Module.page.links (src/host/browser/links_page.cpp); other scripts open an address with
// reader.links.open(address) and hear where the reader is as 'place'.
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
  const MENU = '/';  // what the host is asked for to go back to the topic menu

  let pending = addressOf(location.hash);  // the program takes it at its next wait
  let shown = null;                        // { level, address } the current history entry says
  // The history entries of this visit that are the page's, and the one shown: each entry's state
  // says its place in them.
  let entries = [];
  let at = -1;
  let arrival = null;   // what the next place told does to the history: 'push' or 'replace'
  let ownMoves = 0;     // history moves of the page's own, whose popstate is not a person's

  const stateAt = (index, address) => ({ vxlAt: index, vxlLevel: levelOf(address) });
  function push(address) {
    entries = entries.slice(0, at + 1);
    entries.push(address);
    at += 1;
    history.pushState(stateAt(at, address), '', urlOf(address));
  }
  function replace(address) {
    if (at < 0) at = 0;
    entries[at] = address;
    history.replaceState(stateAt(at, address), '', urlOf(address));
  }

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
      replace('');
      if (level >= 1) push(volume);
      if (level >= 2) push(address);
    } else if (arrival === 'replace') {
      replace(address);
    } else if (arrival === 'push' && address !== shown.address) {
      push(address);
    } else if (level > shown.level) {
      if (shown.level < 1 && level >= 2) push(volume);
      push(address);
    } else if (level < shown.level && at >= shown.level - level && entries[at - (shown.level - level)] === address) {
      // Esc typed on the page: the history goes back with the reader.
      ownMoves += 1;
      at -= shown.level - level;
      history.go(level - shown.level);
    } else {
      replace(address);
    }
    arrival = null;
    shown = { level, address };
    reader.emit('place', reader.links.place);
  }

  // The level above the place shown: an entry's volume, a volume's menu.
  const above = (place) => (place.level === 2 ? place.address.split('/')[0] : '');

  window.addEventListener('popstate', (event) => {
    const ours = event.state && typeof event.state.vxlAt === 'number';
    if (ownMoves > 0 && ours) {
      ownMoves -= 1;
      at = event.state.vxlAt;
      return;
    }
    const address = addressOf(location.hash);
    if (ours) {
      at = event.state.vxlAt;
    } else {
      // An address typed into the address bar (or a link of someone else's): a new entry.
      entries = entries.slice(0, at + 1);
      entries.push(address);
      at += 1;
      history.replaceState(stateAt(at, address), '', urlOf(address));
    }
    if (shown === null || address === shown.address) return;
    arrival = 'replace';
    if (shown.level > 0 && address === above(shown)) {
      reader.press('Escape');  // Back to the level above, as a user would go there
    } else {
      ask(address === '' ? MENU : address);
    }
  });

  function ask(address) {
    pending = address;
    if (wakeEarly) wakeEarly();
  }
  // A link of the page (a search hit, the reading list): the reader goes there, and Back returns.
  function open(address) {
    arrival = 'push';
    ask(address === '' ? MENU : address);
  }
  // The host found nothing at the address asked for: the reader stays, and so does the address.
  function refused() {
    arrival = null;
    if (shown !== null) replace(shown.address);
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
    refused,
  };
  reader.links = { open, place: null, said: '' };
})();
