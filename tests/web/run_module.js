// Runs a program that the page's build makes as a module factory, under Node.js, with the
// arguments that follow it; the program's exit status is Node's. The wasm is handed over
// read, since the module would fetch it by URL, which a file path is not.
const fs = require('fs');
const path = require('path');
const script = path.resolve(process.argv[2]);
const createProgram = require(script);
createProgram({
    arguments: process.argv.slice(3),
    wasmBinary: fs.readFileSync(script.replace(/\.js$/, '.wasm')),
});
