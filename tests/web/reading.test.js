// The screen's text on the page, in Debian's chromium: the text layer over every screen holds the
// strings a headless run's text: token gives for the same keys, each over its own pixels; selected
// with the mouse and copied with Ctrl+C it gives those strings (and the reader reads on); the
// browser's find finds a word of it; the accessibility tree has the page's heading, the canvas's
// name and a polite live region that says what changed after a key; "Copy article" copies the
// whole entry with its address.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { root, servedSiteAndBrowser, desktop, openPage: open, scratch, SCREEN_TIMEOUT_MS } =
  require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = async (query) => {
  const opened = await open(browser, site, desktop, query);
  await opened.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site });
  return opened;
};

const pageKeyNames = { Up: 'ArrowUp', Down: 'ArrowDown', PgDn: 'PageDown', Enter: 'Enter', Esc: 'Escape' };

// The runs of text a headless run writes with text:PATH after each step of keys, as
// { x, y, text } lists.
function headlessTexts(name, steps) {
  const script = [];
  const files = steps.map((keys, index) => {
    const file = path.join(scratch, `${name}-${index}.txt`);
    script.push(...keys, 'text:' + file);
    return file;
  });
  script.push('break');
  try {
    execFileSync(path.join(root, 'build', 'vxlorva'), ['--headless', '--keys', script.join(' '), '/P', '3', '/NOSOUND'],
                 { cwd: path.join(root, 'build', 'run'), stdio: 'ignore' });
  } catch (ended) {
    assert.equal(ended.status, 255, 'the headless run ends at its Ctrl-Break');
  }
  return files.map((file) => fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '').map((line) => {
    const [, x, y, text] = /^(\d+) (\d+) \d+\/\d+ (.*)$/.exec(line);
    return { x: Number(x), y: Number(y), text };
  }));
}

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(pageKeyNames[key]);
}

// Waits until the text layer holds `expected` (strings), and answers with what it holds.
async function waitForText(page, expected, what) {
  try {
    await page.waitForFunction((want) => JSON.stringify(window.reader.screenText) === JSON.stringify(want), expected,
                               { timeout: SCREEN_TIMEOUT_MS });
  } catch (error) {
    assert.deepEqual(await page.evaluate(() => window.reader.screenText), expected, what);
  }
}

// Waits until the live region's text passes `test`; fails with what it says instead.
async function waitForNews(page, test, argument, what) {
  try {
    await page.waitForFunction(([source, arg]) => new Function('news', 'arg', 'return ' + source)(
      document.getElementById('reader-news').textContent, arg), [test, argument], { timeout: SCREEN_TIMEOUT_MS });
  } catch (error) {
    assert.fail(what + ': the live region says ' + JSON.stringify(await page.locator('#reader-news').textContent()));
  }
}

// Selects from the first run's start to the last run's end as a person drags the mouse.
async function dragOverTheText(page) {
  const spans = page.locator('#text-layer span');
  const first = await spans.first().boundingBox();
  const last = await spans.last().boundingBox();
  await page.mouse.move(first.x + 1, first.y + first.height / 2);
  await page.mouse.down();
  await page.mouse.move(last.x + last.width - 1, last.y + last.height / 2, { steps: 8 });
  await page.mouse.up();
}

// Eleven steps down the first volume's index is an entry of many pages.
const toALongEntry = [...Array(11).fill('Down'), 'Enter'];
const steps = [[], ['Enter'], toALongEntry, ['PgDn', 'Down']];
const labels = ['the topic menu', 'the first volume\'s index', 'the viewer', 'the viewer further down'];

test('the text layer holds each screen\'s strings over their pixels; selected and copied it gives them', async () => {
  const expected = headlessTexts('layer', steps);
  const { context, page, errors } = await openPage('?P=3&nosound');
  const canvas = await page.locator('#screen').boundingBox();
  for (const [index, keys] of steps.entries()) {
    await press(page, keys);
    const texts = expected[index].map((run) => run.text);
    await waitForText(page, texts, labels[index]);
    // Each run starts over the pixel the program drew its first glyph at (within a screen pixel).
    const boxes = await page.locator('#text-layer span').evaluateAll((spans) => spans.map((span) => {
      const box = span.getBoundingClientRect();
      return { left: box.left, top: box.top, height: box.height };
    }));
    for (const [at, run] of expected[index].entries()) {
      assert.ok(Math.abs(boxes[at].left - (canvas.x + run.x * canvas.width / 320)) < canvas.width / 320, run.text);
      assert.ok(Math.abs(boxes[at].top - (canvas.y + run.y * canvas.height / 200)) < canvas.height / 200, run.text);
      assert.ok(Math.abs(boxes[at].height - 8 * canvas.height / 200) < 1, 'a row of text is 8 screen pixels high');
    }
    // The runs a line each (a blank line of the screen is a blank line of the text: its own test).
    const lines = (text) => text.replace(/\n{2,}/g, '\n');
    await dragOverTheText(page);
    assert.equal(lines(await page.evaluate(() => String(getSelection()))), texts.join('\n'), labels[index]);
    await page.keyboard.press('Control+c');
    assert.equal(lines(await page.evaluate(() => navigator.clipboard.readText())), texts.join('\n'), labels[index]);
    await page.evaluate(() => getSelection().removeAllRanges());
  }
  assert.equal(await page.evaluate(() => window.reader.ended), null, 'Ctrl+C with a selection copies, it does not end');

  // The browser's find: a word of a line of the page, found and selected in the text layer.
  const line = expected[3][Math.floor(expected[3].length / 2)].text;
  const word = line.split(' ').filter((w) => /^[A-Za-z]{4,}$/.test(w))[0];
  assert.ok(word, 'a word to find in: ' + line);
  const found = await page.evaluate((w) => {
    getSelection().removeAllRanges();
    const hit = window.find(w, true);
    const node = getSelection().anchorNode;
    return { hit, selected: String(getSelection()), inLayer: node !== null && node.parentElement.closest('#text-layer') !== null };
  }, word);
  assert.deepEqual(found, { hit: true, selected: word, inLayer: true });

  // Without a selection Ctrl+C is the reader's Ctrl-Break, as before.
  await page.evaluate(() => getSelection().removeAllRanges());
  await page.keyboard.press('Control+c');
  await page.waitForFunction(() => window.reader.ended !== null, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await page.evaluate(() => window.reader.ended.code), 255);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a screen reader finds the heading and the screen, and hears what changed after each key', async () => {
  const expected = headlessTexts('news', [['Enter'], ['Down'], toALongEntry.slice(1), ['Down']]);
  const { context, page, errors } = await openPage('?P=3&nosound');
  const news = () => page.locator('#reader-news');
  const tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /- heading "VEXL Lorva" \[level=1\]/);
  // The reading surface is an application (its keys are the reader's, not a screen reader's), and
  // its name says how to use it.
  assert.match(tree, /- application "The reader\. Up and Down choose, Enter opens, Esc goes back/);
  assert.equal(await news().getAttribute('aria-live'), 'polite');
  await assert.doesNotReject(news().waitFor({ state: 'attached' }));

  // The index, Down: the entry now selected (the third row, entry 2 below the opening heading) and its place.
  await press(page, ['Enter', 'Down']);
  const selected = expected[1][2].text;
  await waitForNews(page, 'news.startsWith(arg + ", ")', selected, 'Down in the index');
  const said = await news().ariaSnapshot();
  const place = new RegExp('^- status: ' + selected.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + ', 2 of (\\d+)$');
  assert.match(said, place, 'the selected entry and its place among those Enter opens');
  assert.ok(Number(place.exec(said)[1]) > 2);

  // The viewer: its name and page on opening; Down then says only the one line that came into view.
  await press(page, toALongEntry.slice(1));
  await waitForNews(page, 'news.toUpperCase().startsWith(arg + "\\n")', expected[2][0].text, 'Enter on the entry');
  await press(page, ['Down']);
  const newLine = expected[3][expected[3].length - 1].text;
  await waitForNews(page, 'news === arg', newLine, 'Down in the viewer');
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Copy article" shows in the viewer and copies the whole entry with its address', async () => {
  const { context, page, errors } = await openPage('?P=3&nosound');
  const button = page.getByRole('button', { name: 'Copy article' });
  assert.equal(await button.isVisible(), false, 'not on the topic menu');
  await press(page, ['Enter']);
  await page.waitForFunction(() => window.reader.screenText.length > 1, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await button.isVisible(), false, 'not in the index');
  await press(page, ['Enter']);
  await button.waitFor({ state: 'visible', timeout: SCREEN_TIMEOUT_MS });
  const size = await button.boundingBox();
  assert.ok(size.width >= 44 && size.height >= 44, 'large enough to tap');
  await button.click();
  await page.waitForFunction(() => document.getElementById('reader-news').textContent === 'Article copied', null,
                             { timeout: SCREEN_TIMEOUT_MS });
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const page1 = await page.evaluate(() => window.reader.screenText);
  const lines = copied.split('\n');
  assert.equal(lines[0].toUpperCase(), page1[0], 'the entry\'s name first');
  assert.equal(lines[1], '');
  for (const line of page1.slice(1)) assert.ok(lines.includes(line), 'every line shown is copied: ' + line);
  // The entry's address on the site, without what this visit's query string said.
  assert.match(lines[lines.length - 2], new RegExp('^' + site.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') +
                                                   'index\\.html#/vx1lorva/\\S+$'));
  assert.equal(await button.textContent(), 'Copied', 'the button says it has copied');
  assert.equal(lines[lines.length - 1], '', 'the address ends its line');
  await press(page, ['Esc']);
  await button.waitFor({ state: 'hidden', timeout: SCREEN_TIMEOUT_MS });
  assert.deepEqual(errors, []);
  await context.close();
});
