// What a screen reader and an audit find: the menu and the index as lists with the selected row
// marked (a click on a row of them chooses it, as on the screen), the search field a combobox that says when its list is open, a selection over a blank
// line that keeps the paragraph break, and Lighthouse's accessibility and best-practice audits at
// 100 on a phone and a desktop (run with Debian's chromium; its performance score is printed, not
// held here: speed is the bench's).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { root, servedSiteAndBrowser, desktop, openPage: open, SCREEN_TIMEOUT_MS } = require('./support.js');

let site;
let browser;
servedSiteAndBrowser((up) => ({ site, browser } = up));
const openPage = (options, query) => open(browser, site, options, query);

const screenList = (page) => page.evaluate(() => {
  const list = document.getElementById('screen-list');
  return { name: list.getAttribute('aria-label'), rows: list.children.length,
           current: [...list.children].filter((li) => li.getAttribute('aria-current') === 'true').map((li) => li.textContent) };
});

test('the menu and the index are lists with the selected row marked; the search field is a combobox', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3&nosound');
  await page.waitForFunction(() => document.getElementById('screen-list').children.length === 10, null, { timeout: SCREEN_TIMEOUT_MS });
  assert.deepEqual(await screenList(page), { name: 'Topic menu', rows: 10, current: ['VEXL: First Contact/Orbital Siege Year, 2101'] });
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => document.querySelector('#screen-list [aria-current]').textContent.startsWith('VEXL: Tides'));
  // A screen reader's click on a row of the list chooses it, and a second one opens it.
  const clickRow = (n) => page.evaluate((k) => document.querySelector(`#screen-list li:nth-child(${k})`).click(), n);
  await clickRow(3);
  await page.waitForFunction(() => document.querySelector('#screen-list [aria-current]').textContent.startsWith('VEXL: Starlance, Part 1'));
  await clickRow(3);
  await page.waitForFunction(() => /subject index$/.test(document.getElementById('screen-list').getAttribute('aria-label') || ''),
                             null, { timeout: SCREEN_TIMEOUT_MS });
  const index = await screenList(page);
  assert.equal(index.name, 'VEXL: Starlance, Part 1, Year 2159, subject index');
  assert.deepEqual(index.current, ['About this volume']);
  await page.keyboard.press('Enter');  // the viewer: no list
  await page.waitForFunction(() => document.getElementById('screen-list').children.length === 0, null, { timeout: SCREEN_TIMEOUT_MS });

  const field = page.locator('#search-field');
  assert.equal(await field.getAttribute('role'), 'combobox');
  assert.equal(await field.getAttribute('aria-expanded'), 'false');
  await field.fill('lance drive');
  await page.locator('#search-results li a').first().waitFor({ timeout: SCREEN_TIMEOUT_MS });
  assert.equal(await field.getAttribute('aria-expanded'), 'true');
  await page.keyboard.press('Escape');
  assert.equal(await field.getAttribute('aria-expanded'), 'false');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a selection over a blank line of an entry keeps the paragraph break', async () => {
  const { context, page, errors } = await openPage(desktop, '?P=3&nosound#/vx4lorva/The%20Lance%20drive');
  await page.waitForFunction(() => window.reader.screenText && window.reader.screenText.length > 5, null, { timeout: SCREEN_TIMEOUT_MS });
  const copied = await page.evaluate(() => {
    getSelection().selectAllChildren(document.getElementById('text-layer'));
    return String(getSelection());
  });
  const shown = await page.evaluate(() => window.reader.screenText);
  assert.match(copied, /\S\n\n\S/, 'a blank line between two paragraphs: ' + JSON.stringify(copied.slice(0, 300)));
  for (const line of shown) assert.ok(copied.includes(line), line);
  assert.deepEqual(errors, []);
  await context.close();
});

// Lighthouse from the npm registry (web/tools/web_tools.sh installs it beside playwright-core).
async function audit(url, formFactor) {
  const { default: lighthouse } = await import(path.join(root, 'build', 'web-tools', 'node_modules', 'lighthouse', 'core', 'index.js'));
  const { launch } = await import(path.join(root, 'build', 'web-tools', 'node_modules', 'chrome-launcher', 'dist', 'index.js'));
  const chrome = await launch({ chromePath: '/usr/bin/chromium', chromeFlags: ['--headless=new', '--no-sandbox'] });
  try {
    const config = formFactor === 'desktop' ? (await import(path.join(root, 'build', 'web-tools', 'node_modules', 'lighthouse',
      'core', 'config', 'desktop-config.js'))).default : undefined;
    const result = await lighthouse(url, { port: chrome.port, logLevel: 'error',
                                           onlyCategories: ['performance', 'accessibility', 'best-practices'] }, config);
    return Object.fromEntries(Object.values(result.lhr.categories).map((c) => [c.id, Math.round(c.score * 100)]));
  } finally {
    await chrome.kill();
  }
}

test('Lighthouse: accessibility and best practices 100 on a phone and a desktop', async () => {
  for (const formFactor of ['mobile', 'desktop']) {
    const scores = await audit(site + 'index.html?P=3', formFactor);
    console.log(`# Lighthouse ${formFactor}: ${JSON.stringify(scores)}`);
    assert.equal(scores.accessibility, 100, formFactor);
    assert.equal(scores['best-practices'], 100, formFactor);
  }
});
