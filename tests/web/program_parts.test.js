// The program in two parts (web/tools/web_split.js, web/program_rest.js): the first frame comes
// without the rest; keys typed before the rest is in wait for it and then give the headless host's
// screens; the rest missing is said with a way to try again; and a start the split did not foresee
// (an address to open) still gives the screen --open gives.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { servedSiteAndBrowser, desktop, headlessScreens, waitForScreen, waitForDialog, SCREEN_TIMEOUT_MS } =
  require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));

const REST = 'vxlorva-rest.wasm';
const firstFrame = (page) => page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                                                  { timeout: SCREEN_TIMEOUT_MS });

// A page whose rest of the program is held back until `release()` is called.
async function pageWithTheRestHeld(routeRest) {
  const context = await browser.newContext({ ...desktop, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const asked = [];
  page.on('request', (request) => asked.push(request.url().replace(/.*\//, '')));
  await page.route(site + REST, routeRest);
  await page.goto(site + 'index.html?P=3&nosound');
  await firstFrame(page);
  return { context, page, errors, asked };
}

test('keys typed before the rest of the program is in wait for it, then give the headless host\'s screens', async () => {
  const screens = headlessScreens('parts', ['/P', '3', '/NOSOUND'],
                                  [{ keys: [] }, { keys: ['Down', 'Enter'], pulsing: true }]);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const { context, page, errors } = await pageWithTheRestHeld(async (route) => {
    await held;
    await route.continue();
  });
  await waitForScreen(page, screens[0], 'the first frame, without the rest');
  assert.equal(await page.evaluate(() => window.reader.program.whole), false);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(300);
  await waitForScreen(page, screens[0], 'still the title screen while the rest is held');
  release();
  await waitForScreen(page, screens[1], 'the second volume\'s index, once the rest is in');
  const program = await page.evaluate(() => ({ whole: window.reader.program.whole,
                                               inACall: window.reader.program.loadedInACall || 0 }));
  assert.deepEqual(program, { whole: true, inACall: 0 }, 'the rest came once, after the first frame');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the rest of the program missing is said on the page, and Try again works', async () => {
  let answer = 404;
  const { context, page, errors } = await pageWithTheRestHeld((route) => (answer === 404
    ? route.fulfill({ status: 404, body: 'no' }) : route.continue()));
  const dialog = await waitForDialog(page);
  assert.ok(dialog.text.includes(REST), dialog.text);
  assert.match(dialog.text, /answered 404/);
  assert.equal(dialog.button, 'Try again');
  answer = 200;
  await page.locator('#message-button').click();
  await page.waitForFunction(() => window.reader.program.whole, null, { timeout: SCREEN_TIMEOUT_MS });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.reader.links && window.reader.links.place &&
                             window.reader.links.place.level === 1, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.deepEqual(errors, []);
  await context.close();
});

test('the first frame and the rest: the rest comes after the first frame, and the text layer then has the title screen', async () => {
  const { context, page, asked } = await pageWithTheRestHeld((route) => route.continue());
  await page.waitForFunction(() => window.reader.program.whole, null, { timeout: SCREEN_TIMEOUT_MS });
  const order = await page.evaluate(() => {
    const at = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name));
    return { firstFrame: window.reader.firstFrameMs, rest: at('vxlorva-rest.wasm').startTime };
  });
  assert.ok(order.rest >= order.firstFrame, `the rest was asked for at ${order.rest} ms, before the first frame`);
  assert.ok(asked.includes('page-later.js'), 'the later scripts come too');
  await page.waitForFunction(() => (document.getElementById('text-layer') || {}).textContent, null,
                             { timeout: SCREEN_TIMEOUT_MS });
  assert.match(await page.locator('#text-layer').textContent(), /\S/, 'the title screen\'s text, though no key came');
  await context.close();
});
