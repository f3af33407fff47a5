// Share: a link that holds the open stage itself (share.js), copied for the author to paste.
// A stage too large for a link says so and offers its file instead.
import {stageText} from "./stage_text.js";
import {state} from "./state.js";

const $ = (id) => document.getElementById(id);

export async function share(saveFile) {
  const code = await Skyframe.share.encode(stageText(state.stage));
  const link = Skyframe.share.link("index.html", code);
  const tooLarge = link.length > Skyframe.share.LINK_LIMIT;
  state.shareLink = tooLarge ? null : link;
  $("share-plate").hidden = false;
  $("share-link").hidden = tooLarge;
  $("share-file").hidden = !tooLarge;
  $("share-file").onclick = () => {
    saveFile();
    $("share-plate").hidden = true;
  };
  if (tooLarge) {
    $("share-text").textContent =
        `This stage makes a link of ${link.length.toLocaleString("en")} ` +
        `characters, more than the ${Skyframe.share.LINK_LIMIT.toLocaleString("en")} a link may ` +
        "hold: share its file instead.";
    return;
  }
  $("share-link").value = link;
  $("share-link").select();
  try {
    await navigator.clipboard.writeText(link);
    $("share-text").textContent = `Link copied (${link.length} characters): it plays this stage.`;
  } catch (e) {
    $("share-text").textContent = "Copy this link: it plays this stage.";
  }
}

export function wireSharePanel() {
  $("share-close").addEventListener("click", () => {
    $("share-plate").hidden = true;
  });
}
