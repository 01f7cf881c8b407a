// The page's search across every volume: a field in the page's row of controls ("/" goes to it,
// Esc in it goes back to the reader), with the hits listed as the user types, from the second
// character on, as links to their addresses; choosing one opens that entry in the reader. The
// search itself is the program's (vxl_links_search in src/host/browser/browser_search.cpp), which
// makes the hits a window at a time: the list asks for the next ones as it is scrolled or its
// links are gone through to near its end.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.tools) return;
  const MIN_CHARACTERS = 2;
  const RETRY_MS = 200;
  const MORE_BEFORE_END_PX = 200;  // the next hits are asked for this near the list's end

  // The form is the page's own (index.html), so that the row of controls has its shape from the start.
  const form = document.getElementById('search');
  const field = form.querySelector('input');
  const results = form.querySelector('#search-results');
  const count = form.querySelector('#search-count');
  const list = form.querySelector('ol');

  // The list drops below the field, moved left as far as it must to stay on the screen.
  function place() {
    const margin = 12;
    const width = Math.min(576, window.innerWidth - 2 * margin);
    const left = form.getBoundingClientRect().left;
    results.style.width = width + 'px';
    results.style.left = Math.max(margin - left, Math.min(0, window.innerWidth - margin - width - left)) + 'px';
  }

  function backToReader() {
    results.hidden = true;
    reader.canvas.focus();
  }

  // A hit opens at the line that holds the words, and they are marked on that screen until the
  // next key.
  function choose(address) {
    backToReader();
    const program = window.Module;
    const query = field.value.trim();
    if (program && program._vxl_links_mark_words) {
      const queryBytes = program.lengthBytesUTF8(query) + 1;
      const addressBytes = program.lengthBytesUTF8(address) + 1;
      const buffer = program._vxl_links_query_buffer(queryBytes + addressBytes);
      program.stringToUTF8(query, buffer, queryBytes);
      program.stringToUTF8(address, buffer + queryBytes, addressBytes);
      program._vxl_links_mark_words(buffer, buffer + queryBytes);
    }
    if (reader.links) reader.links.open(address);
  }

  // One result: the entry's name as a link to its address, its volume, and the line that holds
  // the words with them marked. Built from text nodes only: nothing the volumes hold is markup.
  function resultItem(hit) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = '#/' + hit.address;
    link.textContent = hit.name;
    link.addEventListener('click', (event) => {
      event.preventDefault();
      choose(hit.address);
    });
    const volume = document.createElement('span');
    volume.className = 'search-volume';
    volume.textContent = hit.volume;
    const snippet = document.createElement('span');
    snippet.className = 'search-snippet';
    // A heading is listed as a section (it opens the first entry under it), a hidden entry as such.
    const kind = document.createElement('span');
    if (hit.kind === 'section' || hit.kind === 'hidden') {
      kind.className = 'search-kind';
      kind.textContent = hit.kind;
      item.dataset.kind = hit.kind;
    }
    for (const [text, marked] of hit.parts) {
      if (marked) {
        const mark = document.createElement('mark');
        mark.textContent = text;
        snippet.append(mark);
      } else {
        snippet.append(text);
      }
    }
    item.append(link, ' ', volume, ...(kind.textContent ? [' ', kind] : []), snippet);
    return item;
  }

  // The hits the program makes from rank `from` on (a window of them), or {loading: true}.
  function hitsFrom(program, query, from) {
    const bytes = program.lengthBytesUTF8(query) + 1;
    const buffer = program._vxl_links_query_buffer(bytes);
    program.stringToUTF8(query, buffer, bytes);
    return JSON.parse(program.UTF8ToString(program._vxl_links_search(buffer, reader.dataPackSettled ? 1 : 0, from)));
  }

  // What the list shows: the query, and how many of its hits are listed.
  let listed = null;
  function listMore() {
    const program = window.Module;
    if (!listed || listed.next >= listed.total || !program || !program._vxl_links_search) return;
    const answer = hitsFrom(program, listed.query, listed.next);
    // The index made again (a volume came) since the list began: the list is made again.
    if (answer.loading || answer.index !== listed.index) {
      search();
      return;
    }
    if (answer.hits.length === 0) return;
    listed.next += answer.hits.length;
    list.append(...answer.hits.map(resultItem));
  }
  results.addEventListener('scroll', () => {
    if (results.scrollTop + results.clientHeight >= results.scrollHeight - MORE_BEFORE_END_PX) listMore();
  });
  list.addEventListener('focusin', (event) => {
    if (event.target.closest('li') && !event.target.closest('li').nextElementSibling) listMore();
  });

  let retry = null;
  function search() {
    clearTimeout(retry);
    const query = field.value.trim();
    const program = window.Module;
    listed = null;
    if (query.length < MIN_CHARACTERS || !program || !program._vxl_links_search || !reader.running) {
      results.hidden = true;
      list.replaceChildren();
      return;
    }
    const started = performance.now();
    const answer = hitsFrom(program, query, 0);
    reader.lastSearchMs = performance.now() - started;
    results.hidden = false;
    place();
    if (answer.loading) {
      count.textContent = 'Loading the volumes\u2026';
      list.replaceChildren();
      retry = setTimeout(search, RETRY_MS);
      return;
    }
    // A word the volumes hold in no form: the words found in its place.
    const meant = (answer.suggestions || []).map(([typed, words]) => '\u201c' + typed + '\u201d: did you mean ' +
      words.map((w) => '\u201c' + w + '\u201d').join(' or ') + '?').join(' ');
    count.textContent = (answer.total === 0 ? 'No entry holds these words.'
      : answer.total === 1 ? '1 entry' : answer.total + ' entries') + (meant ? ' ' + meant : '') +
      // Volumes that could not be loaded yet (asked for again in the background) are named.
      (answer.missing && answer.missing.length > 0 ? ' Not searched, not loaded yet: ' + answer.missing.join('; ') + '.' : '');
    list.replaceChildren(...answer.hits.map(resultItem));
    listed = { query, index: answer.index, next: answer.hits.length, total: answer.total };
    results.scrollTop = 0;
  }

  field.addEventListener('input', search);
  field.addEventListener('focus', search);
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      backToReader();
    } else if (event.key === 'ArrowDown' && !results.hidden) {
      const first = list.querySelector('a');
      if (first) {
        event.preventDefault();
        first.focus();
      }
    }
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const first = list.querySelector('a');
    if (first) first.click();
  });
  // In the list: Up and Down go from link to link (and back to the field), Esc back to the reader.
  reader.linkListKeys(list, field, backToReader);
  // The list is the field's: keys aimed at it stay away from the reader.
  results.dataset.ownKeys = '';

  document.addEventListener('keydown', (event) => {
    if (event.key !== '/' || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.target instanceof Element && event.target.closest('input, textarea, select, [contenteditable]')) return;
    event.preventDefault();
    field.focus();
    field.select();
  }, true);
  document.addEventListener('pointerdown', (event) => {
    if (!form.contains(event.target)) results.hidden = true;
  });
})();
