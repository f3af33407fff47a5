// One of the solver's workers: it opens the stage it is sent and does one task on it, the
// proof (with progress messages while it searches) or one run of the human-paced player. The
// page sends the module's code, compiled, and its data file, fetched once for all the workers.
importScripts("skyframe-prove.js");

onmessage = async (event) => {
  const { wasm, data, text, task, seconds, seed } = event.data;
  const began = performance.now();
  const module = await SkyframeProve({
    getPreloadedPackage: () => data,
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  });
  const ready = performance.now();
  const opened = module.ccall("open_stage", "number", ["string", "number"],
                              [text, module.lengthBytesUTF8(text)]);
  const timing = () => ({ startup: ready - began, work: performance.now() - ready });
  if (task === "proof") {
    const result = opened ? JSON.parse(module.ccall("prove_stage", "string", ["number"], [seconds]))
                          : { found: false, why: "the stage never started", states: 0 };
    postMessage({ type: "done", result, timing: timing() });
  } else {
    const run = JSON.parse(module.ccall("human_stage", "string", ["number"], [seed]));
    postMessage({ type: "human", seed, run, timing: timing() });
  }
};
