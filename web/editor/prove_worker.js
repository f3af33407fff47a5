// One of the solver's workers. The page starts it ahead of time with the module's code,
// compiled, and its data file, both fetched once for all the workers: it makes the module
// ready at once. Then it is sent one task on a stage: the proof (with progress messages while
// it searches) or one run of the human-paced player; the page ends it after its answer.
importScripts("page_names.js", "skyframe-prove.js");

let ready = null;
let startup = 0;

onmessage = async (event) => {
  if (!ready) {
    const {wasm, data} = event.data;
    const began = performance.now();
    ready = SkyframeProve({
              getPreloadedPackage: () => data,
              instantiateWasm: (imports, receive) => {
                WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
                return {};
              },
            }).then((module) => {
      startup = performance.now() - began;
      return module;
    });
    return;
  }
  // A failure is told to the page as a message: thrown here it would only reject this
  // handler's promise, and the page would wait for an answer forever.
  try {
    const {text, task, seconds, seed} = event.data;
    const module = await ready;
    const began = performance.now();
    // The text through the heap: a large stage is far larger than the stack a string
    // argument of ccall is copied onto.
    const size = module.lengthBytesUTF8(text);
    const at = module._malloc(size + 1);
    if (!at) throw new Error(`no room for the stage's ${size} bytes`);
    module.stringToUTF8(text, at, size + 1);
    const opened = module._open_stage(at, size);
    module._free(at);
    const timing = () => ({startup, work: performance.now() - began});
    if (task === "proof") {
      const result = opened ?
          JSON.parse(module.ccall("prove_stage", "string", ["number"], [seconds])) :
          {found: false, why: "the stage never started", states: 0};
      postMessage({type: Skyframe.names.PROOF_MESSAGE, result, timing: timing()});
    } else {
      const run = JSON.parse(module.ccall("human_stage", "string", ["number"], [seed]));
      postMessage({type: Skyframe.names.HUMAN_MESSAGE, seed, run, timing: timing()});
    }
  } catch (error) {
    postMessage(
        {type: Skyframe.names.FAILED_MESSAGE, why: String(error && error.message || error)});
  }
};
