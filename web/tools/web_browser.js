// What the page's tests and ./bench's page rows share: a folder of the site served on 127.0.0.1 by
// web/tools/web_serve.py, and Debian's chromium started through playwright-core (never a browser
// download).
'use strict';

const { spawn } = require('node:child_process');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'build', 'web-tools', 'node_modules', 'playwright-core'));

// Serves `folder` (the built site by default) and answers with the server and its address; the
// server's request log goes to stderr when VXL_SERVER_LOG is set.
async function serve(folder = path.join(root, 'build', 'web')) {
  const quiet = process.env.VXL_SERVER_LOG ? [] : ['--quiet'];
  const server = spawn('python3', [path.join(root, 'web', 'tools', 'web_serve.py'), ...quiet, folder],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const site = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error('the web server ended with ' + code)));
  });
  return { server, site };
}

const launch = () => chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });

module.exports = { root, serve, launch };
