#!/usr/bin/env node
// Lays out the reader's site once the program and the page are in it:
//
//   node web/tools/web_site.js SITE [--pack DIR] [--worker FILE]
//
// With --pack, the data pack's files are copied into SITE/data/ (files no longer in the pack are
// removed) and the icons, icon-48.png (the page's) and icon-192.png and icon-512.png (the app's), are cut from the pack's title picture
// as the package's icon is. Then, from whatever SITE holds: site.js (the build's name and the data
// pack's files, for the page), service-worker.js (the worker of --worker, by default web/'s, with
// the build's name and the list of every file filled in), and a .br and a .gz beside every file
// that compresses, for a server that sends them to a browser that asks for them. The build's name
// is made from the content of every file, so that any change of any file gives a new name.
'use strict';

const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '..', '..');

function parseArguments(argv) {
  const options = { site: null, pack: null, worker: path.join(root, 'web', 'service-worker.js') };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--pack') options.pack = argv[++i];
    else if (argv[i] === '--worker') options.worker = argv[++i];
    else if (!options.site && !argv[i].startsWith('--')) options.site = argv[i];
    else throw new Error('usage: web_site.js SITE [--pack DIR] [--worker FILE]');
  }
  if (!options.site) throw new Error('usage: web_site.js SITE [--pack DIR] [--worker FILE]');
  return options;
}

// Every file under `folder`, as paths relative to it with '/' between components, in order.
function filesUnder(folder, prefix = '') {
  const found = [];
  for (const entry of fs.readdirSync(path.join(folder, prefix), { withFileTypes: true })) {
    const name = prefix ? prefix + '/' + entry.name : entry.name;
    if (entry.isDirectory()) found.push(...filesUnder(folder, name));
    else if (entry.isFile()) found.push(name);
  }
  return found.sort();
}

const sameBytes = (a, b) => fs.existsSync(b) && fs.readFileSync(a).equals(fs.readFileSync(b));

function copyPack(pack, site) {
  const data = path.join(site, 'data');
  const wanted = new Set(filesUnder(pack));
  if (fs.existsSync(data)) {
    for (const file of filesUnder(data)) {
      if (!wanted.has(file.replace(/\.(br|gz)$/, ''))) fs.rmSync(path.join(data, file));
    }
  }
  for (const file of wanted) {
    const to = path.join(data, file);
    fs.mkdirSync(path.dirname(to), { recursive: true });
    if (!sameBytes(path.join(pack, file), to)) fs.copyFileSync(path.join(pack, file), to);
  }
}

// The package's icon is the square around the ringed giant of title picture 5
// (packaging/CMakeLists.txt); the app icons are the same square at their sizes.
function makeIcons(pack, site) {
  const picture = path.join(pack, 'lbm', '5.lbm');
  for (const size of [48, 192, 512]) {
    const icon = path.join(site, `icon-${size}.png`);
    if (fs.existsSync(icon) && fs.statSync(icon).mtimeMs >= fs.statSync(picture).mtimeMs) continue;
    const png = execFileSync('bash', ['-o', 'pipefail', '-c',
      'ilbmtoppm -quiet "$1" | pamcut -left 136 -top 4 -width 184 -height 184 | pamscale -xysize "$2" "$2" | pnmtopng -compression 9',
      'bash', picture, String(size)]);
    fs.writeFileSync(icon, png);
  }
}

const generated = new Set(['site.js', 'service-worker.js']);
const compressedCopy = /\.(br|gz)$/;
// Pictures are compressed already; the rest (the program, the page, the data pack) is not.
const compressible = (file) => !/\.(png|jpg|jpeg|webp|ico)$/i.test(file);

function writeIfChanged(file, text) {
  if (!fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text) fs.writeFileSync(file, text);
}

function compress(site, file) {
  const source = path.join(site, file);
  const bytes = fs.readFileSync(source);
  const made = fs.statSync(source).mtimeMs;
  const copies = [
    [source + '.gz', () => zlib.gzipSync(bytes, { level: 9 })],
    [source + '.br', () => zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
  ];
  for (const [copy, squeeze] of copies) {
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= made) continue;
    const squeezed = squeeze();
    // A copy no smaller than the file is not worth sending.
    if (squeezed.length < bytes.length) fs.writeFileSync(copy, squeezed);
    else fs.rmSync(copy, { force: true });
  }
}

// The page's scripts go out without their lines of comments (the sources in web/ keep them): they
// are read before the first frame. A script with a template literal is left as it is, since a
// line of one may begin with "//".
function stripCommentLines(site, file) {
  const source = path.join(site, file);
  const text = fs.readFileSync(source, 'utf8');
  if (text.includes('`')) return;
  const stripped = text.split('\n').filter((line) => !/^\s*\/\//.test(line)).join('\n');
  if (stripped !== text) fs.writeFileSync(source, stripped);
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  const site = path.resolve(options.site);
  if (options.pack) {
    // The data pack was once one file beside the program.
    fs.rmSync(path.join(site, 'vxlorva.data'), { force: true });
    copyPack(path.resolve(options.pack), site);
    makeIcons(path.resolve(options.pack), site);
  }
  for (const file of filesUnder(site)) {
    if (file.endsWith('.js') && !file.includes('/') && !generated.has(file) && file !== 'vxlorva.js') {
      stripCommentLines(site, file);
    }
  }
  const all = filesUnder(site);
  // Copies whose file is gone are stale.
  for (const file of all.filter((f) => compressedCopy.test(f))) {
    if (!fs.existsSync(path.join(site, file.replace(compressedCopy, '')))) fs.rmSync(path.join(site, file));
  }
  const content = all.filter((file) => !compressedCopy.test(file) && !generated.has(file));
  const hash = crypto.createHash('sha256');
  for (const file of content) hash.update(file + '\0').update(fs.readFileSync(path.join(site, file))).update('\0');
  const build = hash.digest('hex').slice(0, 16);
  const data = content.filter((file) => file.startsWith('data/')).map((file) => file.slice('data/'.length));

  writeIfChanged(path.join(site, 'site.js'),
                 '// Made by web/tools/web_site.js: the build\'s name and the data pack\'s files under data/.\n' +
                 `window.vxlSite = ${JSON.stringify({ build, data })};\n`);
  const worker = fs.readFileSync(options.worker, 'utf8');
  const filled = worker.replace(/^const SITE = .*$/m, () =>
    `const SITE = ${JSON.stringify({ build, files: [...content, 'site.js'].sort() })};`);
  if (filled === worker) throw new Error(`${options.worker} has no line "const SITE = ..." to fill in`);
  writeIfChanged(path.join(site, 'service-worker.js'), filled);

  for (const file of [...content, 'site.js', 'service-worker.js']) {
    if (compressible(file)) compress(site, file);
  }
  console.log(`web_site: build ${build}, ${content.length + 2} files in ${site}`);
}

try {
  main();
} catch (error) {
  console.error('web_site: ' + error.message);
  process.exit(1);
}
