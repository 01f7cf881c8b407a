// The site kept for use without the network: after one visit the page starts offline with the same
// first screen and opens a volume, and says it is ready offline; a second build with one file
// changed waits until the page is reloaded by the notice's Reload, replaces the cache, and the page
// then runs the new build, also offline. And the first frame comes after at most 200 KB.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { root, serve, launch, desktop, headlessScreens, openPage, waitForScreen, scratch, SCREEN_TIMEOUT_MS } =
  require('./support.js');

let browser;
before(async () => { browser = await launch(); });
after(async () => { if (browser) await browser.close(); });

// Once the service worker controls the page, its cache holds the whole site.
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                                  { timeout: SCREEN_TIMEOUT_MS });
const cacheNames = (page) => page.evaluate(() => caches.keys());
const firstFrame = (page) => page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                                                  { timeout: SCREEN_TIMEOUT_MS });

test('after one visit the page starts offline with the same first screen, and a volume opens', async () => {
  const { server, site } = await serve();
  try {
    const [menu, index] = headlessScreens('offline', ['/P', '3'], [{ keys: [] }, { keys: ['Enter'] }]);
    const { context, page, errors } = await openPage(browser, site, desktop, '?P=3');
    await waitForScreen(page, menu, 'the menu online');
    await controlled(page);
    const build = await page.evaluate(() => window.reader.build);
    assert.deepEqual(await cacheNames(page), ['vxlorva-' + build]);
    // The page has said so.
    await page.waitForFunction(() => document.getElementById('notice-text').textContent ===
                               'Ready for use offline.', null, { timeout: SCREEN_TIMEOUT_MS });

    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await waitForScreen(page, menu, 'the menu offline');
    await page.keyboard.press('Enter');
    await waitForScreen(page, index, 'the first volume\'s index offline');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    server.kill();
  }
});

test('a second build with one file changed replaces the cache at the next visit', async () => {
  const folder = path.join(scratch, 'site');
  fs.cpSync(path.join(root, 'build', 'web'), folder, { recursive: true });
  const { server, site } = await serve(folder);
  try {
    const { context, page } = await openPage(browser, site, desktop, '?P=3&nosound');
    await controlled(page);
    const first = await page.evaluate(() => window.reader.build);

    fs.appendFileSync(path.join(folder, 'page.css'), '\n/* the second build */\n');
    execFileSync('node', [path.join(root, 'web', 'tools', 'web_site.js'), folder], { stdio: 'ignore' });
    const second = /"build":"([0-9a-f]+)"/.exec(fs.readFileSync(path.join(folder, 'site.js'), 'utf8'))[1];
    assert.notEqual(second, first, 'a new build\'s name');

    // The next visit finds the new worker, which fills its cache and waits while the old build
    // reads; the page says so, and Reload lets it take over and remove the old cache. (The page asks
    // for the worker once its data pack is in; Chromium may hold that check back for a minute after
    // a reload.)
    await page.reload();
    await page.locator('#notice-button').waitFor({ state: 'visible', timeout: 3 * SCREEN_TIMEOUT_MS });
    assert.equal(await page.locator('#notice-text').textContent(), 'A new version is ready.');
    assert.equal(await page.evaluate(() => window.reader.build), first, 'the old build reads on meanwhile');
    await Promise.all([page.waitForNavigation(), page.locator('#notice-button').click()]);
    const deadline = Date.now() + 3 * SCREEN_TIMEOUT_MS;
    let names = [];
    while (Date.now() < deadline) {
      names = await cacheNames(page);
      if (names.length === 1 && names[0] === 'vxlorva-' + second) break;
      await page.waitForTimeout(100);
    }
    assert.deepEqual(names, ['vxlorva-' + second], 'the new build\'s cache, and only it');
    await page.reload();
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.reader.build), second);

    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.reader.build), second);
    assert.match(await page.evaluate(() => fetch('page.css').then((r) => r.text())), /the second build/);
    await context.close();
  } finally {
    server.kill();
  }
});

// The bytes of the files as the server sent them (compressed), before the first frame; the program
// is three quarters of them.
const FIRST_FRAME_BYTES = 200 * 1024;
test('the first frame comes after at most 200 KB from the server', async () => {
  const { server, site } = await serve();
  try {
    for (const picture of ['1', '3', '8']) {
      const { context, page } = await openPage(browser, site, { ...desktop, serviceWorkers: 'block' }, '?P=' + picture);
      const loaded = await page.evaluate(() => {
        const before = window.reader.firstFrameMs;
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        return entries.filter((e) => e.responseEnd <= before)
          .map((e) => ({ name: e.name.replace(location.origin, ''), bytes: e.encodedBodySize }));
      });
      const total = loaded.reduce((sum, e) => sum + e.bytes, 0);
      assert.ok(total <= FIRST_FRAME_BYTES, `title picture ${picture}: ${total} bytes before the first frame: ${JSON.stringify(loaded)}`);
      assert.ok(loaded.some((e) => e.name.endsWith('vxlorva.wasm')), 'the program among them');
      assert.ok(!loaded.some((e) => /VX1LORVA/.test(e.name)), 'no volume among them');
      await context.close();
    }
  } finally {
    server.kill();
  }
});
