// The menu and the index as lists for a screen reader: the host hands their rows with the selected
// one (pageCalls.showList), and the page keeps a list of them, unseen, beside the canvas, the
// selected row marked as the current one; the search field is a combobox whose list of hits is
// said to be open or closed.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;
  const list = document.createElement('ol');
  list.id = 'screen-list';
  list.className = 'visually-hidden';
  reader.stage.appendChild(list);

  function showList(text) {
    const [name, ...rows] = text.split('\n').filter((line) => line !== '');
    if (name === undefined) {
      list.removeAttribute('aria-label');
      list.replaceChildren();
      return;
    }
    list.setAttribute('aria-label', name);
    list.replaceChildren(...rows.map((row) => {
      const item = document.createElement('li');
      item.textContent = row.slice(1);
      if (row[0] === '*') item.setAttribute('aria-current', 'true');
      return item;
    }));
  }
  reader.pageCalls.showList = showList;
  reader.on('ended', () => showList(''));

  // The combobox's list is open while the hits (or the reading list) show.
  const field = document.getElementById('search-field');
  const results = document.getElementById('search-results');
  const opened = () => field.setAttribute('aria-expanded', String(!results.hidden));
  new MutationObserver(opened).observe(results, { attributes: true, attributeFilter: ['hidden'] });
  opened();
})();
