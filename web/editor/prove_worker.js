// The solver's worker: for each stage it is sent, a proof (with progress messages while it
// searches), then the human-paced player's runs, one message per seed.
importScripts("skyframe-prove.js");

const ready = SkyframeProve();

onmessage = async (event) => {
  const module = await ready;
  const { text, seconds, seeds } = event.data;
  const proof = module.ccall("prove_stage", "string", ["string", "number", "number"],
                             [text, module.lengthBytesUTF8(text), seconds]);
  postMessage({ type: "done", result: JSON.parse(proof) });
  for (let seed = 1; seed <= seeds; ++seed) {
    postMessage({ type: "human-start", seed });
    const run = JSON.parse(module.ccall("human_stage", "string", ["number"], [seed]));
    postMessage({ type: "human", seed, run });
  }
  postMessage({ type: "finished" });
};
