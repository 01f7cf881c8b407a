// The viewer's cross-references on the page and the marking of a search's words: each reference is
// a real link in the text layer over its words (reached by Tab, opened by Enter as by the reader's
// own keys, the address bar following); a search hit opens at the line that holds the words, which
// are marked over the canvas until the next key.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, openPage: open, waitForScreen, headlessScreenAt } = require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);


test('a cross-reference is a link over its words: Tab reaches it and Enter opens it', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3#/vx1lorva/The%20Lantern');
  const links = page.locator('#text-layer a.cross-reference');
  await links.first().waitFor({ timeout: 30000 });
  assert.deepEqual(await links.evaluateAll((all) => all.map((a) => [a.textContent, a.getAttribute('href')])), [
    ['Ninefold Patience', '#/vx1lorva/Ninefold%20Patience'],
    ['The Lantern debate', '#/vx1lorva/The%20Lantern%20debate'],
  ]);
  await links.first().focus();
  await page.keyboard.press('Enter');
  await waitForScreen(page, headlessScreenAt('vx1lorva/Ninefold%20Patience'), 'the entry the reference names');
  await page.waitForFunction(() => location.hash === '#/vx1lorva/Ninefold%20Patience');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a hit opens at its line with the words marked until the next key', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await page.locator('#screen').focus();
  await page.keyboard.press('/');
  await page.keyboard.type('interceptors');
  const hit = page.locator('#search-results li a', { hasText: 'The Ninety-Seven Days' });
  await hit.waitFor({ timeout: 30000 });
  const address = await hit.getAttribute('href');
  assert.match(address, /^#\/vx1lorva\/The%20Ninety-Seven%20Days@\d+$/);
  await hit.click();
  await waitForScreen(page, headlessScreenAt(address.slice(2)), 'the entry at the hit\'s line');
  await page.waitForSelector('#text-layer.marking mark.query-word');
  assert.deepEqual(await page.locator('#text-layer mark.query-word').allTextContents(), ['interceptors']);
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => !document.querySelector('#text-layer.marking'));
  assert.deepEqual(errors, []);
  await context.close();
});
