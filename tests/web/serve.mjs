// A tiny static server for the built page, on 127.0.0.1 at a free port, for the tests only.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.bin': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// hide: URL paths answered with 404, to play a page with a file missing; damage: URL paths
// answered with bytes that are not the file. Both may be changed while the server runs.
// slow: URL paths answered that many ms late, to play a page on a network where they come last.
// requests: every URL path asked for, in order; sent.bytes: the bodies' bytes sent.
export async function serve(root, { hide = [], damage = {}, slow = {} } = {}) {
  const requests = [];
  const sent = { bytes: 0 };
  const base = path.resolve(root);
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    if (slow[url.pathname])
      await new Promise((resolve) => setTimeout(resolve, slow[url.pathname]));
    if (damage[url.pathname]) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(url.pathname)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(damage[url.pathname]);
      return;
    }
    if (hide.includes(url.pathname)) {
      res.writeHead(404).end();
      return;
    }
    let file = path.resolve(base, `.${decodeURIComponent(url.pathname)}`);
    if (url.pathname.endsWith('/'))
      file = path.join(file, 'index.html');
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
      sent.bytes += body.length;
    } catch {
      res.writeHead(404).end();
    }
  });
  // Every socket, so that closing does not wait on one a browser's service worker keeps open.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    sent,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
      for (const socket of sockets)
        socket.destroy();
    }),
  };
}
