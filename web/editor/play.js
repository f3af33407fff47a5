// Play: the game's own page in a frame over the editor, on this stage.
import { state } from "./state.js";
import { stageText } from "./stage_text.js";

export function startPlay() {}
