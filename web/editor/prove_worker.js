// The solver's worker: one proof per message, with progress messages while it searches.
importScripts("skyframe-prove.js");

const ready = SkyframeProve();

onmessage = async (event) => {
  const module = await ready;
  const { text, seconds } = event.data;
  const answer = module.ccall("prove_stage", "string", ["string", "number", "number"],
                              [text, module.lengthBytesUTF8(text), seconds]);
  postMessage({ type: "done", result: JSON.parse(answer) });
};
