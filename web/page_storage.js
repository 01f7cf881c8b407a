// What the page keeps in the browser between visits (the reading list, the entries read last, the
// last address, the settings), each under "vxlorva." and its name as JSON. A value that is not
// there or cannot be read is as if never kept; a browser that keeps nothing (storage off, full,
// or private) costs the page only the keeping. What is kept is outside input all the same: a value
// that is no JSON, fails its check (damaged, or a newer page's) or is past the longest the page
// keeps is named once on the console, moved aside to "vxlorva.NAME.bad" (never lost, never written
// over), and the page goes on without it; where it cannot be moved aside it is left as it is and
// not written over in this visit.
'use strict';

(function () {
  const reader = window.reader;
  const PREFIX = 'vxlorva.';
  const LONGEST = 1 << 20;  // characters: far more than a reading list of a thousand entries
  const refused = new Set();  // names whose value could be neither used nor moved aside
  const named = new Set();    // names already said on the console
  function store() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // storage refused for this site
    }
  }
  // Moves the value of `name` aside, once; says so once.
  function setAside(name, text, why) {
    const kept = store();
    let moved = false;
    try {
      if (kept.getItem(PREFIX + name + '.bad') === null) kept.setItem(PREFIX + name + '.bad', text);
      kept.removeItem(PREFIX + name);
      moved = true;
    } catch (error) {
      refused.add(name);
    }
    if (named.has(name)) return;
    named.add(name);
    console.warn(`vxlorva: the kept ${name} ${why}; ` + (moved
      ? `it is moved to ${PREFIX}${name}.bad and the page goes on without it`
      : 'it cannot be moved aside, so it is left as it is and the page goes on without it'));
  }
  reader.storage = {
    // The value kept under `name` if `check(value)` takes it, else `fallback`.
    get(name, check, fallback) {
      let text = null;
      try {
        text = store() ? store().getItem(PREFIX + name) : null;
      } catch (error) {
        return fallback;
      }
      if (text === null) return fallback;
      if (text.length > LONGEST) {
        setAside(name, text, `is ${text.length} characters long, past the ${LONGEST} the page keeps`);
        return fallback;
      }
      let value;
      try {
        value = JSON.parse(text);
      } catch (error) {
        setAside(name, text, 'is damaged (not JSON)');
        return fallback;
      }
      let taken = false;
      try {
        taken = check(value);
      } catch (error) {
        taken = false;
      }
      if (!taken) setAside(name, text, 'is not what this page keeps there (damaged, or a newer page\'s)');
      return taken ? value : fallback;
    },
    // Keeps `value`; false when the browser would not, or a value there could not be moved aside.
    set(name, value) {
      try {
        if (!store() || refused.has(name)) return false;
        store().setItem(PREFIX + name, JSON.stringify(value));
        return true;
      } catch (error) {
        return false;
      }
    },
  };
})();
