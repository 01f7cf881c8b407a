// The site in a real browser (Debian's chromium, headless, driven through playwright-core): the
// same keys as a headless run give the same pixels on the canvas as the headless host's
// screenshots, typed on a keyboard and tapped on the on-screen keys of an emulated phone; a step
// sound starts a WebAudio source; Esc and Ctrl-Break end the program and the page says so; the
// console stays free of errors.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, phone, headlessScreens, openPage: open, waitForScreen, waitForEnd } =
  require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

// Over the menu, an index and the viewer and back, with keys the on-screen row has too.
const walk = [
  { keys: [], label: 'the topic menu' },
  { keys: ['Down', 'Down'], label: 'the menu, two rows down' },
  { keys: ['Up', 'Up', 'Enter'], label: 'the first volume\'s index', pulsing: true },
  { keys: ['Down', 'Down', 'Down', 'PgDn', 'Up'], label: 'the index further down', pulsing: true },
  { keys: ['Enter'], label: 'the viewer' },
  { keys: ['PgDn', 'Down', 'Right'], label: 'the viewer on the next entry' },
  { keys: ['End', 'Left', 'Home'], label: 'the viewer on the entry before' },
  { keys: ['Esc'], label: 'back in the index', pulsing: true },
  { keys: ['Esc'], label: 'back in the menu' },
];
const pageKeyNames = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp',
                       PgDn: 'PageDown', Home: 'Home', End: 'End', Enter: 'Enter', Esc: 'Escape' };

async function walkThrough(page, press) {
  const screens = headlessScreens('walk', ['/P', '3'], walk);
  for (const [index, step] of walk.entries()) {
    for (const key of step.keys) await press(pageKeyNames[key]);
    await waitForScreen(page, screens[index], step.label);
  }
  await press('Escape');
  return waitForEnd(page);
}

test('keys typed on the page give the headless host\'s screens, a sound, and Esc ends the program', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  assert.equal(await page.locator('#touch-keys').isVisible(), false, 'no on-screen keys beside a keyboard');
  const size = await page.locator('#screen').boundingBox();
  assert.deepEqual([size.width, size.height], [960, 720], 'three times 320 x 240 fits 1280 x 800');

  const ended = await walkThrough(page, (key) => page.keyboard.press(key));
  assert.equal(ended.code, 0);
  assert.ok(ended.shown && ended.text.includes('exit code 0'), ended.text);
  const sound = await page.evaluate(() => window.reader);
  assert.ok(sound.soundsStarted > 0, 'a WebAudio source started for a step');
  assert.equal(sound.lastSound.rate, 11111);
  assert.equal(sound.lastSound.volume, 0xdd);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Ctrl-Break ends the program with exit code 255 and the page says so', async () => {
  const { context, page, errors } = await openPage({ viewport: { width: 800, height: 600 } }, '?P=2&nosound');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+c');
  const ended = await waitForEnd(page);
  assert.equal(ended.code, 255);
  assert.equal(ended.message.trim(), '^C');
  assert.ok(ended.shown && ended.text.includes('exit code 255'), ended.text);
  assert.equal(await page.evaluate(() => window.reader.soundsStarted), 0, '/NOSOUND from the query string');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a fatal error report ends on the page with its message', async () => {
  // A heap too small for the first volume: the loader's fatal error report.
  const short = await openPage({ viewport: { width: 800, height: 600 } }, '?P=3&--heap=100000');
  await short.page.keyboard.press('Enter');
  const report = await waitForEnd(short.page);
  assert.equal(report.code, 1);
  assert.equal(report.message.trim(), 'Not enough memory!');
  assert.equal(await short.page.locator('#message-report').textContent(), 'Not enough memory!');
  assert.deepEqual(short.errors, []);
  await short.context.close();

});

test('on a phone the on-screen keys give the same screens', async () => {
  const { context, page, errors } = await openPage(phone, '?P=3');
  assert.equal(await page.locator('#touch-keys').isVisible(), true, 'the on-screen keys show on a touch screen');
  const size = await page.locator('#screen').boundingBox();
  // No whole multiple of 320 x 240 device pixels comes near the phone's 1170 across: as wide as fits.
  assert.ok(size.width >= 0.9 * 390 && size.x >= 0 && size.x + size.width <= 390, 'nine tenths of the phone\'s width');
  assert.ok(Math.abs(size.height - size.width * 3 / 4) < 0.5, 'at 4:3');
  for (const button of await page.locator('#touch-keys button').all()) {
    const box = await button.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, 'a key large enough for a thumb');
  }

  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.documentElement.classList.contains('sideways'));
  const sideways = await page.locator('#screen').boundingBox();
  const keys = await page.locator('#touch-keys').boundingBox();
  assert.deepEqual([Math.round(sideways.width * 3), Math.round(sideways.height * 3)], [1280, 960],
                   'on its side four times 320 x 240 device pixels fits beside the keys');
  assert.ok(sideways.x + sideways.width <= keys.x + 1 && keys.x + keys.width <= 844, 'with the keys beside it');
  await page.setViewportSize({ width: 390, height: 844 });

  const ended = await walkThrough(page, (key) => page.locator(`#touch-keys button[data-key="${key}"]`).tap());
  assert.equal(ended.code, 0);
  assert.ok((await page.evaluate(() => window.reader.soundsStarted)) > 0, 'a tap starts the sound too');
  assert.deepEqual(errors, []);
  await context.close();
});
