// The page as a web user meets it, on a desktop and on a phone: the browser's own keys pass
// through, the end dialog answers the keyboard, reports stay on the screen and keep their columns,
// the query string takes only its own words, a missing file of the site says which and lets one try
// again, the frame takes the largest size that fits, the page zooms, controls are large enough and
// clear of each other and of the dialog, the page says what it is, and a silent reader makes no
// audio context.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { root, scratch, serve, servedSiteAndBrowser, desktop, phone, openPage: open, waitForEnd, waitForDialog,
        SCREEN_TIMEOUT_MS } = require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

// Whether the page cancels a key: a keydown as the browser would send it, on the canvas.
const cancels = (page, key) => page.evaluate((k) => {
  const event = new KeyboardEvent('keydown', { ...k, bubbles: true, cancelable: true });
  document.getElementById('screen').dispatchEvent(event);
  return event.defaultPrevented;
}, key);

const browserKeys = [
  { key: 'F5' }, { key: 'r', ctrlKey: true }, { key: 'R', ctrlKey: true, shiftKey: true }, { key: 'f', ctrlKey: true },
  { key: 'l', ctrlKey: true }, { key: 'p', ctrlKey: true }, { key: 'd', ctrlKey: true }, { key: 'F11' },
  { key: 'F12' }, { key: 'Tab' }, { key: 'Tab', shiftKey: true }, { key: 'Backspace' }, { key: 'a' },
  { key: ' ' }, { key: 'ArrowDown', shiftKey: true }, { key: 'ArrowLeft', altKey: true }, { key: 'Home', ctrlKey: true },
];
const readerKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End'].map((key) => ({ key }));
const describe = (k) => [k.ctrlKey && 'Ctrl', k.altKey && 'Alt', k.shiftKey && 'Shift', k.key].filter(Boolean).join('+');

test('the page takes only the keys the reader acts on, only while it runs; the rest keep their meaning', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3&nosound');
  for (const key of browserKeys) assert.equal(await cancels(page, key), false, describe(key) + ' is the browser\'s');
  for (const key of readerKeys) assert.equal(await cancels(page, key), true, describe(key) + ' is the reader\'s');
  // A key aimed at a control of the page is the control's.
  assert.equal(await page.evaluate(() => {
    const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    document.getElementById('show-keys').dispatchEvent(event);
    return event.defaultPrevented;
  }), false, 'Enter on a button of the page');
  // Ctrl+C copies selected text; without a selection it is Ctrl-Break.
  await page.evaluate(() => getSelection().selectAllChildren(document.querySelector('#about p')));
  assert.equal(await cancels(page, { key: 'c', ctrlKey: true }), false, 'Ctrl+C with text selected');
  assert.equal(await page.evaluate(() => window.reader.running), true);
  await page.evaluate(() => getSelection().removeAllRanges());
  assert.equal(await cancels(page, { key: 'c', ctrlKey: true }), true, 'Ctrl+C with nothing selected');
  const ended = await waitForEnd(page);
  assert.equal(ended.code, 255);
  // Once the program has ended, no key is the page's.
  for (const key of [...readerKeys, { key: 'Enter' }, { key: 'Escape' }]) {
    assert.equal(await cancels(page, key), false, describe(key) + ' after the end');
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('Alt+Enter switches full screen on and off', async () => {
  const { context, page } = await openPage(desktop, '?P=3&nosound');
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.equal(await page.evaluate(() => window.reader.running), true, 'the program never saw the Enter');
  await context.close();
});

for (const key of ['Enter', 'Space']) {
  test(`the end dialog has the focus on its button, and ${key} starts again`, async () => {
    const { context, page } = await openPage(desktop, '?P=3&nosound');
    await page.keyboard.press('Escape');
    const ended = await waitForEnd(page);
    assert.equal(ended.code, 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'message-button');
    await Promise.all([page.waitForNavigation(), page.keyboard.press(key)]);
    await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                               { timeout: SCREEN_TIMEOUT_MS });
    assert.equal(await page.evaluate(() => window.reader.ended), null, 'a new run');
    await context.close();
  });
}

// The dialog and its button inside the viewport, its report scrolled inside it, left-aligned.
async function dialogFits(page, viewport) {
  const box = await page.locator('#message').boundingBox();
  const button = await page.locator('#message-button').boundingBox();
  for (const [what, b] of [['the dialog', box], ['its button', button]]) {
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= viewport.width && b.y + b.height <= viewport.height,
              `${what} inside the viewport: ${JSON.stringify(b)}`);
  }
  return page.evaluate(() => {
    const pre = document.getElementById('message-report');
    const style = getComputedStyle(pre);
    return { scrolls: pre.scrollHeight > pre.clientHeight, textAlign: style.textAlign, whiteSpace: style.whiteSpace,
             overflows: pre.scrollWidth > pre.clientWidth || document.getElementById('message').scrollWidth >
                        document.getElementById('message').clientWidth };
  });
}

test('a long report on a phone stays inside the screen, scrolls in the dialog, and wraps what is wider than it', async () => {
  const { context, page } = await openPage(phone, '?P=3&nosound');
  const lines = Array.from({ length: 120 }, (_, i) => `line ${String(i).padStart(3)}   column two   column three`);
  await page.evaluate((text) => window.reader.pageCalls.ended(1, text), lines.join('\n'));
  const shown = await dialogFits(page, phone.viewport);
  assert.deepEqual(shown, { scrolls: true, textAlign: 'left', whiteSpace: 'pre-wrap', overflows: false });
  assert.equal(await page.locator('#message-report').textContent(), lines.join('\n'));
  await context.close();

  // The program's own refusal of a value: its line, then the page's list of what it takes.
  const heap = { context: await browser.newContext(phone) };
  heap.page = await heap.context.newPage();
  await heap.page.goto(site + 'index.html?--heap=-1');
  const report = await waitForDialog(heap.page);
  assert.match(report.report, /^vxlorva: --heap wants a number of bytes/);
  assert.match(report.report, /\?P=N/);
  assert.doesNotMatch(report.report, /--keys|--scale|--headless/);
  assert.equal((await dialogFits(heap.page, phone.viewport)).overflows, false, 'the refusal wraps to the phone');
  await heap.context.close();

  // The page's own lists wrap to a phone too.
  for (const query of ['?--help', '?colour=red']) {
    const other = await browser.newContext(phone);
    const page2 = await other.newPage();
    await page2.goto(site + 'index.html' + query);
    await waitForDialog(page2);
    assert.equal((await dialogFits(page2, phone.viewport)).overflows, false, query);
    await other.close();
  }
});

test('the query string takes only the page\'s words; anything else is refused with the list, and ?--help shows it', async () => {
  for (const query of ['?--keys=Esc', '?--scale=2', '?--fullscreen', '?--headless', '?--data=x', '?colour=red',
                       '?nosound=1', '?P=3&--heap']) {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(request.url()));
    await page.goto(site + 'index.html' + query);
    const dialog = await waitForDialog(page);
    assert.match(dialog.heading, /does not take/, query);
    assert.match(dialog.report, /\?P=N[\s\S]*\?nosound[\s\S]*\?--heap=BYTES[\s\S]*\?keys[\s\S]*\?--help/, query);
    // The program is fetched while the page loads (index.html preloads it), but not started.
    assert.equal(await page.evaluate(() => window.Module), undefined, query + ': nothing is started');
    assert.ok(!asked.some((url) => url.endsWith('vxlorva-rest.wasm') || url.includes('/data/DATA/')),
              query + ': nothing is started');
    await context.close();
  }
  const { page, context } = await (async () => {
    const c = await browser.newContext(desktop);
    const p = await c.newPage();
    await p.goto(site + 'index.html?--help');
    return { page: p, context: c };
  })();
  const help = await waitForDialog(page);
  assert.match(help.report, /\?--heap=BYTES/);
  assert.doesNotMatch(help.text + help.heading, /exit code/);
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
  await context.close();
});

// A file of the site answering 404, or not at all: the page names it and why, and its button tries
// again. The volume is asked for only when the program opens it.
const failures = [
  { file: 'site.js', status: 404 },
  { file: 'vxlorva.js', status: 404 },
  { file: 'vxlorva.wasm', status: 404 },
  { file: 'vxlorva.wasm', abort: true },
  { file: 'data/lbm/FONT.LBM', status: 404 },
  { file: 'data/lbm/9.lbm', status: 404 },
  { file: 'data/DATA/VX1LORVA.TXT', status: 404, keys: ['Enter'] },
  { file: 'data/DATA/VX1LORVA.TXT', abort: true, keys: ['Enter'] },
];
for (const failure of failures) {
  test(`${failure.file} ${failure.abort ? 'without an answer' : 'answering ' + failure.status} is said on the page, and Try again works`, async () => {
    const context = await browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const route = (r) => (failure.abort ? r.abort('connectionrefused') : r.fulfill({ status: failure.status, body: 'no' }));
    await page.route(site + failure.file, route);
    await page.goto(site + 'index.html?P=3&nosound');
    for (const key of failure.keys || []) {
      await page.waitForFunction(() => window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
      await page.keyboard.press(key);
    }
    const dialog = await waitForDialog(page);
    assert.ok(dialog.text.includes(failure.file.split('/').pop()), dialog.text);
    assert.match(dialog.text, failure.abort ? /did not answer|offline/ : new RegExp('answered ' + failure.status), dialog.text);
    assert.equal(dialog.button, 'Try again');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'message-button');

    await page.unroute(site + failure.file, route);
    await page.locator('#message-button').click();
    if (failure.keys) {
      // The program was waiting for the volume: it goes on into the index.
      await page.waitForFunction(() => !document.getElementById('message').open && window.reader.running);
    } else {
      await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                                 { timeout: SCREEN_TIMEOUT_MS });
    }
    assert.equal(await page.evaluate(() => window.reader.ended), null);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// The site sends the page's scripts as one file (web/tools/web_site.js).
test('the page\'s scripts missing: the page says so', async () => {
  const context = await browser.newContext(desktop);
  const page = await context.newPage();
  await page.route(site + 'page-bundle.js', (r) => r.fulfill({ status: 404, body: 'no' }));
  await page.goto(site + 'index.html');
  await page.waitForFunction(() => document.getElementById('status').textContent
    .includes('page-bundle.js could not be loaded'));
  await context.close();
});

// The frame at 4:3 as large as fits beside or under the words about the page and the on-screen keys:
// at a whole multiple of 320 x 240 device pixels where one comes within a tenth of that, else at the
// largest size that fits.
const sizes = [
  { viewport: { width: 1920, height: 970 }, frame: [1280, 960] },
  { viewport: { width: 1280, height: 800 }, frame: [960, 720] },
  { viewport: { width: 800, height: 600 }, frame: [724, 543] },      // 640 x 480 is too far below
  { viewport: { width: 1000, height: 700 }, frame: [856, 642] },
  { viewport: { width: 1000, height: 700 }, deviceScaleFactor: 2, frame: [800, 600] },
  { ...phone, frame: [389.33, 292] },                                   // the phone's width
  { viewport: { width: 320, height: 240 }, frame: [244, 183] },       // only the row of controls above it
];
const inside = (box, viewport) => box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
                                  box.y + box.height <= viewport.height + 0.5;
test('the frame takes the largest 4:3 size that fits, at a whole multiple of device pixels where one is near', async () => {
  for (const size of sizes) {
    const { frame, ...options } = size;
    const { context, page } = await openPage(options, '?P=3&nosound');
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual([box.width, box.height].map((v) => Math.round(v * 100) / 100), frame, JSON.stringify(options));
    assert.ok(inside(box, options.viewport), 'inside the viewport');
    assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]),
                     [options.viewport.width, options.viewport.height], 'the page itself fits the window');
    await context.close();
  }
});

// The browser's zoom steps at 1366 x 768, on one page: the frame kept 960 x 720 device pixels to
// 150 % and then fell to 640 x 480 and to 320 x 240. Now each step's frame is at least as large as
// the one before: once the zoomed controls would take room from it, they go below it, where the
// page scrolls to them; zooming out lays the page out as a first visit at that zoom does.
test('zooming in never makes the frame smaller: each step is at least as large as the one before', async () => {
  const { context, page } = await openPage({ viewport: { width: 1366, height: 768 } }, '?P=3&nosound');
  const cdp = await context.newCDPSession(page);
  const zoomTo = async (zoom) => {
    const viewport = { width: Math.floor(1366 / zoom), height: Math.floor(768 / zoom) };
    await cdp.send('Emulation.setDeviceMetricsOverride', { ...viewport, deviceScaleFactor: zoom, mobile: false });
    await page.waitForFunction(([w, r]) => window.innerWidth === w && Math.abs(window.devicePixelRatio - r) < 0.01, [viewport.width, zoom]);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    return viewport;
  };
  const layout = () => page.evaluate(() => {
    const frame = document.getElementById('screen').getBoundingClientRect();
    const tools = document.getElementById('tools').getBoundingClientRect();
    return { x: frame.x, y: frame.y, width: frame.width, height: frame.height, toolsTop: tools.top,
             frameBottom: frame.bottom, name: document.documentElement.dataset.layout };
  });
  let before = null;
  const steps = [];
  for (const zoom of [1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3]) {
    const viewport = await zoomTo(zoom);
    const box = await layout();
    const device = Math.round(box.width * zoom);
    steps.push(device);
    assert.ok(inside(box, viewport), `${zoom * 100} %: inside the viewport: ${JSON.stringify(box)}`);
    if (before !== null) assert.ok(device >= before, `${zoom * 100} %: ${device} after ${before}`);
    if (box.name === 'below') assert.ok(box.toolsTop >= box.frameBottom, `${zoom * 100} %: the controls below the frame`);
    before = device;
  }
  assert.deepEqual(steps, Array(8).fill(960), 'a whole multiple kept at every step');
  // Zooming out again: the controls above the frame and the page inside the window, as at first.
  await zoomTo(1.75);
  await zoomTo(1);
  const back = await layout();
  assert.notEqual(back.name, 'below');
  assert.equal(Math.round(back.width), 960);
  assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]),
                   [1366, 768], 'the page fits the window again');
  await context.close();
});

test('a phone can zoom the page, and the on-screen keys work while it is zoomed', async () => {
  const { context, page } = await openPage(phone, '?P=3&nosound');
  const viewport = await page.locator('meta[name="viewport"]').getAttribute('content');
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale/);
  const touch = await page.evaluate(() => ({
    page: getComputedStyle(document.body).touchAction, root: getComputedStyle(document.documentElement).touchAction,
    key: getComputedStyle(document.querySelector('#touch-keys button')).touchAction }));
  assert.deepEqual(touch, { page: 'auto', root: 'auto', key: 'none' });
  // Two fingers spread over the on-screen keys, then a tap on Down where it shows on the zoomed screen.
  const down = page.locator('#touch-keys button[data-key="ArrowDown"]');
  const key = await down.boundingBox();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.synthesizePinchGesture', { x: key.x + key.width / 2, y: key.y + key.height / 2, scaleFactor: 2,
                                                   gestureSourceType: 'default' });
  await page.waitForFunction(() => window.visualViewport.scale > 1.5, null, { timeout: SCREEN_TIMEOUT_MS });
  let drawn = 0;
  await page.exposeFunction('countFrame', () => { drawn += 1; });
  await page.evaluate(() => window.reader.on('frame', () => window.countFrame()));
  const at = await down.evaluate((button) => {
    const r = button.getBoundingClientRect();
    const seen = window.visualViewport;
    return { x: (r.x + r.width / 2 - seen.offsetLeft) * seen.scale, y: (r.y + r.height / 2 - seen.offsetTop) * seen.scale,
             scale: seen.scale };
  });
  assert.ok(at.x > 0 && at.x < 390 && at.y > 0 && at.y < 844, 'Down shows on the zoomed screen: ' + JSON.stringify(at));
  // The protocol's touch points are CSS pixels from the zoomed view's corner.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x / at.scale, y: at.y / at.scale }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  while (drawn === 0 && Date.now() < deadline) await page.waitForTimeout(20);
  assert.ok(drawn > 0, 'a tap on Down while zoomed moved the selection');
  await context.close();
});

// Every control of the page, as its box on the screen.
const controlBoxes = (page) => page.evaluate(() => [...document.querySelectorAll('button, summary, input, select, a[href], textarea')]
  .filter((element) => element.checkVisibility ? element.checkVisibility({ checkVisibilityCSS: true })
                                               : element.offsetParent !== null)
  .map((element) => {
    const r = element.getBoundingClientRect();
    return { name: element.id || element.dataset.key || element.textContent.trim(), inDialog: !!element.closest('dialog'),
             x: r.x, y: r.y, width: r.width, height: r.height };
  }));
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('every control is at least 44 x 44 CSS px, none lies over another, and none over the dialog', async () => {
  for (const options of [desktop, phone, { ...phone, viewport: { width: 844, height: 390 } }]) {
    const { context, page } = await openPage(options, '?P=3&nosound');
    const boxes = await controlBoxes(page);
    assert.ok(boxes.length >= (options.hasTouch ? 11 : 1), JSON.stringify(boxes.map((b) => b.name)));
    for (const box of boxes) assert.ok(box.width >= 44 && box.height >= 44, `${box.name}: ${box.width} x ${box.height}`);
    for (const [i, a] of boxes.entries()) {
      for (const b of boxes.slice(i + 1)) assert.ok(!overlap(a, b), `${a.name} and ${b.name} overlap`);
    }
    if (options.hasTouch) {
      // The keys fold away and come back with the same button.
      await page.locator('#show-keys').tap();
      assert.equal(await page.locator('#touch-keys').isVisible(), false);
      assert.equal(await page.locator('#show-keys').isVisible(), true, 'the way back stays');
      await page.locator('#show-keys').tap();
      assert.equal(await page.locator('#touch-keys').isVisible(), true);
    }
    await page.keyboard.press('Escape');
    await waitForEnd(page);
    const dialog = await page.locator('#message').boundingBox();
    for (const box of await controlBoxes(page)) {
      if (box.inDialog) assert.ok(box.width >= 44 && box.height >= 44, `${box.name} in the dialog`);
      else assert.ok(!overlap(box, dialog), `${box.name} lies over the dialog`);
    }
    await context.close();
  }
});

test('the page says what it is, with the package\'s icon as favicon and app icon; on a phone the words fold', async () => {
  const { context, page } = await openPage(desktop, '?P=3&nosound');
  assert.equal(await page.locator('h1').textContent(), 'VEXL Lorva');
  assert.equal(await page.locator('#about p').isVisible(), true);
  assert.match(await page.locator('#about p').textContent(), /Enter[\s\S]*Esc[\s\S]*PgUp/);
  await page.waitForFunction(() => document.querySelector('link[rel="icon"]').href.endsWith('.png'));
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const response = await fetch(link.href);
    const bytes = new Uint8Array(await response.arrayBuffer());
    return [...bytes.slice(0, 24)];
  });
  assert.deepEqual(icon.slice(1, 4), [0x50, 0x4e, 0x47], 'a PNG');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const answer = await fetch(link.href);
    const text = await answer.json();
    const sizes = [];
    for (const icon of [...text.icons, ...text.screenshots]) {
      const response = await fetch(new URL(icon.src, link.href));
      const bytes = new DataView(await response.arrayBuffer());
      sizes.push([icon.sizes, bytes.getUint32(16) + 'x' + bytes.getUint32(20)]);
    }
    const shortcuts = [];
    for (const shortcut of text.shortcuts) shortcuts.push(new URL(shortcut.url, link.href).hash);
    return { display: text.display, theme: text.theme_color, start: text.start_url, sizes, id: text.id, lang: text.lang,
             forms: text.screenshots.map((shot) => shot.form_factor), shortcuts };
  });
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.theme);
  assert.doesNotMatch(manifest.start, /^\//, 'no absolute path');
  assert.equal(manifest.id, './');
  assert.equal(manifest.lang, 'en');
  assert.deepEqual(manifest.forms, ['wide', 'narrow'], 'a screenshot for a wide screen and one for a phone');
  assert.deepEqual(manifest.shortcuts, ['#/vx1lorva', '#/hist', '#/readme']);
  for (const [said, real] of manifest.sizes) assert.equal(said, real);
  assert.ok(manifest.sizes.some(([s]) => s === '192x192') && manifest.sizes.some(([s]) => s === '512x512'));
  await context.close();

  const small = await openPage(phone, '?P=3&nosound');
  assert.equal(await small.page.locator('#about p').isVisible(), false, 'folded on a phone');
  await small.page.locator('#about summary').tap();
  assert.equal(await small.page.locator('#about p').isVisible(), true);
  await small.context.close();
});

test('with ?nosound no audio context is made; without it the first step sound makes one', async () => {
  for (const [query, made] of [['?P=3&nosound', 0], ['?P=3', 1]]) {
    const context = await browser.newContext(desktop);
    await context.addInitScript(() => {
      window.audioContextsMade = 0;
      const Made = window.AudioContext;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          window.audioContextsMade += 1;
        }
      };
    });
    const page = await context.newPage();
    await page.goto(site + 'index.html' + query);
    await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
    // Into the first volume's index and a step down, which sounds when sound is on.
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    await page.keyboard.press('ArrowDown');
    if (made) await page.waitForFunction(() => window.reader.soundsStarted > 0, null, { timeout: SCREEN_TIMEOUT_MS });
    else await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.audioContextsMade), made, query);
    await context.close();
  }
});

test('a hidden tab draws nothing, and shows the frame again when it comes back', async () => {
  const { context, page } = await openPage(desktop, '?P=3&nosound');
  await page.keyboard.press('Enter');  // the index, whose selection pulses
  await page.evaluate(() => {
    window.puts = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.puts += 1;
      return put.apply(this, args);
    };
  });
  await page.waitForFunction(() => window.puts > 3, null, { timeout: SCREEN_TIMEOUT_MS });
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
    window.puts = 0;
  });
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.puts), 0, 'nothing drawn while hidden');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.puts > 0, null, { timeout: SCREEN_TIMEOUT_MS });
  await context.close();
});

// The layout shifts a browser counts, from the start of the visit (hadRecentInput excluded, as
// the browser's own score does).
const shiftSoFar = (page) => page.evaluate(() => new Promise((resolve) => {
  new PerformanceObserver((list) => resolve(list.getEntries().filter((e) => !e.hadRecentInput)
    .reduce((sum, e) => sum + e.value, 0))).observe({ type: 'layout-shift', buffered: true });
  setTimeout(() => resolve(0), 500);  // no shift at all: the observer has nothing to say
}));

test('the page lays itself out once: no layout shift to speak of, and nothing moves when a screen changes', async () => {
  for (const options of [desktop, { viewport: { width: 1366, height: 768 } }, phone,
                         { ...phone, viewport: { width: 844, height: 390 } }]) {
    const { context, page, errors } = await openPage(options, '?P=3&nosound');
    const where = () => page.evaluate(() => [...document.querySelectorAll('#screen, #tools, #touch-keys, #intro')]
      .map((e) => JSON.stringify(e.getBoundingClientRect())).join(' '));
    const first = await where();
    // Into an index and an entry (whose tools come), to the next entry and back to the menu.
    for (const key of ['Enter', 'Enter', 'ArrowRight', 'Escape', 'Escape']) {
      await page.evaluate((k) => document.getElementById('screen').dispatchEvent(
        new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true })), key);
      await page.waitForTimeout(250);
      assert.equal(await where(), first, `${JSON.stringify(options.viewport)}: nothing moved after ${key}`);
    }
    const shift = await shiftSoFar(page);
    assert.ok(shift <= 0.1, `${JSON.stringify(options.viewport)}: a layout shift of ${shift}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// A volume the server does not have (404 every time): the rest of the site works. The search
// searches what came and names what did not, the service worker keeps what came, opening that
// volume says so with a way back to the menu (Esc too); and a file whose fetch was cut off comes
// later by itself.
test('one file that fails breaks nothing for good: search, the worker, Esc back to the menu, and retries', async () => {
  const cut = await browser.newContext({ ...desktop, serviceWorkers: 'block' });
  const cutPage = await cut.newPage();
  let cutOff = 0;
  await cutPage.route(site + 'data/DATA/HIST.TXT', (r) => (cutOff++ < 2 ? r.abort('connectionreset') : r.continue()));
  await cutPage.goto(site + 'index.html?P=3&nosound');
  await cutPage.waitForFunction(() => window.reader && window.reader.dataPackSettled, null, { timeout: SCREEN_TIMEOUT_MS });
  await cutPage.waitForFunction(() => window.reader.dataPackHere, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(cutOff, 3, 'asked for again, twice, after it was cut off');
  await cut.close();

  const folder = path.join(scratch, 'site-without-a-volume');
  fs.cpSync(path.join(root, 'build', 'web'), folder, { recursive: true });
  for (const file of fs.readdirSync(path.join(folder, 'data', 'DATA'))) {
    if (file.startsWith('VX2LORVA.TXT')) fs.rmSync(path.join(folder, 'data', 'DATA', file));
  }
  const { server, site: without } = await serve(folder);
  try {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(without + 'index.html?P=3&nosound');
    await page.waitForFunction(() => window.reader && window.reader.dataPackSettled, null, { timeout: SCREEN_TIMEOUT_MS });
    assert.equal(await page.evaluate(() => window.reader.dataPackHere), false);
    await page.locator('#search-field').fill('lance drive');
    await page.locator('#search-results li a').first().waitFor({ timeout: SCREEN_TIMEOUT_MS });
    assert.match(await page.locator('#search-count').textContent(), /Not searched, not loaded yet: VEXL: Tides of Silence, Year 2133\./);
    // The worker is there for what came.
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)),
                               null, { timeout: SCREEN_TIMEOUT_MS });

    // Opening the volume that is not there: the dialog, then Esc back to a new start at the menu.
    await page.locator('#screen').focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    const dialog = await waitForDialog(page);
    assert.match(dialog.text, /VX2LORVA\.TXT could not be loaded: the server answered 404.*asked for again/);
    assert.equal(await page.locator('#message-other').textContent(), 'Back to the menu');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Escape')]);
    await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null, { timeout: SCREEN_TIMEOUT_MS });
    assert.equal(await page.locator('#message').isVisible(), false, 'at the menu, no dialog');
    assert.equal(await page.evaluate(() => location.hash), '');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    server.kill();
  }
});
