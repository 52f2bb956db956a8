// A plain static server on 127.0.0.1 for the browser tests: no special headers, no ranges, stoppable
// and restartable on the same port (the same origin), as a phone meets a site that goes away.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".wasm": "application/wasm",
  ".bin": "application/octet-stream",
};

export class StaticServer {
  constructor(root) {
    this.root = root;
    this.port = 0;
    this.requests = [];
    this._server = null;
  }

  get origin() {
    return `http://127.0.0.1:${this.port}`;
  }

  start() {
    const server = createServer((request, response) => this._serve(request, response));
    this._sockets = new Set();
    server.on("connection", (socket) => {
      this._sockets.add(socket);
      socket.on("close", () => this._sockets.delete(socket));
    });
    return new Promise((resolve, reject) => {
      server.once("error", reject);
      server.listen(this.port, "127.0.0.1", () => {
        this.port = server.address().port;
        this._server = server;
        resolve(this);
      });
    });
  }

  stop() {
    const server = this._server;
    this._server = null;
    if (!server) return Promise.resolve();
    for (const socket of this._sockets) socket.destroy();
    return new Promise((resolve) => server.close(() => resolve()));
  }

  _serve(request, response) {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    this.requests.push(path);
    const file = normalize(join(this.root, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(this.root + sep) && file !== this.root) {
      response.writeHead(403).end();
      return;
    }
    let size;
    try {
      const stat = statSync(file);
      if (!stat.isFile()) throw new Error("not a file");
      size = stat.size;
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream", "Content-Length": size });
    createReadStream(file).pipe(response);
  }
}
