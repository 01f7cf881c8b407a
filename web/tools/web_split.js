#!/usr/bin/env node
// Splits the page's program in two, so that the first frame waits only for what draws it:
//
//   node web/tools/web_split.js WHOLE_JS SITE --pack DIR [--work DIR]
//
// WHOLE_JS is the linked program (vxlorva.js with vxlorva.wasm beside it). Its module is run here,
// under Node, from the start to the title screen's first key read, the way the page runs it (the
// font sheet written before the start, every other file when the program asks for it), with each
// title picture and each start the page's address can give (/P N, /NOSOUND, none); Binaryen's
// wasm-split records which functions ran and splits the module: SITE/vxlorva.wasm holds those,
// SITE/vxlorva-rest.wasm all the others (the catalogue, search, the command line's commands, the
// number and stream formatting they use), which the page loads after the first frame
// (web/program_rest.js). A call into the rest before it is there goes to a placeholder import
// that the page answers. SITE/vxlorva.js is the program's JavaScript, without the parts of the
// file system the page never uses.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');

// The starts the page can give the program before its first frame: every title picture, the
// sound off, and no options (a picture at random).
const starts = [[], ['/NOSOUND'], ...Array.from({ length: 10 }, (_, i) => ['/P', String(i + 1), '/NOSOUND'])];
starts.push(['/P', '3']);

function parseArguments(argv) {
  const options = { whole: null, site: null, pack: null, work: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--pack') options.pack = argv[++i];
    else if (argv[i] === '--work') options.work = argv[++i];
    else if (!options.whole && !argv[i].startsWith('--')) options.whole = argv[i];
    else if (!options.site && !argv[i].startsWith('--')) options.site = argv[i];
    else throw new Error('unexpected argument ' + JSON.stringify(argv[i]));
  }
  if (!options.whole || !options.site || !options.pack) {
    throw new Error('usage: web_split.js WHOLE_JS SITE --pack DIR [--work DIR]');
  }
  return options;
}

// Every file of the data pack, by its lower-case path, as the page's site.js lists them.
function packFiles(pack) {
  const files = new Map();
  const walk = (folder, prefix) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const name = prefix ? prefix + '/' + entry.name : entry.name;
      if (entry.isDirectory()) walk(path.join(folder, entry.name), name);
      else files.set(name.toLowerCase(), name);
    }
  };
  walk(pack, '');
  return files;
}

// One run of the instrumented module to its first key read; answers the profile's bytes.
function profileOneStart(glue, instrumented, pack, files, args) {
  return new Promise((resolve, reject) => {
    let Module = null;
    let exports = null;
    let frames = 0;
    const here = new Set();
    const nameOf = (dosName) => files.get(dosName.replace(/\\/g, '/').replace(/^(\.?\/)+/, '').toLowerCase());
    const write = (name) => {
      if (!name || here.has(name)) return;
      let folder = '';
      for (const part of name.split('/').slice(0, -1)) {
        folder += '/' + part;
        if (!Module.FS.analyzePath(folder).exists) Module.FS.mkdir(folder);
      }
      Module.FS.writeFile('/' + name, fs.readFileSync(path.join(pack, name)));
      here.add(name);
    };
    const said = [];
    const finish = (why) => {
      if (frames === 0) {
        reject(new Error(`the program (${args.join(' ') || 'no options'}) ${why} before its first frame: ${said.join(' ')}`));
        return;
      }
      const size = exports.__write_profile(0, 0);
      const memory = Object.values(exports).find((value) => value instanceof WebAssembly.Memory);
      // Written past the program's memory, into pages of its own.
      const at = memory.grow(Math.ceil(size / 65536)) * 65536;
      const written = exports.__write_profile(at, size);
      resolve(Buffer.from(new Uint8Array(memory.buffer, at, written)));
    };
    const page = {
      setKeys() {},
      drawRows() { frames += 1; },
      sleep(milliseconds, wakeUp) {
        // Read once the program has gone to sleep, never woken.
        if (milliseconds < 0) setTimeout(() => finish('waited for a key'), 0);
        else setTimeout(wakeUp, 0);
      },
      takeKey: () => -1,
      play() {},
      fileHere: (dosName) => !nameOf(dosName) || here.has(nameOf(dosName)),
      fetchFile(dosName, wakeUp) {
        write(nameOf(dosName));
        setTimeout(wakeUp, 0);
      },
      ended: (code, message) => {
        said.push(message);
        reject(new Error(`the program (${args.join(' ') || 'no options'}) ended with ${code}: ${said.join(' ')}`));
      },
      programWhole: () => false,
      showText() {},
      announce() {},
      showArticle() {},
      links: { wantedAddress: () => '', takeAddress: () => '', readerAt() {}, say() {} },
    };
    Module = {
      arguments: args,
      page,
      print: () => {},
      printErr: (text) => said.push(text),
      onAbort: (what) => reject(new Error('the program stopped: ' + what)),
      preRun: [() => write(nameOf('lbm/FONT.LBM'))],
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(fs.readFileSync(instrumented), imports).then((made) => {
          exports = made.instance.exports;
          receive(made.instance, made.module);
        }, reject);
        return {};
      },
    };
    const context = vm.createContext({
      Module, console, setTimeout, clearTimeout, setImmediate, WebAssembly, TextDecoder, TextEncoder, performance,
      crypto: globalThis.crypto, Date, Math,
    });
    context.window = context;
    vm.runInContext(glue, context, { filename: 'vxlorva.js' });
  });
}

// The parts of emscripten's file system the page never uses: files fetched a chunk at a time by
// synchronous requests (which only a worker may make), files preloaded through the browser's
// decoders, and file systems kept in IndexedDB. The page writes every file of the data pack
// itself (web/site_files.js). They go from the program's JavaScript, which the first frame waits for.
const unusedFileSystem = ['createLazyFile', 'forceLoadFile', 'createPreloadedFile', 'indexedDB', 'DB_NAME',
                          'DB_VERSION', 'DB_STORE_NAME', 'saveFilesToDB', 'loadFilesFromDB'];
function withoutUnusedFileSystem(glue) {
  const acorn = require('/usr/share/nodejs/acorn');
  const fileSystem = acorn.parse(glue, { ecmaVersion: 2020 }).body.find((node) =>
    node.type === 'VariableDeclaration' && node.declarations[0].id.name === 'FS');
  if (!fileSystem) throw new Error('the program\'s JavaScript has no "var FS"');
  const members = fileSystem.declarations[0].init.properties;
  const cuts = [];
  members.forEach((member, i) => {
    if (!unusedFileSystem.includes(member.key.name)) return;
    cuts.push([member.start, i + 1 < members.length ? members[i + 1].start : member.end]);
  });
  let pruned = glue;
  for (const [from, to] of cuts.reverse()) pruned = pruned.slice(0, from) + pruned.slice(to);
  return pruned;
}

const wasmSplit = (...args) => execFileSync('wasm-split', args, { stdio: ['ignore', 'ignore', 'inherit'] });

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const whole = path.resolve(options.whole);
  const wholeWasm = whole.replace(/\.js$/, '.wasm');
  const site = path.resolve(options.site);
  const work = options.work ? path.resolve(options.work) : fs.mkdtempSync(path.join(os.tmpdir(), 'vxl-split-'));
  fs.mkdirSync(work, { recursive: true });
  const instrumented = path.join(work, 'instrumented.wasm');
  wasmSplit('--instrument', wholeWasm, '-o', instrumented);
  const glue = withoutUnusedFileSystem(fs.readFileSync(whole, 'utf8'));
  const files = packFiles(options.pack);
  const profiles = [];
  for (const [i, args] of starts.entries()) {
    const profile = path.join(work, `start-${i}.profile`);
    fs.writeFileSync(profile, await profileOneStart(glue, instrumented, options.pack, files, args));
    profiles.push(profile);
  }
  const merged = path.join(work, 'first-frame.profile');
  wasmSplit('--merge-profiles', ...profiles, '-o', merged);
  fs.mkdirSync(site, { recursive: true });
  // Written beside the site and then renamed, so that a failed split leaves no half of a pair.
  const primary = path.join(work, 'vxlorva.wasm');
  const rest = path.join(work, 'vxlorva-rest.wasm');
  // The first part imports a placeholder for each of its table's slots the rest fills, under "p" (a
  // short name, since it is said once for every slot); the rest imports the first part's exports.
  const split = path.join(work, 'split.wasm');
  wasmSplit('--split', '--enable-mutable-globals', `--profile=${merged}`, wholeWasm, '-o1', split, '-o2', rest,
            '--export-prefix=%', '--placeholder-namespace=p', '--import-namespace=primary');
  // Once split, the first part is optimised for size again on its own (its exports, imports and
  // table stay as they are, which the rest relies on).
  execFileSync('wasm-opt', ['-Oz', '--enable-mutable-globals', '--enable-sign-ext', split, '-o', primary],
               { stdio: ['ignore', 'ignore', 'inherit'] });
  const prunedGlue = path.join(work, 'vxlorva.js');
  fs.writeFileSync(prunedGlue, glue);
  for (const [from, name] of [[primary, 'vxlorva.wasm'], [rest, 'vxlorva-rest.wasm'], [prunedGlue, 'vxlorva.js']]) {
    fs.copyFileSync(from, path.join(site, name + '.new'));
    fs.renameSync(path.join(site, name + '.new'), path.join(site, name));
  }
  if (!options.work) fs.rmSync(work, { recursive: true, force: true });
  const size = (name) => fs.statSync(path.join(site, name)).size;
  console.log(`web_split: vxlorva.wasm ${size('vxlorva.wasm')} bytes for the first frame, ` +
              `vxlorva-rest.wasm ${size('vxlorva-rest.wasm')} after it`);
}

const fail = (error) => {
  console.error('web_split: ' + (error && error.message ? error.message : error));
  process.exit(1);
};
// A run that stops inside the program throws from one of its callbacks.
process.on('uncaughtException', fail);
main().then(() => process.exit(0), fail);
