// The editor's solver module (skyframe-prove.wasm) in Node's V8, one thread: the CPU seconds
// of one task on a stage file, as a worker of the page runs it, for a figure a busy machine
// does not inflate as it does a page's wall time.
// usage: node bench/web/solver_cpu.js SITE STAGE_FILE (proof | SEED)
// prints: CPU_SECONDS RESULT, the result being the proof's goal tick or the run's end and tick
const fs = require("fs");
const path = require("path");

// What the module looks for in a worker.
globalThis.importScripts = () => {};
globalThis.postMessage = () => {};
globalThis.self = globalThis;
globalThis.location = {
  href: "file:///",
  pathname: "/"
};

const [site, stageFile, task] = process.argv.slice(2);
const SkyframeProve = require(path.resolve(site, "skyframe-prove.js"));
const wasm = new WebAssembly.Module(fs.readFileSync(path.join(site, "skyframe-prove.wasm")));
const bytes = fs.readFileSync(path.join(site, "skyframe-prove.data"));
const data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);

SkyframeProve({
  getPreloadedPackage: () => data,
  instantiateWasm: (imports, receive) => {
    WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
    return {};
  },
  print: () => {},
  printErr: () => {},
}).then((m) => {
  const text = fs.readFileSync(stageFile, "latin1");
  const began = process.cpuUsage();
  m.ccall("open_stage", "number", ["string", "number"], [text, m.lengthBytesUTF8(text)]);
  let result;
  if (task === "proof") {
    result = JSON.parse(m.ccall("prove_stage", "string", ["number"], [120])).goal_tick;
  } else {
    const run = JSON.parse(m.ccall("human_stage", "string", ["number"], [Number(task)]));
    result = `${run.end} ${run.tick}`;
  }
  const used = process.cpuUsage(began);
  console.log(`${((used.user + used.system) / 1e6).toFixed(3)} ${result}`);
});
