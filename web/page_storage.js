// What the page keeps in the browser between visits (the reading list, the entries read last, the
// last address, the settings), each under "vxlorva." and its name as JSON. A value that is not
// there, cannot be read or fails its check is as if never kept; a browser that keeps nothing
// (storage off, full, or private) costs the page only the keeping.
'use strict';

(function () {
  const reader = window.reader;
  const PREFIX = 'vxlorva.';
  function store() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // storage refused for this site
    }
  }
  reader.storage = {
    // The value kept under `name` if `check(value)` takes it, else `fallback`.
    get(name, check, fallback) {
      try {
        const text = store() ? store().getItem(PREFIX + name) : null;
        if (text === null) return fallback;
        const value = JSON.parse(text);
        return check(value) ? value : fallback;
      } catch (error) {
        return fallback;
      }
    },
    // Keeps `value`; false when the browser would not.
    set(name, value) {
      try {
        if (!store()) return false;
        store().setItem(PREFIX + name, JSON.stringify(value));
        return true;
      } catch (error) {
        return false;
      }
    },
  };
})();
