// The page's figures for ./bench (benchmarks/bench/rows_page.py), in Debian's chromium, each
// checked to be what it names:
//   - the bytes the server sends before the first frame (title picture 3), fresh;
//   - the first frame on an emulated slow network (1.6 Mbit/s down, 150 ms round trip), fresh,
//     from the start of the navigation, the median of three; it cannot come sooner than its
//     bytes take at that speed, else the network was not slowed;
//   - the first frame with the CPU slowed 4x, fresh, the median of three; a loop of the page's
//     own must run at least twice as slow as right after at full speed, else the CPU was not slowed;
//   - the CPU the browser's processes use while the subject index pulses, beside a bare page that
//     puts the same rows (as many, at the same place, on a canvas of the same size) at 50 Hz with
//     putImageData, measured in turn in the same run, each in a browser of its own; the index
//     must be on the canvas and drawn at least 25 times a second, the bare page likewise.
// Every first frame must be the reader's title screen to the pixel (--title, the headless host's
// screenshot as raw RGB), the pulsing index the reader's index (--index) in nine pixels of ten.
// Usage: node benchmarks/bench/web_bench.js --site DIR --title RGB --index RGB [--seconds N]
//        [--rounds N] [--runs N]
// Prints one JSON object: each figure, and under "failed" the figures that were not what they name,
// with why.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { serve, launch } = require('../../web/tools/web_browser.js');

const options = { seconds: 10, rounds: 2, runs: 3, site: null, title: null, index: null };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('web_bench: usage: web_bench.js --site DIR --title RGB --index RGB [--seconds N] [--rounds N] [--runs N]');
    process.exit(2);
  }
  options[name] = ['seconds', 'rounds', 'runs'].includes(name) ? Number(process.argv[++i]) : process.argv[++i];
}

const QUERY = 'index.html?P=3&nosound';
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const CPU_SLOWDOWN = 4;
const view = { viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' };
const firstFrame = (page) => page.waitForFunction(() => window.reader && window.reader.firstFrameMs !== null, null,
                                                  { timeout: 120000 });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

class WrongScreen extends Error {}

// The canvas's pixels as RGB, beside a reference screen of the headless host: the share alike.
async function shareAlike(page, reference) {
  const rgba = Buffer.from(await page.evaluate(() => [
    ...document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data]));
  let same = 0;
  for (let i = 0; i < 320 * 200; ++i) {
    if (rgba[i * 4] === reference[i * 3] && rgba[i * 4 + 1] === reference[i * 3 + 1] &&
        rgba[i * 4 + 2] === reference[i * 3 + 2]) same += 1;
  }
  return same / (320 * 200);
}

async function checkTitle(page, what) {
  const share = await shareAlike(page, fs.readFileSync(options.title));
  if (share !== 1) {
    throw new WrongScreen(`${what}: the first frame is not the reader's title screen (${(100 * share).toFixed(1)} % alike)`);
  }
}

// A fresh page (nothing cached) to its first frame, with `slow(cdp)` done first.
async function freshFirstFrame(browser, site, slow) {
  const context = await browser.newContext(view);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (slow) await slow(cdp);
    await page.goto(site + QUERY);
    await firstFrame(page);
    const seen = await page.evaluate(() => {
      const before = window.reader.firstFrameMs;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return {
        ms: before,
        bytes: entries.filter((e) => e.responseEnd <= before).reduce((sum, e) => sum + e.encodedBodySize, 0),
      };
    });
    return { page, context, ...seen };
  } catch (error) {
    await context.close();
    throw error;
  }
}

async function bytesBeforeFirstFrame(browser, site) {
  const { page, context, bytes } = await freshFirstFrame(browser, site, null);
  try {
    await checkTitle(page, 'the bytes before the first frame');
    return bytes;
  } finally {
    await context.close();
  }
}

async function slowFirstFrame(browser, site, bytes) {
  const times = [];
  for (let run = 0; run < options.runs; ++run) {
    const { page, context, ms } = await freshFirstFrame(browser, site,
                                                        (cdp) => cdp.send('Network.emulateNetworkConditions', SLOW));
    try {
      await checkTitle(page, 'the first frame on the slow network');
      times.push(ms / 1000);
    } finally {
      await context.close();
    }
  }
  const soonest = bytes / SLOW.downloadThroughput;
  if (median(times) < soonest) {
    throw new WrongScreen(`the first frame on the slow network came after ${median(times).toFixed(2)} s, sooner than ` +
                          `its ${bytes} bytes take at 1.6 Mbit/s: the network was not slowed`);
  }
  return median(times);
}

// Milliseconds of a fixed loop in the page.
const loopMs = (page) => page.evaluate(() => {
  const started = performance.now();
  let x = 0;
  for (let i = 0; i < 3e7; ++i) x = (x + i) % 1000003;
  window.benchLoop = x;
  return performance.now() - started;
});

async function slowCpuFirstFrame(browser, site) {
  const times = [];
  for (let run = 0; run < options.runs; ++run) {
    let cdp;
    const { page, context, ms } = await freshFirstFrame(browser, site, (session) => {
      cdp = session;
      return session.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    });
    try {
      await checkTitle(page, 'the first frame with the CPU slowed 4x');
      // The same loop slowed and then at full speed, one right after the other.
      const slowed = await loopMs(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const fullSpeed = await loopMs(page);
      if (slowed < 2 * fullSpeed) {
        throw new WrongScreen(`a loop ran ${(slowed / fullSpeed).toFixed(1)}x slower than at full speed: ` +
                              'the CPU was not slowed');
      }
      times.push(ms / 1000);
    } finally {
      await context.close();
    }
  }
  return median(times);
}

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

// The bare page: `count` rows from row `first` put at 50 Hz on a canvas shown at `width` CSS px.
const barePage = ({ first, count, width }) => `<!doctype html><meta charset="utf-8"><body style="margin:0;background:#000">
<canvas id="c" width="320" height="200" style="width:${width}px;height:${width * 3 / 4}px;image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById('c').getContext('2d', { alpha: false });
const strip = new ImageData(320, ${count});
let phase = 0;
window.drawn = 0;
setInterval(() => {
  phase = (phase + 1) % 24;
  strip.data.fill(phase * 10);
  context.putImageData(strip, 0, ${first});
  window.drawn += 1;
}, 20);
</script>`;

// The share of one core the whole browser uses over `seconds` once `open(page)` is done, the
// frames drawn meanwhile (counted by `frames(page)`), and what `inspect(page)` finds after.
async function pulseCpu(open, frames, inspect = async () => null) {
  const browser = await launch();
  try {
    const context = await browser.newContext(view);
    const page = await context.newPage();
    await open(page);
    await page.waitForTimeout(1000);
    const framesBefore = await frames(page);
    const before = browserCpuSeconds();
    const started = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, options.seconds * 1000));
    const cpu = browserCpuSeconds() - before;
    const wall = Number(process.hrtime.bigint() - started) / 1e9;
    const rate = ((await frames(page)) - framesBefore) / wall;
    return { cpu: 100 * cpu / wall, rate, found: await inspect(page) };
  } finally {
    await browser.close();
  }
}

async function pulseFigures(site, scratch) {
  const openIndex = async (page) => {
    await page.goto(site + QUERY);
    await firstFrame(page);
    await page.evaluate(() => {
      window.benchFrames = 0;
      window.benchStrip = null;
      window.reader.on('frame', (frame) => {
        window.benchFrames += 1;
        window.benchStrip = frame;
      });
    });
    await page.keyboard.press('Enter');  // the first volume's index, whose selection pulses
  };
  const pulse = [];
  const bare = [];
  let strip = null;
  for (let round = 0; round < options.rounds; ++round) {
    const index = await pulseCpu(openIndex, (page) => page.evaluate(() => window.benchFrames), async (page) => ({
      share: await shareAlike(page, fs.readFileSync(options.index)),
      strip: await page.evaluate(() => ({ ...window.benchStrip,
                                          width: document.getElementById('screen').getBoundingClientRect().width })),
    }));
    if (index.found.share < 0.9) {
      throw new WrongScreen(`the pulsing index is not on the canvas (${(100 * index.found.share).toFixed(0)} % alike)`);
    }
    if (index.rate < 25) throw new WrongScreen(`the index was drawn ${index.rate.toFixed(0)} times a second, not pulsing`);
    strip = index.found.strip;
    pulse.push(index.cpu);
    fs.writeFileSync(path.join(scratch.folder, 'index.html'), barePage(strip));
    const plain = await pulseCpu((page) => page.goto(scratch.site + 'index.html'),
                                 (page) => page.evaluate(() => window.drawn));
    if (plain.rate < 25) throw new WrongScreen(`the bare page drew ${plain.rate.toFixed(0)} times a second`);
    bare.push(plain.cpu);
  }
  return { pulse_cpu: median(pulse), bare_cpu: median(bare), pulse_runs: pulse, bare_runs: bare, strip };
}

// Each figure in turn; one that is not what it names is set under `failed` with why, and the rest
// are still taken.
async function main() {
  if (!options.site || !options.title || !options.index) {
    console.error('web_bench: --site, --title and --index are needed');
    process.exit(2);
  }
  const { server, site } = await serve(options.site);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vxl-web-bench-'));
  fs.writeFileSync(path.join(folder, 'index.html'), barePage({ first: 0, count: 1, width: 960 }));
  const bare = await serve(folder);
  const figures = { failed: {} };
  const take = async (keys, measure) => {
    try {
      Object.assign(figures, await measure());
    } catch (error) {
      for (const key of keys) figures.failed[key] = error.message.split('\n')[0];
    }
  };
  try {
    const browser = await launch();
    try {
      await take(['bytes'], async () => ({ bytes: await bytesBeforeFirstFrame(browser, site) }));
      if (figures.bytes !== undefined) {
        await take(['slow_first_frame'], async () => ({ slow_first_frame: await slowFirstFrame(browser, site, figures.bytes) }));
      } else {
        figures.failed.slow_first_frame = figures.failed.bytes;
      }
      await take(['cpu4_first_frame'], async () => ({ cpu4_first_frame: await slowCpuFirstFrame(browser, site) }));
    } finally {
      await browser.close();
    }
    await take(['pulse_cpu', 'bare_cpu'], () => pulseFigures(site, { folder, site: bare.site }));
    console.log(JSON.stringify(figures));
  } finally {
    server.kill();
    bare.server.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error('web_bench: ' + error.message);
  process.exit(1);
});
