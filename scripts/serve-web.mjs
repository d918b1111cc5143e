#!/usr/bin/env node
// Serves one folder (the browser build's site) over HTTP, read-only: GET and HEAD of the files in
// it, nothing outside it. Used by `./play --web` and by the browser test.
//   node scripts/serve-web.mjs --root build/web/site [--port 8080] [--host 127.0.0.1]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// Resolves to the listening server; its address() tells the port when 0 was asked for.
export function serveFolder(root, { port = 8080, host = '127.0.0.1' } = {}) {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    const refuse = (status, text) => {
      response.writeHead(status, { 'content-type': 'text/plain; charset=utf-8' });
      response.end(text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(405, 'only GET and HEAD');
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return refuse(400, 'malformed path');
    }
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(base, '.' + relative);
    if (file !== base && !file.startsWith(base + path.sep)) return refuse(404, 'not found');
    fs.realpath(file, (error, real) => {
      // A link inside the folder must not lead out of it either.
      if (error || !real.startsWith(base + path.sep)) return refuse(404, 'not found');
      fs.stat(real, (statError, stat) => {
        if (statError || !stat.isFile()) return refuse(404, 'not found');
        response.writeHead(200, {
          'content-type': kTypes[path.extname(real)] || 'application/octet-stream',
          'content-length': stat.size,
          'cache-control': 'no-cache',
        });
        if (request.method === 'HEAD') return response.end();
        fs.createReadStream(real).pipe(response);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function parseArguments(argv) {
  const options = { root: null, port: 8080, host: '127.0.0.1' };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i], value = argv[i + 1];
    if (name === '--root' && value !== undefined) options.root = argv[++i];
    else if (name === '--host' && value !== undefined) options.host = argv[++i];
    else if (name === '--port' && value !== undefined) {
      const port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`--port wants 0..65535, not "${value}"`);
      options.port = port;
    } else throw new Error(`unknown or incomplete option "${name}"`);
  }
  if (!options.root) throw new Error('--root FOLDER is needed');
  return options;
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
    if (!fs.existsSync(path.join(options.root, 'index.html')))
      throw new Error(`${options.root} has no index.html: build it first (cmake --build --preset web)`);
  } catch (error) {
    console.error(`serve-web: ${error.message}`);
    console.error('usage: node scripts/serve-web.mjs --root FOLDER [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  serveFolder(options.root, options).then(
    (server) => {
      const { port } = server.address();
      const shown = options.host.includes(':') ? `[${options.host}]` : options.host;
      console.log(`Digest in the browser: http://${shown}:${port}/  (Ctrl+C stops it)`);
    },
    (error) => {
      console.error(`serve-web: cannot listen on ${options.host}:${options.port}: ${error.message}`);
      process.exit(1);
    });
}
