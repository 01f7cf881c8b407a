// The reading list and the places read, kept in the browser: Ctrl+D and Keep in the viewer, the
// search field with nothing typed listing the reading list and the entries read last, the
// Continue link on the menu, the page's title, and storage that holds something else.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, openPage: open, waitForScreen, SCREEN_TIMEOUT_MS, headlessScreenAt } =
  require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

const lance = 'vx4lorva/The%20Lance%20drive';
const titleIs = (page, title) => page.waitForFunction((t) => document.title === t, title, { timeout: SCREEN_TIMEOUT_MS });
const cancels = (page, key) => page.evaluate((k) => {
  const event = new KeyboardEvent('keydown', { ...k, bubbles: true, cancelable: true });
  document.getElementById('screen').dispatchEvent(event);
  return event.defaultPrevented;
}, key);

test('Ctrl+D keeps the entry read, the empty search field lists what is kept and read, and Continue leads back', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3&nosound#/' + lance);
  await titleIs(page, 'The Lance drive \u2013 VEXL Lorva');
  const keep = page.locator('#keep-entry');
  assert.equal(await keep.isVisible(), true, 'Keep among the entry\'s tools');
  await page.keyboard.press('Control+d');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('On the reading list'));
  assert.equal(await keep.getAttribute('aria-pressed'), 'true');
  await page.keyboard.press('ArrowRight');  // the next entry, read too
  await page.waitForFunction((a) => location.hash !== '#/' + a, lance);
  const next = await page.evaluate(() => window.reader.links.place);
  await titleIs(page, next.title + ' \u2013 VEXL Lorva');
  assert.equal(await keep.getAttribute('aria-pressed'), 'false', 'the next entry is not kept');

  // The search field with nothing typed.
  await page.keyboard.press('/');
  await page.locator('#reading-lists').waitFor({ state: 'visible' });
  const lists = await page.evaluate(() => [...document.querySelectorAll('#reading-lists ol')]
    .map((list) => [...list.querySelectorAll('a')].map((a) => a.textContent)));
  assert.deepEqual(lists, [['The Lance drive'], [next.title, 'The Lance drive']]);
  const focused = () => page.evaluate(() => document.activeElement.id === 'search-field' ? 'the field' : document.activeElement.textContent);
  // Down and Up from link to link and back to the field, Esc from a link back to the reader.
  const walked = [];
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp']) {
    await page.keyboard.press(key);
    walked.push(await focused());
  }
  assert.deepEqual(walked, ['The Lance drive', next.title, 'The Lance drive', 'The Lance drive', next.title,
                            'The Lance drive', 'the field', 'the field']);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await page.locator('#search-results').isVisible(), false);
  await page.keyboard.press('/');
  await page.locator('#reading-lists').waitFor({ state: 'visible' });
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'The Lance drive');
  await page.keyboard.press('Enter');
  await waitForScreen(page, headlessScreenAt(lance), 'the kept entry, opened from the list');
  // Typing hides the lists for the hits.
  await page.keyboard.press('/');
  await page.keyboard.type('keth');
  await page.locator('#search-results li a').first().waitFor();
  assert.equal(await page.locator('#reading-lists').isVisible(), false);
  await page.keyboard.press('Escape');

  // A later visit at the menu: Continue shows the last place, and goes there only when followed.
  await page.goto(site + 'index.html?P=3&nosound');
  await page.waitForFunction(() => window.reader && window.reader.links && window.reader.links.place, null,
                             { timeout: SCREEN_TIMEOUT_MS });
  await titleIs(page, 'VEXL Lorva');
  const link = page.locator('#continue');
  await link.waitFor({ state: 'visible' });
  assert.equal(await link.textContent(), 'Continue: The Lance drive');
  assert.equal(await page.evaluate(() => window.reader.links.place.level), 0, 'still on the menu: no jump');
  assert.equal(await cancels(page, { key: 'd', ctrlKey: true }), false, 'Ctrl+D on the menu is the browser\'s');
  await link.click();
  await waitForScreen(page, headlessScreenAt(lance), 'Continue');
  assert.equal(await link.isVisible(), false, 'gone once reading');
  assert.equal(await page.locator('#keep-entry').getAttribute('aria-pressed'), 'true', 'kept across visits');
  await page.keyboard.press('Control+d');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Taken off'));
  assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('vxlorva.readingList'))), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('what else the browser holds under the page\'s names is left out, and nothing fails', async () => {
  const context = await browser.newContext(desktop);
  await context.addInitScript(() => {
    if (sessionStorage.getItem('planted')) return;
    sessionStorage.setItem('planted', '1');
    localStorage.setItem('vxlorva.readingList', '[1, null, {"address": "../../etc"}, {"address": "vx4lorva/X", "name": 7},' +
                         ' {"address": "vx4lorva/The%20Lance%20drive", "name": "The Lance drive"}]');
    localStorage.setItem('vxlorva.recent', '{not json');
    localStorage.setItem('vxlorva.lastAddress', '"javascript:alert(1)"');
    localStorage.setItem('vxlorva.muted', '"yes"');
    localStorage.setItem('vxlorva.sound', '42');
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site + 'index.html?P=3&nosound');
  // The reading list's script comes after the first frame.
  await page.waitForFunction(() => window.reader && window.reader.readingList, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.deepEqual(await page.evaluate(() => window.reader.readingList.list.map((e) => e.address)), ['vx4lorva/The%20Lance%20drive']);
  assert.deepEqual(await page.evaluate(() => window.reader.readingList.recent), []);
  assert.equal(await page.evaluate(() => window.reader.readingList.lastAddress), null);
  assert.equal(await page.locator('#continue').isVisible(), false);
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'false');
  assert.deepEqual(errors, []);
  await context.close();
});
