#!/usr/bin/env node
// Lays out the reader's site once the program and the page are in it:
//
//   node web/tools/web_site.js SITE [--pack DIR] [--worker FILE] [--title-pictures NAME,...]
//
// With --pack, the data pack's files are copied into SITE/data/ (files no longer in the pack are
// removed) and the icons, icon-48.png (the page's) and icon-192.png and icon-512.png (the app's), are cut from the pack's title picture
// as the package's icon is. Then, from whatever SITE holds: site.js (the build's name and the data
// pack's files, for the page, and with --title-pictures the title pictures by their number, so that a
// page opened with ?P=N fetches its picture with the program), service-worker.js (the worker of --worker, by default web/'s, with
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
  const usage = 'usage: web_site.js SITE [--pack DIR] [--worker FILE] [--title-pictures NAME,...]';
  const options = { site: null, pack: null, worker: path.join(root, 'web', 'service-worker.js'), titlePictures: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--pack') options.pack = argv[++i];
    else if (argv[i] === '--worker') options.worker = argv[++i];
    else if (argv[i] === '--title-pictures') options.titlePictures = (argv[++i] || '').split(',');
    else if (!options.site && !argv[i].startsWith('--')) options.site = argv[i];
    else throw new Error(usage);
  }
  if (!options.site) throw new Error(usage);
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

// The page's scripts and styles, each a file of its own in web/, go out as one script and one
// style sheet, and the scripts that come after the first frame as one more: on a slow network
// every request costs a round trip before the first frame, and a browser asks a server for only a
// few files at a time. index.html's tags are replaced by one tag each that names its files
// (data-of), so that a later run makes the bundles again from them. Each script runs in a block of
// its own, so that one that fails to run leaves the others running, as separate scripts would, and
// goes without its lines of comments and its indentation (emscripten's own minifier).
const scriptBundle = (files, text) => "'use strict';\n" + files.map((file) =>
  `try {\n${text(file)}\n} catch (error) {\n  console.error('${file}:', error);\n}\n`).join('');
const bundles = [
  { name: 'page-bundle.js', tag: /<script src="([\w-]+\.js)"(?: data-of="([^"]*)")?(?: onerror="[^"]*")?><\/script>\n/g,
    make: (of) => `<script src="page-bundle.js" data-of="${of}" onerror="vxlScriptMissing(this)"></script>\n`,
    join: scriptBundle, minify: true },
  { name: 'page-later.js',
    tag: /<script type="text\/x-after-first-frame" src="([\w-]+\.js)"(?: data-of="([^"]*)")?><\/script>\n/g,
    make: (of) => `<script type="text/x-after-first-frame" src="page-later.js" data-of="${of}"></script>\n`,
    join: scriptBundle, minify: true },
  { name: 'page-bundle.css', tag: /<link rel="stylesheet" href="([\w-]+\.css)"(?: data-of="([^"]*)")?>\n/g,
    make: (of) => `<link rel="stylesheet" href="page-bundle.css" data-of="${of}">\n`,
    join: (files, text) => files.map((file) => compactLines(text(file).replace(/\/\*[\s\S]*?\*\//g, ''))).join('') },
];
// Without its comments, each line without the spaces around it, and without empty lines: the same
// page or style sheet (a line end is as much a space as the indentation was).
const compactLines = (text) => text.split('\n').map((line) => line.trim()).filter(Boolean).map((line) => line + '\n')
  .join('');
const minifier = '/usr/share/emscripten/tools/acorn-optimizer.js';
function minified(file) {
  if (!fs.existsSync(minifier)) return fs.readFileSync(file, 'utf8');
  return execFileSync('node', [minifier, file, 'minifyWhitespace'],
                      { encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
}
function bundlePage(site) {
  const index = path.join(site, 'index.html');
  if (!fs.existsSync(index)) return;
  let html = fs.readFileSync(index, 'utf8');
  for (const bundle of bundles) {
    const files = [];
    let first = null;
    html = html.replace(bundle.tag, (tag, file, of, at) => {
      if (generated.has(file)) return tag;
      files.push(...(of ? of.split(' ') : [file]));
      if (first === null) first = at;
      return '';
    });
    if (files.length === 0) continue;
    const missing = files.filter((file) => !fs.existsSync(path.join(site, file)));
    if (missing.length > 0) throw new Error(`index.html names ${missing.join(', ')}, not in ${site}`);
    const joined = bundle.join(files, (file) => fs.readFileSync(path.join(site, file), 'utf8').trimEnd());
    const target = path.join(site, bundle.name);
    if (bundle.minify) {
      fs.writeFileSync(target + '.joined', joined);
      writeIfChanged(target, minified(target + '.joined'));
      fs.rmSync(target + '.joined');
    } else {
      writeIfChanged(target, joined);
    }
    html = html.slice(0, first) + bundle.make(files.join(' ')) + html.slice(first);
  }
  // index.html has no <pre> or <textarea> with text of its own, whose lines would keep their spaces.
  writeIfChanged(index, compactLines(html.replace(/<!--[\s\S]*?-->/g, '')));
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
    if (file.endsWith('.js') && !file.includes('/') && !generated.has(file) && file !== 'vxlorva.js' &&
        !bundles.some((bundle) => bundle.name === file)) {
      stripCommentLines(site, file);
    }
  }
  bundlePage(site);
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

  const titlePictures = options.titlePictures || undefined;
  const unknown = (titlePictures || []).filter((file) => !data.includes(file));
  if (unknown.length > 0) throw new Error(`--title-pictures names ${unknown.join(', ')}, not in the data pack`);
  writeIfChanged(path.join(site, 'site.js'),
                 '// Made by web/tools/web_site.js: the build\'s name, the data pack\'s files under data/ and its title pictures.\n' +
                 `window.vxlSite = ${JSON.stringify({ build, data, titlePictures })};\n`);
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
