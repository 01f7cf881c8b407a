// The reading list and the entries read last, kept in the browser: Ctrl+D in the viewer, or the Keep
// button among the entry's tools, puts the entry on the reading list or takes it off (the status
// line says which, as the window's panel does); the search field with nothing typed lists the
// reading list and the entries read last, each a link that opens its entry (Up and Down go through
// them, Enter opens, Esc goes back to the reader); and on the menu a "Continue" link leads back to
// the last place read, from this browser's own memory of it: a link to follow, never a jump.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.storage || !reader.links) return;
  const MOST_KEPT = 200;
  const MOST_RECENT = 10;
  const SAID_MS = 3000;

  // An entry as kept: its address (volume/Name, percent-encoded) and its name. Anything else in
  // the browser's storage under these names is not the page's and is left out.
  const isAddress = (a) => typeof a === 'string' && a.length <= 400 && /^[a-z0-9]+(\/[^\s/]+)?$/i.test(a);
  const isEntry = (e) => e !== null && typeof e === 'object' && isAddress(e.address) && e.address.includes('/') &&
                         typeof e.name === 'string' && e.name.length <= 200;
  const entries = (name, most) => {
    const kept = reader.storage.get(name, Array.isArray, []);
    return kept.filter(isEntry).slice(0, most).map((e) => ({ address: e.address, name: e.name }));
  };
  let readingList = entries('readingList', MOST_KEPT);
  let recent = entries('recent', MOST_RECENT);
  let lastAddress = reader.storage.get('lastAddress', isAddress, null);

  const keepButton = document.getElementById('keep-entry');
  const continueLink = document.getElementById('continue');
  const statusLine = reader.statusLine;
  let current = null;  // { address, name } of the entry in the viewer

  const kept = (address) => readingList.some((e) => e.address === address);
  function showKept() {
    const on = current !== null && kept(current.address);
    keepButton.setAttribute('aria-pressed', String(on));
    keepButton.title = on ? 'Take the entry off the reading list (Ctrl+D)' : 'Keep the entry on the reading list (Ctrl+D)';
  }

  let sayTimer = null;
  function say(text) {
    statusLine.textContent = text;
    statusLine.hidden = false;
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => { statusLine.hidden = true; }, SAID_MS);
    if (reader.announce) reader.announce(text);
  }

  function toggleKept() {
    if (!current) return;
    if (kept(current.address)) {
      readingList = readingList.filter((e) => e.address !== current.address);
      say('Taken off the reading list: ' + current.name);
    } else {
      readingList = [current, ...readingList].slice(0, MOST_KEPT);
      say('On the reading list: ' + current.name);
    }
    if (!reader.storage.set('readingList', readingList)) say('The browser keeps nothing for this site: the reading list lasts this visit only');
    showKept();
  }
  keepButton.addEventListener('click', () => {
    toggleKept();
    reader.canvas.focus();
  });
  // Ctrl+D is the reader's in the viewer only; elsewhere it stays the browser's.
  document.addEventListener('keydown', (event) => {
    if (!current || !event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    if (event.key !== 'd' && event.key !== 'D') return;
    if (event.target instanceof Element && event.target.closest('input, textarea, select, [contenteditable]')) return;
    event.preventDefault();
    toggleKept();
  }, true);

  // Where the reader is: the entry in the viewer is read last, and every place is the last place.
  function readerAt(place) {
    current = place.level === 2 && place.address ? { address: place.address, name: place.title || place.address } : null;
    showKept();
    if (place.level > 0 && place.address) {
      lastAddress = place.address;
      reader.storage.set('lastAddress', lastAddress);
    }
    if (current) {
      recent = [current, ...recent.filter((e) => e.address !== current.address)].slice(0, MOST_RECENT);
      reader.storage.set('recent', recent);
    }
    showContinue(place.level === 0);
  }
  reader.on('place', readerAt);
  reader.on('ended', () => {
    current = null;
    showContinue(false);
  });

  // The way back to the last place, on the menu.
  const nameOf = (address) => {
    const entry = [...recent, ...readingList].find((e) => e.address === address);
    return entry ? entry.name : decodeURIComponent(address.split('/').pop()).replace(/~\d+$/, '');
  };
  function showContinue(onMenu) {
    const shown = onMenu && lastAddress !== null;
    continueLink.classList.toggle('unused', !shown);
    if (!shown) {
      continueLink.tabIndex = -1;
      return;
    }
    continueLink.removeAttribute('tabindex');
    continueLink.href = '#/' + lastAddress;
    continueLink.textContent = 'Continue: ' + nameOf(lastAddress);
    continueLink.title = 'Go on reading ' + nameOf(lastAddress);
  }
  continueLink.addEventListener('click', (event) => {
    event.preventDefault();
    if (lastAddress === null) return;
    reader.links.open(lastAddress);
    reader.canvas.focus();
  });
  // Loaded after the first frame, it may come after the first place was told.
  if (reader.links.place) readerAt(reader.links.place);
  else showContinue(false);

  // The search field with nothing typed: the reading list and the entries read last.
  const field = document.getElementById('search-field');
  const results = document.getElementById('search-results');
  const count = document.getElementById('search-count');
  const lists = document.createElement('div');
  lists.id = 'reading-lists';
  lists.hidden = true;
  results.append(lists);
  function section(heading, items, empty) {
    const title = document.createElement('h2');
    title.textContent = heading;
    const list = document.createElement('ol');
    for (const entry of items) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#/' + entry.address;
      link.textContent = entry.name;
      link.id = 'kept-' + heading.replace(/\W/g, '') + '-' + list.children.length;
      link.addEventListener('click', (event) => {
        event.preventDefault();
        results.hidden = true;
        field.setAttribute('aria-expanded', 'false');
        reader.canvas.focus();
        reader.links.open(entry.address);
      });
      const volume = document.createElement('span');
      volume.className = 'search-volume';
      volume.textContent = ' ' + entry.address.split('/')[0];
      item.append(link, volume);
      list.append(item);
    }
    if (items.length === 0) {
      const none = document.createElement('p');
      none.className = 'reading-none';
      none.textContent = empty;
      return [title, none];
    }
    return [title, list];
  }
  function showLists() {
    const typed = field.value.trim() !== '';
    lists.hidden = typed;
    if (typed) return;
    lists.replaceChildren(
      ...section('Reading list', readingList, 'Nothing kept yet: Ctrl+D or Keep in an entry keeps it here.'),
      ...section('Read last', recent, 'No entry read yet.'));
    count.textContent = '';
    results.hidden = false;
    field.setAttribute('aria-expanded', 'true');
  }
  // After the search's own listeners, which hide the hits for an empty field.
  field.addEventListener('focus', showLists);
  field.addEventListener('input', showLists);
  field.addEventListener('keydown', (event) => {
    if (field.value.trim() !== '' || lists.hidden) return;
    if (event.key === 'ArrowDown') {
      const first = lists.querySelector('a');
      if (first) {
        event.preventDefault();
        first.focus();
      }
    } else if (event.key === 'Enter') {
      event.preventDefault();
    }
  });
  reader.linkListKeys(lists, field, () => {
    results.hidden = true;
    field.setAttribute('aria-expanded', 'false');
    reader.canvas.focus();
  });

  reader.readingList = { get list() { return readingList; }, get recent() { return recent; },
                         get lastAddress() { return lastAddress; } };
})();
