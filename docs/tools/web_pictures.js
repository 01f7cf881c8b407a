// Takes the user guide's pictures of the page (docs/web/) in Debian's chromium: the subject index of
// the first volume on a desktop, the title screen on a phone with the on-screen keys, and the search
// field's hits over an entry opened by its address. Needs the
// site (web/tools/web_build.sh) and playwright-core in build/web-tools/ (tests/web/web_tests.sh).
// Usage: node docs/tools/web_pictures.js
'use strict';

const { spawn } = require('node:child_process');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'build', 'web-tools', 'node_modules', 'playwright-core'));

(async () => {
  const server = spawn('python3', [path.join(root, 'web', 'tools', 'web_serve.py'), '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const site = await new Promise((resolve) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) resolve(found[0]);
    });
  });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const shoot = async (options, query, keys, file) => {
      const page = await browser.newPage(options);
      await page.goto(site + 'index.html' + query);
      await page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null);
      for (const key of keys) await page.keyboard.press(key);
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(root, 'docs', 'web', file) });
      await page.close();
    };
    await shoot({ viewport: { width: 900, height: 600 } }, '?P=3', ['Enter'], 'page.png');
    await shoot({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }, '?P=5', [], 'page-phone.png');
    // The search field with the hits of two words, over an entry opened by its address.
    const search = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    await search.goto(site + 'index.html?P=3#/vx4lorva/The%20Lance%20drive');
    await search.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null);
    await search.keyboard.press('/');
    await search.keyboard.type('ceres hollow');
    await search.locator('#search-results li a').first().waitFor();
    await search.waitForTimeout(300);
    await search.screenshot({ path: path.join(root, 'docs', 'web', 'page-search.png') });
    await search.close();
  } finally {
    await browser.close();
    server.kill();
  }
})();
