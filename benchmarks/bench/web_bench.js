// The page's figures for ./bench (benchmarks/bench/rows_page.py), in Debian's chromium:
//   - the bytes the server sends before the first frame (title picture 3, the largest), fresh;
//   - the first frame on an emulated slow network (1.6 Mbit/s down, 150 ms round trip), fresh,
//     from the start of the navigation, the median of three;
//   - the CPU the browser's processes use while the subject index pulses, beside a bare page that
//     puts the same 320 x 9 strip on a canvas of the same size at 50 Hz with putImageData, measured
//     in turn in the same run, each in a browser of its own.
// Usage: node benchmarks/bench/web_bench.js [--seconds N] [--rounds N] [SITE]   (prints one JSON object)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { root, serve, launch } = require('../../web/tools/web_browser.js');

const options = { seconds: 10, rounds: 2, site: path.join(root, 'build', 'web') };
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--seconds') options.seconds = Number(process.argv[++i]);
  else if (process.argv[i] === '--rounds') options.rounds = Number(process.argv[++i]);
  else options.site = process.argv[i];
}

const view = { viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' };
const firstFrame = (page) => page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                                                  { timeout: 120000 });

// CPU seconds (user and system) of every browser process started from this one.
function browserCpuSeconds() {
  const tick = 100;  // USER_HZ on Linux
  const processes = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      processes.set(Number(entry), { name, parent: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch {
      // gone meanwhile
    }
  }
  const fromHere = (pid) => {
    for (let at = pid; at > 1; at = processes.get(at) ? processes.get(at).parent : 0) {
      if (at === process.pid) return true;
    }
    return false;
  };
  let total = 0;
  for (const [pid, info] of processes) {
    if (pid !== process.pid && /^(chrom|headless)/.test(info.name) && fromHere(pid)) total += info.cpu;
  }
  return total;
}

async function bytesBeforeFirstFrame(browser, site) {
  const context = await browser.newContext(view);
  const page = await context.newPage();
  await page.goto(site + 'index.html?P=3&nosound');
  await firstFrame(page);
  const bytes = await page.evaluate(() => {
    // The page's own moment of the first frame where it tells it, else when it is seen.
    const before = typeof window.reader.firstFrameMs === 'number' && !window.reader.pageCalls
      ? performance.now() : window.reader.firstFrameMs;
    return [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((e) => e.responseEnd <= before).reduce((sum, e) => sum + e.encodedBodySize, 0);
  });
  await context.close();
  return bytes;
}

async function slowFirstFrame(browser, site) {
  const times = [];
  for (let run = 0; run < 3; ++run) {
    const context = await browser.newContext(view);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await page.goto(site + 'index.html?P=3&nosound');
    await firstFrame(page);
    // Seen when it is there (within a frame of it), as for any page.
    times.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  times.sort((a, b) => a - b);
  return times[1] / 1000;
}

const barePage = `<!doctype html><meta charset="utf-8"><body style="margin:0;background:#000">
<canvas id="c" width="320" height="200" style="width:960px;height:720px;image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById('c').getContext('2d', { alpha: false });
const strip = new ImageData(320, 9);
let phase = 0;
window.reader = { firstFrameMs: performance.now() };
setInterval(() => {
  phase = (phase + 1) % 24;
  strip.data.fill(phase * 10);
  context.putImageData(strip, 0, 100);
}, 20);
</script>`;

// The share of one core the whole browser uses over `seconds` with `open(page)` done first.
async function pulseCpu(open) {
  const browser = await launch();
  try {
    const context = await browser.newContext(view);
    const page = await context.newPage();
    await open(page);
    await page.waitForTimeout(1000);
    const before = browserCpuSeconds();
    const started = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, options.seconds * 1000));
    const cpu = browserCpuSeconds() - before;
    const wall = Number(process.hrtime.bigint() - started) / 1e9;
    await context.close();
    return 100 * cpu / wall;
  } finally {
    await browser.close();
  }
}

(async () => {
  const { server, site } = await serve(options.site);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vxl-web-bench-'));
  fs.writeFileSync(path.join(scratch, 'index.html'), barePage);
  const bare = await serve(scratch);
  try {
    const browser = await launch();
    const figures = {};
    try {
      figures.bytes = await bytesBeforeFirstFrame(browser, site);
      figures.slow_first_frame = await slowFirstFrame(browser, site);
    } finally {
      await browser.close();
    }
    const openIndex = async (page) => {
      await page.goto(site + 'index.html?P=3&nosound');
      await firstFrame(page);
      await page.keyboard.press('Enter');  // the first volume's index, whose selection pulses
    };
    const openBare = (page) => page.goto(bare.site + 'index.html');
    const pulse = [];
    const plain = [];
    for (let round = 0; round < options.rounds; ++round) {
      pulse.push(await pulseCpu(openIndex));
      plain.push(await pulseCpu(openBare));
    }
    const median = (values) => values.sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
    figures.pulse_cpu = median(pulse);
    figures.bare_cpu = median(plain);
    figures.pulse_runs = pulse;
    figures.bare_runs = plain;
    console.log(JSON.stringify(figures));
  } finally {
    server.kill();
    bare.server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('web_bench: ' + error.message);
  process.exit(1);
});
