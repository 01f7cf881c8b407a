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

  // The host's lines: the list's name, then a row a line, "*" before the selected one and " "
  // before the others, the code that chooses it (reader.pageCalls.takeChosenRow), the tops of the
  // screen's 8-pixel lines its text takes, and its text. reader.screenList has them for the page.
  function showList(text) {
    const [name, ...lines] = text.split('\n').filter((line) => line !== '');
    const rows = [];
    for (const line of lines) {
      const found = /^([* ])(\d+) ([\d,]+) (.*)$/.exec(line);
      if (found) {
        rows.push({ selected: found[1] === '*', code: Number(found[2]), tops: found[3].split(',').map(Number),
                    text: found[4] });
      }
    }
    reader.screenList = { name: name === undefined ? null : name, rows };
    if (name === undefined) {
      list.removeAttribute('aria-label');
      list.replaceChildren();
      return;
    }
    list.setAttribute('aria-label', name);
    list.replaceChildren(...rows.map((row) => {
      const item = document.createElement('li');
      item.textContent = row.text;
      item.dataset.code = String(row.code);  // a screen reader's click on it chooses the row (row_clicks.js)
      if (row.selected) item.setAttribute('aria-current', 'true');
      return item;
    }));
  }
  reader.screenList = { name: null, rows: [] };
  reader.pageCalls.showList = showList;
  reader.on('ended', () => showList(''));

  // The combobox's list is open while the hits (or the reading list) show.
  const field = document.getElementById('search-field');
  const results = document.getElementById('search-results');
  const opened = () => field.setAttribute('aria-expanded', String(!results.hidden));
  new MutationObserver(opened).observe(results, { attributes: true, attributeFilter: ['hidden'] });
  opened();
})();
