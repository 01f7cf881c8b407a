// The site in a real browser (Debian's chromium, headless, driven through playwright-core): the
// same keys as a headless run give the same pixels on the canvas as the headless host's
// screenshots, typed on a keyboard and tapped on the on-screen keys of an emulated phone; a step
// sound starts a WebAudio source; Esc and Ctrl-Break end the program and the page says so; the
// console stays free of errors.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'build', 'web-tools', 'node_modules', 'playwright-core'));

// However slow the machine, a screen the program will reach is waited for this long.
const SCREEN_TIMEOUT_MS = 60000;
const PULSE_PHASES = 24; // more than one whole pulse of the index's selection

let server;
let site;
let browser;
let scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vxl-web-test-'));
  server = spawn('python3', [path.join(root, 'scripts', 'web_serve.py'), '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  site = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error('the web server ended with ' + code)));
  });
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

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

// --- the page ------------------------------------------------------------------------------

async function openPage(contextOptions, query) {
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
  const shown = await page.locator('#ended').isVisible();
  const text = await page.locator('#ended-text').textContent();
  return { ...ended, shown, text };
}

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
  const { context, page, errors } = await openPage({ viewport: { width: 1280, height: 900 } }, '?P=3');
  assert.equal(await page.locator('#touch-keys').isVisible(), false, 'no on-screen keys beside a keyboard');
  const size = await page.locator('#screen').boundingBox();
  assert.deepEqual([size.width, size.height], [960, 720], 'three times 320 x 240 fits 1280 x 900');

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

test('a fatal error report and a host option the reader does not know end on the page with their messages', async () => {
  // A heap too small for the first volume: the loader's fatal error report.
  const short = await openPage({ viewport: { width: 800, height: 600 } }, '?P=3&--heap=100000');
  await short.page.keyboard.press('Enter');
  const report = await waitForEnd(short.page);
  assert.equal(report.code, 1);
  assert.equal(report.message.trim(), 'Not enough memory!');
  assert.equal(await short.page.locator('#ended-message').textContent(), 'Not enough memory!');
  assert.deepEqual(short.errors, []);
  await short.context.close();

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site + 'index.html?--colour=red');
  const usage = await waitForEnd(page);
  assert.equal(usage.code, 2);
  assert.match(usage.message, /unknown option --colour/);
  await context.close();
});

test('on a phone the on-screen keys give the same screens', async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const { context, page, errors } = await openPage(phone, '?P=3');
  assert.equal(await page.locator('#touch-keys').isVisible(), true, 'the on-screen keys show on a touch screen');
  const size = await page.locator('#screen').boundingBox();
  assert.equal(Math.round(size.width), 390, 'the canvas fills the width');
  assert.equal(Math.round(size.height), Math.round(390 * 3 / 4), 'at 4:3');
  for (const button of await page.locator('#touch-keys button').all()) {
    const box = await button.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, 'a key large enough for a thumb');
  }

  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('reader').classList.contains('sideways'));
  const sideways = await page.locator('#screen').boundingBox();
  const keys = await page.locator('#touch-keys').boundingBox();
  assert.equal(Math.round(sideways.height), 390, 'on its side the canvas takes the screen\'s height');
  assert.ok(sideways.x + sideways.width <= keys.x + 1 && keys.x + keys.width <= 844, 'with the keys beside it');
  await page.setViewportSize({ width: 390, height: 844 });

  const ended = await walkThrough(page, (key) => page.locator(`#touch-keys button[data-key="${key}"]`).tap());
  assert.equal(ended.code, 0);
  assert.ok((await page.evaluate(() => window.reader.soundsStarted)) > 0, 'a tap starts the sound too');
  assert.deepEqual(errors, []);
  await context.close();
});
