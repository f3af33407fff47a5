// Publish: the stage sent to the hub once the editor's own Prove has cleared it as it is now,
// and its status there followed as the hub's provers take it: queued, proving, then proven (and
// listed among the hub's stages) or refused with the solver's reason. Shown only where a hub
// answers (the page's own server, or the hub the game page's settings name).
import {stageText} from "./stage_text.js";
import {state} from "./state.js";

const POLL_MS = 1000;
const $ = (id) => document.getElementById(id);

function show(text) {
  $("publish-status").textContent = text;
}

// Asks the hub for the stage's status until it is proven or refused.
async function follow(id, name) {
  const hub = Skyframe.hub;
  for (;;) {
    const answer = await hub.call("GET", `stages/${encodeURIComponent(id)}`);
    if (answer.status !== 200 || !answer.data) {
      show(`The hub lost track of the stage: ${answer.error}`);
      break;
    }
    const stage = answer.data;
    if (stage.status === "proven") {
      show(`${name} is proven on the hub and listed among its stages.`);
      break;
    }
    if (stage.status === "refused") {
      show(`The hub refused ${name}: ${stage.reason}`);
      break;
    }
    show(`${name} on the hub: ${stage.status}…`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  $("publish").disabled = false;
}

async function publish() {
  const hub = Skyframe.hub;
  if (!state.stage || !state.proof || !state.proof.found ||
      state.provenText !== stageText(state.stage)) {
    show("Prove the stage as it is first: the hub lists only a stage its own solver clears.");
    return;
  }
  const name = state.name.replace(/\.std$/, "");
  $("publish").disabled = true;
  show(`Sending ${name}…`);
  const answer = await hub.call(
      "POST", "stages", {text: state.provenText, name, author: hub.name(), key: hub.key()});
  if (answer.status !== 202 || !answer.data) {
    show(`The hub did not take the stage: ${answer.error}`);
    $("publish").disabled = false;
    return;
  }
  follow(String(answer.data.id), name);
}

export function wirePublish() {
  Skyframe.hub.address().then((at) => {
    $("publish").hidden = !at;
  });
  $("publish").addEventListener("click", (e) => {
    e.currentTarget.blur();
    publish();
  });
}
