// Addresses and search on the page: an address in the page's own address opens the screen that
// --open gives headless, a bad one starts at the menu and says why, the address bar follows the
// reader (pushed a level down, replaced within a level, Back as Esc), and the search field lists
// hits as links as the user types, "/" goes to it, Esc leaves it, and a hit opens its entry.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { root, scratch, servedSiteAndBrowser, desktop, phone, openPage: open, waitForScreen, canvasDigest,
        headlessScreenAt } =
  require('./support.js');
const fs = require('node:fs');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);


const addresses = [
  'vx4lorva',                              // a volume's index
  'vx4lorva/The%20Lance%20drive',          // an entry
  'vx1lorva/The%20Keth~2',                 // the second entry of a name
  'hist/The%20Starlance%2C%202149-2159',   // a heading: the entry after it
  'readme/End%20of%20the%20readme%20file', // the closing line: the entry before it
];

test('an address in the page\'s address opens the screen --open gives, and the address bar says where', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await context.close();
  for (const address of addresses) {
    const { context: c, page: p, errors: e } = await openPage(desktop, '?P=3#/' + address);
    await waitForScreen(p, headlessScreenAt(address), address);
    const hash = await p.evaluate(() => location.hash);
    const place = await p.evaluate(() => window.reader.links.place);
    assert.equal(hash, '#/' + place.address, 'the address bar shows what is read');
    if (!address.includes('/')) assert.equal(place.level, 1);
    else assert.equal(place.level, 2);
    assert.deepEqual(e, []);
    await c.close();
  }
  assert.deepEqual(errors, []);
});

test('a bad address starts at the menu and the status line names the closest entries', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3#/vx4lorva/The%20Lance%20drivee');
  await waitForScreen(page, headlessScreenAt(null), 'the menu');
  await page.waitForFunction(() => !document.getElementById('status').hidden);
  const status = await page.locator('#status').textContent();
  assert.match(status, /no entry "The Lance drivee" in vx4lorva; the closest are "The Lance drive"/);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the address follows the reader: pushed a level down, replaced within it, Back acts as Esc', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  const hashIs = (hash) => page.waitForFunction((h) => location.hash === h, hash);
  const length = () => page.evaluate(() => history.length);
  const start = await length();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await hashIs('#/vx4lorva');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await hashIs('#/vx4lorva/Starlance%20at%20a%20glance');
  assert.equal(await length(), start + 2, 'one history entry a level down');
  await page.keyboard.press('ArrowRight');
  await hashIs('#/vx4lorva/Project%20Starlance');
  assert.equal(await length(), start + 2, 'Right replaces the entry');
  // Back: Esc to the index, on the same screen as typing Esc.
  await page.goBack();
  await hashIs('#/vx4lorva');
  await waitForScreen(page, headlessScreenAt('vx4lorva/Project%20Starlance', ['Esc']), 'back in the index');
  await page.goBack();
  await hashIs('');
  await waitForScreen(page, headlessScreenAt('vx4lorva', ['Esc']), 'back in the menu');
  // Esc typed on the page takes the history back with it.
  await page.keyboard.press('Enter');
  await hashIs('#/vx4lorva');
  await page.keyboard.press('Escape');
  await hashIs('');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the search field lists hits as links as one types, and a hit opens its entry at the line', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await page.locator('#screen').focus();
  await page.keyboard.press('/');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'search-field', '"/" goes to the field');
  await page.keyboard.type('l');
  assert.equal(await page.locator('#search-results').isVisible(), false, 'nothing after one character');
  await page.keyboard.type('ance dri');
  const first = page.locator('#search-results li a').first();
  await first.waitFor({ timeout: 30000 });
  assert.equal(await first.textContent(), 'The Lance drive');
  assert.equal(await first.getAttribute('href'), '#/vx4lorva/The%20Lance%20drive@1');
  assert.equal(await page.locator('#search-results li').first().locator('mark').first().textContent(), 'Lance');
  // The time of one query once the index is built (the first query builds it): the median of 15.
  const ms = await page.evaluate(() => {
    const program = window.Module;
    const times = [];
    for (const query of ['lance dri', 'the', 'ceres hollow']) {
      const bytes = program.lengthBytesUTF8(query) + 1;
      const buffer = program._vxl_links_query_buffer(bytes);
      program.stringToUTF8(query, buffer, bytes);
      const runs = [];
      for (let i = 0; i < 15; ++i) {
        const started = performance.now();
        program._vxl_links_search(buffer);
        runs.push(performance.now() - started);
      }
      times.push(runs.sort((a, b) => a - b)[7]);
    }
    return times;
  });
  console.log(`# queries in the page ("lance dri", "the", "ceres hollow"): ${ms.map((t) => t.toFixed(2)).join(', ')} ms`);
  // Esc in the field goes back to the reader, which takes keys again.
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  // Down goes from the field to the first hit, Enter opens it.
  await page.keyboard.press('/');
  await page.locator('#search-results li a').first().waitFor();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'The Lance drive');
  // Esc from a hit goes back to the reader too; Up from the first hit goes back to the field.
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.press('/');
  await page.locator('#search-results li a').first().waitFor();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'search-field');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await waitForScreen(page, headlessScreenAt('vx4lorva/The%20Lance%20drive@1'), 'the entry the hit names');
  await page.waitForFunction(() => location.hash === '#/vx4lorva/The%20Lance%20drive');
  // From the viewer to an entry of another volume.
  await page.keyboard.press('/');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('ossa tells');
  await page.locator('#search-results li a').first().waitFor();
  const other = await page.locator('#search-results li a').first().getAttribute('href');
  await page.keyboard.press('Enter');
  await waitForScreen(page, headlessScreenAt(other.slice(2)), 'the first hit, by Enter in the field');
  // No result.
  await page.keyboard.press('/');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('zebra quasar');
  await page.waitForFunction(() => document.getElementById('search-count').textContent.startsWith('No entry holds these words.'));
  assert.deepEqual(errors, []);
  await context.close();
});

// A common word's hits are listed a window at a time as the list scrolls; once it has been scrolled
// to its end it holds every hit, in the order, with the addresses, snippets and marks, that
// --find gives for the same words (the page takes the last word as a prefix: "the*").
test('the hits of a common word come as the list scrolls, every one of them as --find gives it', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await page.waitForFunction(() => window.reader && window.reader.dataPackSettled && window.reader.dataPackHere, null,
                             { timeout: 60000 });
  const found = execFileSync(path.join(root, 'build', 'vxlorva'), ['--find', 'the*'],
                             { cwd: path.join(root, 'build', 'run'), encoding: 'utf8' }).trimEnd().split('\n');
  const expected = found.map((line) => {
    const [address, name, snippet, kind] = line.split('\t');
    return ['#/' + address, name, snippet, kind || ''].join('\t');
  });
  await page.locator('#screen').focus();
  await page.keyboard.press('/');
  await page.keyboard.type('the');
  await page.locator('#search-results li a').first().waitFor({ timeout: 30000 });
  const listed = () => page.locator('#search-results li').count();
  const first = await listed();
  assert.ok(first < expected.length, `the first window (${first}) is less than every hit (${expected.length})`);
  assert.equal(await page.locator('#search-count').textContent(), `${expected.length} entries`);
  for (let round = 0; round < expected.length && (await listed()) < expected.length; ++round) {
    await page.evaluate(() => {
      const results = document.getElementById('search-results');
      results.scrollTop = results.scrollHeight;
    });
    await page.waitForTimeout(50);
  }
  const lines = await page.evaluate(() => [...document.querySelectorAll('#search-results li')].map((item) => {
    const link = item.querySelector('a');
    const snippet = [...item.querySelector('.search-snippet').childNodes]
      .map((node) => (node.nodeName === 'MARK' ? '[' + node.textContent + ']' : node.textContent)).join('');
    return [link.getAttribute('href'), link.textContent, snippet, item.dataset.kind || ''].join('\t');
  }));
  assert.deepEqual(lines, expected);
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a phone the search field and its hits fit the screen beside the on-screen keys', async () => {
  const { context, page, errors } = await openPage(phone, '?P=3');
  const field = await page.locator('#search-field').boundingBox();
  assert.ok(field.x >= 0 && field.x + field.width <= 390 && field.height >= 44, 'the field fits and takes a thumb');
  await page.locator('#search-field').tap();
  await page.keyboard.type('keth');
  await page.locator('#search-results li a').first().waitFor();
  const list = await page.locator('#search-results').boundingBox();
  assert.ok(list.x >= 0 && list.x + list.width <= 390, 'the hits fit the width');
  await page.locator('#search-results li a').first().tap();
  await page.waitForFunction(() => location.hash.startsWith('#/'));
  assert.equal(await page.locator('#touch-keys').isVisible(), true);
  assert.deepEqual(errors, []);
  await context.close();
});

// Back and Forward again and again, and addresses typed into the address bar while reading: the
// screen and the address agree after each, the history does not grow, and a bad address says why.
test('Back, Forward and a typed address leave the screen and the address in agreement', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  const hashIs = (hash) => page.waitForFunction((h) => location.hash === h, hash, { timeout: 30000 });
  const statusSays = (pattern) => page.waitForFunction((p) => !document.getElementById('status').hidden &&
    new RegExp(p).test(document.getElementById('status').textContent), pattern.source, { timeout: 30000 });
  const entry = 'vx4lorva/Starlance%20at%20a%20glance';
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await hashIs('#/' + entry);
  const length = await page.evaluate(() => history.length);
  const inEntry = headlessScreenAt(entry);
  const inIndex = headlessScreenAt(entry, ['Esc']);
  for (let round = 0; round < 3; ++round) {
    await page.goBack();
    await hashIs('#/vx4lorva');
    await waitForScreen(page, inIndex, `round ${round}: back in the index`);
    await page.goForward();
    await hashIs('#/' + entry);
    await waitForScreen(page, inEntry, `round ${round}: forward in the entry`);
  }
  assert.equal(await page.evaluate(() => history.length), length, 'Back and Forward add no history');

  // A volume that does not exist, and an entry that does not: the message, and the reader and the
  // address stay where they were.
  for (const [typed, said] of [['vx9lorva', /no volume "vx9lorva"/], ['hist/Nope', /no entry "Nope" in hist/]]) {
    await page.evaluate((t) => { location.hash = '#/' + t; }, typed);
    await statusSays(said);
    await hashIs('#/' + entry);
    await waitForScreen(page, inEntry, typed + ': still the entry');
  }
  // A good one, from the viewer: there, and Back returns.
  await page.evaluate(() => { location.hash = '#/hist'; });
  await waitForScreen(page, headlessScreenAt('hist'), 'the typed volume\'s index');
  await hashIs('#/hist');
  // The site's own address with "#/" is the topic menu.
  await page.evaluate(() => { location.hash = '#/'; });
  await waitForScreen(page, headlessScreenAt('hist', ['Esc']), 'the topic menu, its row the volume left');
  await hashIs('');
  assert.equal(await page.evaluate(() => window.reader.links.place.level), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// The hardest names a volume can hold, as the native test of every address generates them
// (tests/whole_program/every_address_test.cpp): each entry's address, as --find prints it at its
// line and without the line, opens that entry on the page, loaded with it and typed into the
// address bar.
function hardestNamesVolume() {
  const bytes = (text) => Buffer.from(text, 'latin1');
  const shownAlike = 'L'.repeat(75);
  const names = ['', '', 'A'.repeat(255), shownAlike + ' and what the index never shows', shownAlike + ' and another ending',
    '   ', 'a/b', 'ctl\x01\x1b]0;title\x07\x1b[31mred', 'nul\0x', 'nul x', 'tab\there',
    String.fromCharCode(...Array.from({ length: 128 }, (_, i) => 0x80 + i)), 'Dup', 'Dup', '~2', '50%', 'a%41', 'x~y',
    'Meet@12'].map(bytes);
  const word = (i) => 'kw' + String.fromCharCode(97 + Math.floor(i / 26), 97 + (i % 26)) + 'zq';
  const parts = names.map((name, i) => Buffer.concat([bytes('@'), name, bytes('\r\nThe text of ' + word(i) + '.\r\n')]));
  return { volume: Buffer.concat([...parts, bytes('@End\r\n')]), words: names.map((_, i) => word(i)) };
}

test('every entry of a volume of the hardest names opens by its address', async () => {
  const { volume, words } = hardestNamesVolume();
  const pack = path.join(scratch, 'hardest-names');
  fs.cpSync(path.join(root, 'build', 'run'), pack, { recursive: true });
  fs.writeFileSync(path.join(pack, 'DATA', 'VX1LORVA.TXT'), volume);
  const addresses = words.map((word) => execFileSync(path.join(root, 'build', 'vxlorva'), ['--data', pack, '--find', word],
                                                    { encoding: 'utf8' }).split('\t')[0]);
  assert.equal(new Set(addresses).size, words.length, 'one address each');
  const context = await browser.newContext({ ...desktop, serviceWorkers: 'block' });
  await context.route(site + 'data/DATA/VX1LORVA.TXT', (route) => route.fulfill({ status: 200, body: volume }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const shows = async (address, word) => {
    const place = await page.waitForFunction(([wanted, w]) => {
      const at = window.reader.links && window.reader.links.place;
      return at && at.level === 2 && location.hash === '#/' + wanted && (window.reader.screenText || []).some((text) => text.includes(w)) && at;
    }, [address.replace(/@\d+$/, ''), word], { timeout: 30000 }).then((handle) => handle.jsonValue());
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true, address + ': no message');
    return place;
  };
  await page.goto(site + 'index.html?P=3&nosound#/' + addresses[0]);
  await shows(addresses[0], words[0]);
  // Each from the entry before it, so that each shows a screen of its own.
  for (const form of [(a) => a.replace(/@\d+$/, ''), (a) => a]) {
    for (const [i, address] of addresses.entries()) {
      await page.evaluate((a) => { location.hash = '#/' + a; }, form(address));
      await shows(form(address), words[i]);
    }
  }
  assert.deepEqual(errors, []);
  await context.close();
});
