// The page's keys and controls as a user meets them: keys typed faster than the reader takes them
// fill the modelled PC's 15-key buffer and the rest are lost, as in the window, while Ctrl-Break
// acts at once; the on-screen keys act on a tap, a click, Enter and Space, and repeat while held;
// a click or a tap on a row of the menu or the index selects it and a second one opens it.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, phone, headlessScreens, openPage: open, waitForScreen, waitForEnd,
        SCREEN_TIMEOUT_MS } = require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

// Keydowns as the browser would send them, all between two of the program's wait points.
const typeAtOnce = (page, keys) => page.evaluate((list) => {
  const canvas = document.getElementById('screen');
  for (const k of list) canvas.dispatchEvent(new KeyboardEvent('keydown', { ...k, bubbles: true, cancelable: true }));
}, keys);
const downs = (count) => Array.from({ length: count }, () => ({ key: 'ArrowDown' }));

test('a thousand keys at once keep only the 15 the buffer holds, and the keys after them act at once', async () => {
  const [index, fifteenDown, menu] = headlessScreens('queue', ['/P', '3'], [
    { keys: ['Enter'], pulsing: true },
    { keys: Array(15).fill('Down'), pulsing: true },
    { keys: ['Esc'] },
  ]);
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await page.keyboard.press('Enter');
  await waitForScreen(page, index, 'the first volume\'s index');
  const soundsBefore = await page.evaluate(() => window.reader.soundsStarted);
  // 1,000 Downs and an Esc: the Esc is the 1,001st key, lost with the others that did not fit.
  await typeAtOnce(page, [...downs(1000), { key: 'Escape' }]);
  await waitForScreen(page, fifteenDown, 'fifteen steps down, no more');
  await page.waitForTimeout(300);
  await waitForScreen(page, fifteenDown, 'still fifteen steps down');
  assert.equal(await page.evaluate(() => window.reader.soundsStarted) - soundsBefore, 15, 'a step sound for each key kept');
  await page.keyboard.press('Escape');
  await waitForScreen(page, menu, 'the next Esc leaves the index');
  assert.deepEqual(errors, []);
  await context.close();
});

test('Ctrl-Break behind a full buffer ends the reader before the keys waiting in it', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.reader.links && window.reader.links.place && window.reader.links.place.level === 1,
                             null, { timeout: SCREEN_TIMEOUT_MS });
  const soundsBefore = await page.evaluate(() => window.reader.soundsStarted);
  await typeAtOnce(page, [...downs(500), { key: 'c', ctrlKey: true }]);
  const ended = await waitForEnd(page);
  assert.equal(ended.code, 255);
  assert.ok(await page.evaluate(() => window.reader.soundsStarted) - soundsBefore <= 1, 'the waiting keys never acted');
  assert.deepEqual(errors, []);
  await context.close();
});

test('an on-screen key acts on a click, on Enter and Space while focused, and repeats while held', async () => {
  const [menu, oneDown, twoDown, threeDown] = headlessScreens('keys', ['/P', '3'],
                                                             [{ keys: [] }, { keys: ['Down'] }, { keys: ['Down'] }, { keys: ['Down'] }]);
  const { context, page, errors } = await openPage(desktop, '?P=3&keys');
  await waitForScreen(page, menu, 'the menu');
  const down = page.locator('#touch-keys button[data-key="ArrowDown"]');
  await down.click();
  await waitForScreen(page, oneDown, 'a mouse click');
  await down.focus();
  await page.keyboard.press('Enter');
  await waitForScreen(page, twoDown, 'Enter on the focused key');
  await page.keyboard.press(' ');
  await waitForScreen(page, threeDown, 'Space on the focused key');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.key), 'ArrowDown', 'the focus stays on the key');
  await page.locator('#touch-keys button[data-key="ArrowUp"]').evaluate((button) => button.click());
  await waitForScreen(page, twoDown, 'a click without a pointer (a screen reader\'s)');
  // Held: one step at the press, then more after the keyboard's repeat delay.
  const before = await page.evaluate(() => window.reader.soundsStarted);
  const box = await down.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForFunction((n) => window.reader.soundsStarted >= n + 3, before, { timeout: SCREEN_TIMEOUT_MS });
  await page.mouse.up();
  const after = await page.evaluate(() => window.reader.soundsStarted);
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => window.reader.soundsStarted), after, 'the repeat ends with the release');
  assert.deepEqual(errors, []);
  await context.close();
});

// The page point over pixel (x, y) of the program's 320 x 200 screen.
async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 320, y: box.y + (y + 0.5) * box.height / 200 };
}
// Menu row k has its top at 37 + 8 k; the index's rows from 8 down, 8 pixels each.
const menuRow = (k) => ({ x: 60, y: 37 + 8 * k + 4 });
const indexRow = (entry) => ({ x: 40, y: 8 + 8 * entry + 4 });  // while entry 0 is the first row

for (const [device, options] of [['a desktop', desktop], ['a phone', phone]]) {
  test(`on ${device} a click or a tap on a row selects it and a second one opens it, with the screens of the keys`, async () => {
    // In the third volume's index entry 21 is 17 Downs below the opening selection (three headings
    // between): more keys than the buffer holds if typed at once.
    const [rowThree, index, entry21, viewer21, back, viewer22] = headlessScreens('rows', ['/P', '3'], [
      { keys: ['Down', 'Down'] },
      { keys: ['Enter'], pulsing: true },
      { keys: Array(17).fill('Down'), pulsing: true },
      { keys: ['Enter'] },
      { keys: ['Esc'], pulsing: true },
      { keys: ['Down', 'Enter'] },
    ]);
    const { context, page, errors } = await openPage(options, '?P=3');
    await page.waitForFunction(() => window.reader.screenList && window.reader.screenList.rows.length === 10, null,
                               { timeout: SCREEN_TIMEOUT_MS });
    const press = async ({ x, y }) => {
      const point = await screenPoint(page, x, y);
      if (options.hasTouch) await page.touchscreen.tap(point.x, point.y);
      else await page.mouse.click(point.x, point.y);
    };
    await press(menuRow(3));
    await waitForScreen(page, rowThree, 'the third menu row selected');
    await press(menuRow(3));
    await waitForScreen(page, index, 'the third volume opened');
    await press(indexRow(21));
    await waitForScreen(page, entry21, 'entry 21 selected');
    await press(indexRow(21));
    await waitForScreen(page, viewer21, 'the entry opened');
    await page.keyboard.press('Escape');
    await waitForScreen(page, back, 'back in the index');
    // A click on a heading above it, or below the rows, changes nothing.
    await press(indexRow(16));
    await press({ x: 160, y: 196 });
    await page.waitForTimeout(300);
    await waitForScreen(page, back, 'still entry 21');
    if (!options.hasTouch) {
      // A double click on the last row: the index moves a row to keep one below the selection, and
      // the second click still opens the row the first one chose.
      const point = await screenPoint(page, indexRow(22).x, indexRow(22).y);
      await page.mouse.dblclick(point.x, point.y);
      await waitForScreen(page, viewer22, 'the last row opened by a double click');
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}
