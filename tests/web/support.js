// What the page's tests share: the site served by web/tools/web_serve.py, Debian's chromium driven
// through playwright-core, the headless host's screenshots to set the canvas beside, and the ways
// to wait for a screen or for the end of a run.
'use strict';

const assert = require('node:assert/strict');
const { before, after } = require('node:test');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const { root, serve, launch } = require('../../web/tools/web_browser.js');

// However slow the machine, a screen the program will reach is waited for this long.
const SCREEN_TIMEOUT_MS = 60000;
const PULSE_PHASES = 24; // more than one whole pulse of the index's selection

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vxl-web-test-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));


// For a file of tests: the built site is served and a browser started before them, and both end
// after them; `take` gets { site, browser } once they are up.
function servedSiteAndBrowser(take) {
  let server;
  let browser;
  before(async () => {
    let site;
    ({ server, site } = await serve());
    browser = await launch();
    take({ site, browser });
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) server.kill();
  });
}

const desktop = { viewport: { width: 1280, height: 800 } };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// --- the headless host's screenshots -------------------------------------------------------

// The pixels of an 8-bit RGB PNG as RGBA, the canvas's form.
function pngToRgba(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit PNG');
      assert.equal(body[9], 2, 'an RGB PNG');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgb.copy(rgba, i * 4, i * 3, i * 3 + 3);
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The headless host's screenshots after each step of `steps` (lists of key-script names), run
// with the page's program options. A step marked `pulsing` is the index, whose selection pulses:
// the picture of every phase of the pulse is taken, one a pass, with a key the index ignores.
function headlessScreens(name, programArguments, steps) {
  const script = [];
  const shots = [];
  steps.forEach((step, index) => {
    script.push(...step.keys);
    const phases = [];
    for (let phase = 0; phase < (step.pulsing ? PULSE_PHASES : 1); ++phase) {
      const shot = path.join(scratch, `${name}-${index}-${phase}.png`);
      phases.push(shot);
      script.push('shot:' + shot);
      if (step.pulsing) script.push('x');
    }
    shots.push(phases);
  });
  script.push('break');
  try {
    execFileSync(path.join(root, 'build', 'vxlorva'), ['--headless', '--keys', script.join(' '), ...programArguments],
                 { cwd: path.join(root, 'build', 'run'), stdio: 'ignore' });
  } catch (ended) {
    assert.equal(ended.status, 255, 'the headless run ends at its Ctrl-Break');
  }
  return shots.map((phases) => new Set(phases.map((shot) => sha256(pngToRgba(shot)))));
}

// The digest set of the headless host's screen at --open ADDRESS (at the menu when ADDRESS is
// null) after `keys`, with the page's /P 3, in the canvas's RGBA form.
let openedShots = 0;
function headlessScreenAt(address, keys = []) {
  const shot = path.join(scratch, `opened-${openedShots++}.png`);
  const open = address === null ? [] : ['--open', address];
  try {
    execFileSync(path.join(root, 'build', 'vxlorva'),
                 ['--headless', ...open, '--keys', [...keys, 'shot:' + shot, 'break'].join(' '), '/P', '3'],
                 { cwd: path.join(root, 'build', 'run'), stdio: 'ignore' });
  } catch (ended) {
    assert.equal(ended.status, 255, 'the headless run ends at its Ctrl-Break');
  }
  return new Set([sha256(pngToRgba(shot))]);
}

// --- the page ------------------------------------------------------------------------------

async function openPage(browser, site, contextOptions, query) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site + 'index.html' + query);
  await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                             { timeout: SCREEN_TIMEOUT_MS });
  return { context, page, errors };
}

const canvasDigest = (page) => page.evaluate(async () => {
  const pixels = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
  const digest = await crypto.subtle.digest('SHA-256', pixels);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
});

// Waits until the canvas shows one of `expected` (digests); fails with what it shows instead.
async function waitForScreen(page, expected, what) {
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  let shown = '';
  while (Date.now() < deadline) {
    shown = await canvasDigest(page);
    if (expected.has(shown)) return;
    await page.waitForTimeout(20);
  }
  await page.screenshot({ path: path.join(os.tmpdir(), 'vxl-web-test-failed.png') });
  assert.fail(`${what}: the canvas (${shown.slice(0, 12)}) never showed the headless host's screen`);
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.reader.ended !== null, null, { timeout: SCREEN_TIMEOUT_MS });
  const ended = await page.evaluate(() => window.reader.ended);
  const shown = await page.locator('#message').isVisible();
  const text = await page.locator('#message-text').textContent();
  return { ...ended, shown, text };
}

// The dialog's heading, text and report once it shows.
async function waitForDialog(page) {
  await page.locator('#message').waitFor({ state: 'visible', timeout: SCREEN_TIMEOUT_MS });
  return page.evaluate(() => ({
    heading: document.getElementById('message-heading').textContent,
    text: document.getElementById('message-text').textContent,
    report: document.getElementById('message-report').textContent,
    button: document.getElementById('message-button').textContent,
  }));
}

module.exports = { root, SCREEN_TIMEOUT_MS, pngToRgba, serve, launch, servedSiteAndBrowser, desktop, phone, headlessScreens,
                   headlessScreenAt, openPage, canvasDigest,
                   waitForScreen, waitForEnd, waitForDialog, scratch };

