// What the page keeps in the browser, as outside input: each hostile value kept under a name is
// named once, never trusted, never lost, and the page goes on without it. The storage module runs
// here on its own, over a storage that can also refuse, fill up or hold anything.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const SOURCE = fs.readFileSync(path.join(__dirname, '../../web/page_storage.js'), 'utf8');

// A page with the storage module over `items` (name -> text); `full` makes every write fail.
function pageWith(items, { full = false, refused = false } = {}) {
  const warnings = [];
  const localStorage = {
    getItem: (name) => (name in items ? items[name] : null),
    setItem: (name, text) => {
      if (full) throw new Error('QuotaExceededError');
      items[name] = String(text);
    },
    removeItem: (name) => { delete items[name]; },
  };
  const window = { reader: {} };
  Object.defineProperty(window, 'localStorage', {
    get() { if (refused) throw new Error('SecurityError'); return localStorage; },
  });
  vm.runInNewContext(SOURCE, { window, console: { warn: (line) => warnings.push(line) }, JSON });
  return { storage: window.reader.storage, items, warnings };
}

const isList = (v) => Array.isArray(v) && v.every((a) => typeof a === 'string');

test('each hostile value is named once, moved aside and never trusted', () => {
  const cases = [
    { what: 'no JSON', text: '{"keep": [', said: 'is damaged (not JSON)' },
    { what: 'bytes of nothing', text: '\u0000\uFFFD\uD800', said: 'is damaged (not JSON)' },
    { what: 'the wrong shape', text: '{"a": 1}', said: 'is not what this page keeps there' },
    { what: 'a newer page\'s', text: '{"version": 9, "list": []}', said: 'a newer page\'s' },
    { what: 'past the longest', text: JSON.stringify(['x'.repeat(1 << 20)]), said: 'past the 1048576 the page keeps' },
  ];
  for (const { what, text, said } of cases) {
    const { storage, items, warnings } = pageWith({ 'vxlorva.list': text });
    assert.deepEqual(storage.get('list', isList, []), [], what);
    assert.deepEqual(storage.get('list', isList, []), [], `${what}, asked again`);
    assert.equal(warnings.length, 1, `${what}: named once`);
    assert.ok(warnings[0].includes(said) && warnings[0].includes('vxlorva.list.bad'), `${what}: ${warnings[0]}`);
    assert.equal(items['vxlorva.list.bad'], text, `${what}: kept aside whole`);
    assert.equal(items['vxlorva.list'], undefined, what);
    assert.equal(storage.set('list', ['vx1lorva']), true, `${what}: the page keeps its own again`);
    assert.deepEqual(storage.get('list', isList, []), ['vx1lorva'], what);
  }
});

test('a second bad value does not take the place of the first one set aside', () => {
  const { storage, items } = pageWith({ 'vxlorva.list': 'first', 'vxlorva.list.bad': 'older' });
  storage.get('list', isList, []);
  assert.equal(items['vxlorva.list.bad'], 'older');
});

test('a value that cannot be moved aside is left as it is and not written over', () => {
  const { storage, items, warnings } = pageWith({ 'vxlorva.list': 'damaged' }, { full: true });
  assert.deepEqual(storage.get('list', isList, []), []);
  assert.equal(items['vxlorva.list'], 'damaged');
  assert.equal(storage.set('list', ['vx1lorva']), false);
  assert.equal(items['vxlorva.list'], 'damaged');
  assert.ok(warnings[0].includes('cannot be moved aside'), warnings[0]);
});

test('a value that passes is taken, and a browser that keeps nothing costs only the keeping', () => {
  const { storage, warnings } = pageWith({ 'vxlorva.list': '["vx2lorva/A"]' });
  assert.deepEqual(storage.get('list', isList, []), ['vx2lorva/A']);
  assert.deepEqual(warnings, []);
  const off = pageWith({}, { refused: true });
  assert.deepEqual(off.storage.get('list', isList, ['fallback']), ['fallback']);
  assert.equal(off.storage.set('list', []), false);
  assert.deepEqual(off.warnings, []);
});
