// The page's settings, each kept between visits: a steady selection (from prefers-reduced-motion, or
// by hand), Mute, and the menu's own sound switch.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, headlessScreens, openPage: open, waitForScreen, canvasDigest,
        SCREEN_TIMEOUT_MS } = require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

// The distinct pictures the canvas shows in `ms`.
async function picturesIn(page, ms) {
  const seen = new Set();
  const end = Date.now() + ms;
  while (Date.now() < end) {
    seen.add(await canvasDigest(page));
    await page.waitForTimeout(15);
  }
  return seen.size;
}

test('prefers-reduced-motion gives a steady selection, and the switch holds or frees the pulse', async () => {
  const [index] = headlessScreens('steady', ['/P', '3'], [{ keys: ['Enter'] }]);
  const { context, page, errors } = await openPage({ ...desktop, reducedMotion: 'reduce' }, '?P=3&nosound');
  const button = page.locator('#steady-selection');
  assert.equal(await button.getAttribute('aria-pressed'), 'true');
  await page.keyboard.press('Enter');
  await waitForScreen(page, index, 'the index as it opens');
  assert.equal(await picturesIn(page, 1000), 1, 'one picture while held');
  await button.click();  // free the pulse again, by hand
  assert.ok(await picturesIn(page, 1000) > 3, 'the selection pulses');
  await context.close();

  // Without the preference it pulses; the switch by hand holds it, and is kept for the next visit.
  const plain = await openPage(desktop, '?P=3&nosound');
  assert.equal(await plain.page.locator('#steady-selection').getAttribute('aria-pressed'), 'false');
  await plain.page.keyboard.press('Enter');
  assert.ok(await picturesIn(plain.page, 1000) > 3, 'the selection pulses');
  await plain.page.locator('#steady-selection').click();
  await plain.page.waitForTimeout(100);
  assert.equal(await picturesIn(plain.page, 1000), 1, 'held by hand');
  await plain.page.reload();
  await plain.page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await plain.page.locator('#steady-selection').getAttribute('aria-pressed'), 'true', 'kept');
  assert.deepEqual([...errors, ...plain.errors], []);
  await plain.context.close();
});

test('Mute silences the page and is kept; the menu\'s sound switch is kept for the next visit', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  const started = () => page.evaluate(() => window.reader.soundsStarted);
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => window.reader.soundsStarted > 0, null, { timeout: SCREEN_TIMEOUT_MS });
  await page.locator('#mute').click();
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true');
  const before = await started();
  await page.locator('#screen').focus();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  assert.equal(await started(), before, 'no clip while muted');
  await page.reload();
  await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true', 'still muted after a reload');
  await page.locator('#mute').click();

  // The menu's row 9 switches the sound off; the next visit starts with it off, as ?nosound would.
  const soundSays = () => page.evaluate(() => window.reader.screenText.find((t) => t.startsWith('SOUND IS')));
  await page.waitForFunction(() => window.reader.screenText.includes('SOUND IS ON'), null, { timeout: SCREEN_TIMEOUT_MS });
  await page.locator('#screen').focus();
  for (let i = 0; i < 8; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.reader.screenText.includes('SOUND IS OFF'), null, { timeout: SCREEN_TIMEOUT_MS });
  await page.reload();
  await page.waitForFunction(() => window.reader && window.reader.screenText && window.reader.screenText.length > 0, null,
                             { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await soundSays(), 'SOUND IS OFF', 'remembered');
  const [menuWithoutSound] = headlessScreens('nosound', ['/P', '3', '/NOSOUND'], [{ keys: [] }]);
  await waitForScreen(page, menuWithoutSound, 'the menu as /NOSOUND gives it');
  assert.deepEqual(errors, []);
  await context.close();
});
