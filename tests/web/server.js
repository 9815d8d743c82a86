// A plain static web server of the test's own on 127.0.0.1 at a port the system picks: the
// page's files as they are, no compression, no special headers.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json', '.json': 'application/json'};

// encoding "gzip" or "br": where the folder holds FILE.gz or FILE.br beside FILE, that copy
// is sent to a browser that accepts it, as a server set up for the zip's copies does.
function serve(folder, encoding) {
    const root = path.resolve(folder);
    const sockets = new Set();
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
        const suffix = {gzip: '.gz', br: '.br'}[encoding];
        const coded = suffix && (request.headers['accept-encoding'] || '').includes(encoding) &&
                      fs.existsSync(file + suffix);
        fs.readFile(coded ? file + suffix : file, (error, body) => {
            if (error || !file.startsWith(root)) {
                response.writeHead(404).end('not found');
                return;
            }
            response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                                     'Content-Length': body.length,
                                     ...(coded ? {'Content-Encoding': encoding} : {})});
            response.end(body);
        });
    });
    server.on('connection', socket => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        // Stops listening and drops every open connection, as a network that went away.
        stop: () => new Promise(done => {
            server.close(() => done());
            for (const socket of sockets) socket.destroy();
        }),
    })));
}

module.exports = {serve};
