// The game page's side of the hub: each new best the game keeps (hub_page.cpp tells of it) goes
// into a queue in the page's storage and from there to the hub, at once or, while no hub answers,
// later (on the next best, when the browser is back online, and every RETRY_MS); each attempt at
// a stage asks the hub for a session first, so that the board can mark the run as played at
// the game's pace. The Hub button opens a panel over the picture: the boards (top times and the
// player's rank; a shipped stage's runs raced as the ghost, ghost.js), the hub's stages to play
// (each as a pack of one, which the game's own reader checks), and the player's name and hub. What
// the hub sends is set as text, never as HTML.
"use strict";
(() => {
  const names = Skyframe.names;
  const hub = Skyframe.hub;
  const page = Skyframe.page;
  const RETRY_MS = 10000;
  const BOARD_SHOWN = 10;  // the rows of a board the panel shows
  const BOARD_ASKED = 100; // the rows asked for, to find the player's rank below them
  const $ = (id) => document.getElementById(id);
  // How the hub begins a refusal of the player's name.
  const NAME_REFUSED = /^("player": |the name )/;

  // The hub stage this tab plays: the one its pack of one holds, kept beside the pack.
  function hubStage() {
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(names.HUB_STAGE_KEY) || "null");
    } catch (e) {
      kept = null;
    }
    const stages = Module.pageStages;
    return kept && stages && stages.length === 1 && stages[0].text === kept.text ? kept : null;
  }

  // "shipped:03", as the hub names the shipped stage 3.
  function shippedName(n) {
    return names.HUB_SHIPPED_PREFIX + String(n).padStart(names.STAGE_NUMBER_DIGITS, "0");
  }

  // 3 for "shipped:03", 0 for a name of no shipped stage.
  function shippedNumber(stage) {
    const digits = stage.slice(names.HUB_SHIPPED_PREFIX.length);
    return stage.startsWith(names.HUB_SHIPPED_PREFIX) && /^[0-9]+$/.test(digits) ? Number(digits) :
                                                                                   0;
  }

  // The hub's name of a stage of the set in play: the game names the shipped ones ("shipped:03",
  // "game"), the page its hub stage.
  function stageOf(shipped, number) {
    if (shipped) return shipped;
    const stage = number === 1 && hubStage();
    return stage ? stage.id : "";
  }

  // The runs waiting for the hub: [{stage, keys, session}], the oldest first.
  function queued() {
    try {
      const list = JSON.parse(hub.storage().getItem(names.HUB_QUEUE_KEY) || "[]");
      return Array.isArray(list) ? list : [];
    } catch (e) {
      return [];
    }
  }
  function keepQueue(list) {
    try {
      hub.storage().setItem(names.HUB_QUEUE_KEY, JSON.stringify(list));
    } catch (e) {
      console.warn(`skyframe: the runs for the hub cannot be kept in this browser (${e.name})`);
    }
  }

  const state = {
    sessions: new Map(), // a stage's session for its attempt in play
    answers: [],         // each run's answer, for the panel and the page's tests
    sending: false,
    retry: 0,
    line: "", // what the panel says of the last run sent
  };

  function say(text) {
    state.line = text;
    showStatus();
  }

  // Sends the queue in order; stops at the first run no hub took or refused now, and tries
  // again later.
  async function send() {
    if (state.sending) return;
    state.sending = true;
    clearTimeout(state.retry);
    let wait = 0;
    const answered = new Set(); // a storage that cannot drop a run does not send it twice
    for (let list = queued(); list.length && !answered.has(list[0].keys); list = queued()) {
      const run = list[0];
      // The player's key is made only once there is a hub to show it to.
      if (!(await hub.address())) {
        wait = RETRY_MS;
        say(`${list.length} run(s) wait for the hub: no hub answers`);
        break;
      }
      const body = {
        stage: run.stage,
        keys: run.keys,
        player: hub.name(),
        key: hub.key(),
        speed: names.HUB_SPEED_FULL
      };
      if (run.session) body.session = run.session;
      const answer = await hub.call("POST", "runs", body);
      if (answer.status === 0 || answer.status === 429 || answer.status >= 500) {
        wait = answer.status === 429 && answer.wait > 0 ? answer.wait * 1000 : RETRY_MS;
        say(`${queued().length} run(s) wait for the hub: ${answer.error}`);
        break;
      }
      // A name the hub does not take (another key's, or one it cannot be) refuses the player,
      // not the run: the runs wait for another name.
      if (answer.status === 422 && NAME_REFUSED.test(answer.error)) {
        say(`${queued().length} run(s) wait for another name (Name…): ${answer.error}`);
        break;
      }
      // Taken or refused, it leaves the queue: a refusal is the hub's last word on that run.
      answered.add(run.keys);
      keepQueue(queued().filter((r) => r.keys !== run.keys || r.stage !== run.stage));
      state.answers.push({stage: run.stage, status: answer.status, data: answer.data});
      if (answer.status === 200)
        say(`Sent: ${answer.data.time} s, rank ${answer.data.rank} on the board` +
            (answer.data.paced ? " (paced)" : ""));
      else
        say(`The hub refused the run: ${answer.error}`);
      if (!panel.hidden && board.stage === run.stage) showBoard();
    }
    state.sending = false;
    if (wait) state.retry = setTimeout(send, wait);
  }

  hub.best = (replayKey, shipped, number) => {
    const stage = stageOf(shipped, number);
    let keys = null;
    try {
      keys = hub.storage().getItem(replayKey);
    } catch (e) {
      keys = null;
    }
    if (!stage || !keys) return;
    // A newer best of a stage takes the place of one still waiting.
    const list = queued().filter((r) => r.stage !== stage);
    list.push({stage, keys, session: state.sessions.get(stage) || ""});
    state.sessions.delete(stage);
    keepQueue(list);
    board.stage = stage;
    send();
  };

  // A session is the hub's note of when an attempt began; a run without one is taken too.
  hub.attempt = async (shipped, number) => {
    const stage = stageOf(shipped, number);
    if (!stage) return;
    state.sessions.delete(stage);
    if (!(await hub.address())) return;
    const answer = await hub.call("POST", "sessions", {stage, key: hub.key()});
    if (answer.status === 200 && answer.data && typeof answer.data.session === "string")
      state.sessions.set(stage, answer.data.session);
  };
  hub.answers = state.answers;
  hub.queued = queued;
  hub.send = send;

  // The panel.
  const board = {stage: shippedName(1)};
  const list = {sort: "new", page: 1};

  function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
  }
  function button(text, title, action) {
    const made = element("button", text);
    made.type = "button";
    if (title) made.title = title;
    made.addEventListener("click", (e) => {
      e.currentTarget.blur();
      action();
    });
    return made;
  }

  const panel = element("aside");
  panel.id = "hub";
  panel.hidden = true;
  panel.setAttribute("aria-label", "Hub");

  function showStatus() {
    const status = $("hub-status");
    if (!status) return;
    const waiting = queued().length;
    status.textContent = (state.line ? state.line + "\n" : "") +
        (waiting ? `${waiting} run(s) wait to be sent.` : "");
  }

  async function showBoard() {
    const table = $("hub-board");
    const mine = $("hub-rank");
    const stage = board.stage;
    const answer = await hub.call(
        "GET",
        `boards/${encodeURIComponent(stage)}?limit=${BOARD_ASKED}&speed=${names.HUB_SPEED_FULL}`);
    if (board.stage !== stage) return; // another board was asked for meanwhile
    table.textContent = "";
    if (answer.status !== 200 || !answer.data || !Array.isArray(answer.data.runs)) {
      mine.textContent = `No board: ${answer.error}`;
      return;
    }
    const runs = answer.data.runs;
    runs.slice(0, BOARD_SHOWN).forEach((run, i) => {
      const row = element("tr");
      row.append(
          element("td", `${i + 1}`), element("td", String(run.player)),
          element("td", String(run.time)), element("td", run.paced ? "paced" : ""));
      const number = shippedNumber(stage);
      if (number && Skyframe.ghost) {
        const cell = element("td");
        cell.append(button(
            "Race this", "Play this stage with this run as the ghost", () => race(number, run)));
        row.append(cell);
      }
      table.append(row);
    });
    if (!runs.length) table.append(element("tr", "No runs yet."));
    const rank = runs.findIndex((run) => run.player === hub.name());
    mine.textContent = rank >= 0 ? `You (${hub.name()}): #${rank + 1} in ${runs[rank].time} s` :
                                   `You (${hub.name()}): no run on this board` +
            (runs.length === BOARD_ASKED ? ` in its top ${BOARD_ASKED}` : "");
  }

  function stageChoices() {
    const choice = $("hub-board-stage");
    choice.textContent = "";
    const playing = hubStage();
    if (playing) choice.append(new Option(`Hub stage: ${playing.name}`, playing.id));
    for (let n = 1; n <= names.MAX_STAGES; ++n) {
      choice.append(new Option(`Stage ${n}`, shippedName(n)));
    }
    choice.append(new Option("The whole game", names.HUB_GAME));
    if (![...choice.options].some((o) => o.value === board.stage))
      choice.append(new Option(board.stage, board.stage));
    choice.value = board.stage;
  }

  // Race this: the run's replay, the hub's audit of it, raced as the ghost on its stage.
  async function race(number, run) {
    const answer = await hub.call("GET", `runs/${encodeURIComponent(run.id)}/replay`);
    if (answer.status !== 200 || typeof answer.data !== "string") {
      alert(`This run's replay could not be fetched: ${answer.error}`);
      return;
    }
    Skyframe.ghost.raceScript(number, answer.data);
  }

  async function play(stage) {
    const answer = await hub.call("GET", `stages/${encodeURIComponent(stage.id)}/text`);
    if (answer.status !== 200 || typeof answer.data !== "string") {
      alert(`This stage could not be fetched: ${answer.error}`);
      return;
    }
    const pack = JSON.stringify([{name: Skyframe.pack.stageName(1), text: answer.data}]);
    try {
      sessionStorage.setItem(names.PACK_KEY, pack);
      sessionStorage.setItem(
          names.HUB_STAGE_KEY, JSON.stringify({id: stage.id, name: stage.name, text: answer.data}));
    } catch (e) {
      alert(`This browser keeps no stage for the page (${e.message}).`);
      return;
    }
    location.href = "index.html?pack";
  }

  // "3.10" for 62 ticks of play.
  function seconds(ticks) {
    return (Number(ticks) / names.TICKS_PER_SECOND).toFixed(2);
  }

  async function showStages() {
    const items = $("hub-stages");
    const answer = await hub.call("GET", `stages?sort=${list.sort}&page=${list.page}`);
    items.textContent = "";
    if (answer.status !== 200 || !answer.data || !Array.isArray(answer.data.stages)) {
      items.append(element("li", `No list: ${answer.error}`));
      return;
    }
    for (const stage of answer.data.stages) {
      const item = element("li");
      item.append(
          element("span", String(stage.name), "name"), " by ",
          element("span", String(stage.author), "author"));
      const facts = [`${Number(stage.clears)} clear(s)`];
      const medals = stage.medals || {};
      if (medals.gold) facts.push(`gold ${seconds(medals.gold)} s`);
      if (medals.solver) facts.push(`solver ${seconds(medals.solver)} s`);
      if (stage.tightest_ms) facts.push(`tightest window ${Number(stage.tightest_ms)} ms`);
      item.append(element("div", facts.join(", "), "facts"));
      item.append(button("Play", "Play this stage", () => play(stage)), button("Board", "", () => {
                    board.stage = String(stage.id);
                    stageChoices();
                    showBoard();
                  }));
      items.append(item);
    }
    if (!answer.data.stages.length) items.append(element("li", "No stages on this page."));
    $("hub-page-number").textContent = `page ${list.page}`;
  }

  function showWhere() {
    hub.address().then((at) => {
      $("hub-where").textContent = at ? `Hub: ${at}` : "No hub answers: name one below.";
    });
    $("hub-name").textContent = `Name: ${hub.name()}`;
  }

  function build() {
    const where = element("div", "", "where");
    where.id = "hub-where";
    const who = element("div");
    const nameLine = element("span");
    nameLine.id = "hub-name";
    who.append(nameLine, button("Name…", "The name on the hub's boards", () => {
                 const asked =
                     prompt("Your name on the hub's boards (1 to 24 characters):", hub.name());
                 if (asked === null) return;
                 page.settings.name = asked.trim();
                 page.keepSettings();
                 showWhere();
                 showBoard();
                 send();
               }), button("Hub…", "The hub's address (empty: the page's own server)", () => {
                 const asked = prompt(
                     "The hub's address (empty: the server of this page):", page.settings.hub);
                 if (asked === null) return;
                 page.settings.hub = asked.trim();
                 page.keepSettings();
                 location.reload();
               }));
    const status = element("div", "", "status");
    status.id = "hub-status";

    const boardHead = element("h2", "Boards ");
    const choice = element("select");
    choice.id = "hub-board-stage";
    choice.setAttribute("aria-label", "The board's stage");
    choice.addEventListener("change", () => {
      board.stage = choice.value;
      choice.blur();
      showBoard();
    });
    boardHead.append(choice);
    const table = element("table");
    table.id = "hub-board";
    const rank = element("div", "", "rank");
    rank.id = "hub-rank";

    const stagesHead = element("h2", "Hub stages ");
    const sort = element("select");
    sort.setAttribute("aria-label", "The list's order");
    sort.append(
        new Option("newest", "new"), new Option("most cleared", "cleared"),
        new Option("tightest", "tight"));
    sort.addEventListener("change", () => {
      list.sort = sort.value;
      list.page = 1;
      sort.blur();
      showStages();
    });
    stagesHead.append(sort);
    const items = element("ul");
    items.id = "hub-stages";
    const pages = element("div");
    const number = element("span");
    number.id = "hub-page-number";
    pages.append(button("Previous", "", () => {
                   list.page = Math.max(1, list.page - 1);
                   showStages();
                 }), number, button("Next", "", () => {
                   ++list.page;
                   showStages();
                 }));
    panel.append(
        where, who, status, boardHead, table, rank, stagesHead, items, pages,
        button("Close", "", () => toggle(false)));
  }

  // At the right, over the picture but never over the page's controls (wherever fit.js has
  // put them), so that Hub stays in reach: above or below them where they are in its way,
  // whichever leaves more room.
  function place() {
    const GAP = 8;
    const bar = $("bar").getBoundingClientRect();
    const height = window.innerHeight;
    let top = GAP, bottom = height - GAP;
    if (bar.right > window.innerWidth - GAP - panel.offsetWidth) {
      if (bar.top > height - bar.bottom)
        bottom = bar.top - GAP;
      else
        top = bar.bottom + GAP;
    }
    panel.style.top = `${Math.round(top)}px`;
    panel.style.maxHeight = `${Math.max(0, Math.round(bottom - top))}px`;
  }

  function toggle(open) {
    panel.hidden = !open;
    if (!open) return;
    place();
    showWhere();
    showStatus();
    stageChoices();
    showBoard();
    showStages();
  }

  build();
  document.body.append(panel);
  // index.html?hub=URL names the hub in the settings (hub=, empty: the page's own server).
  const query = new URLSearchParams(location.search);
  if (query.has("hub")) {
    page.settings.hub = query.get("hub").trim();
    page.keepSettings();
  }
  // The Hub button joins the page's controls where there is a hub: a page on a plain server
  // keeps its controls as they were.
  hub.address().then((at) => {
    if (!at) return;
    const open = button("Hub", "The hub's boards and stages", () => toggle(panel.hidden));
    open.id = "hub-button";
    $("bar").insertBefore(open, $("fullscreen"));
    page.relayout();
  });

  window.addEventListener("resize", () => {
    if (!panel.hidden) place();
  });
  // Whatever waits from an earlier visit goes as soon as a hub answers.
  window.addEventListener("online", send);
  const playing = hubStage();
  if (playing) board.stage = playing.id;
  send();
})();
