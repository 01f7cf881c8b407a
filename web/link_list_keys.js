// The keys of a list of links that drops from a field (the search's hits, the reading lists): Up
// and Down go from link to link, Up from the first back to the field, and Esc leaves the list as
// the caller says. reader.linkListKeys(list, field, leave).
'use strict';

(function () {
  const reader = window.reader;
  if (!reader) return;
  reader.linkListKeys = (list, field, leave) => {
    list.addEventListener('keydown', (event) => {
      const links = [...list.querySelectorAll('a')];
      const at = links.indexOf(document.activeElement);
      if (at < 0) return;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = at + (event.key === 'ArrowDown' ? 1 : -1);
        (next < 0 ? field : links[Math.min(next, links.length - 1)]).focus();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        leave();
      }
    });
  };
})();
