// Packs of the player's own stages: stage01.std, stage02.std, ... played as a whole game, as
// the desktop game's --stages DIR plays a folder of them. The game page opens a pack from a
// zip or from several .std files; the editor saves the stages it has open as a zip. A plain
// script that both pages load.
"use strict";
Skyframe.pack = (() => {
  // What the page keeps of a pack while it plays it (the browser's session storage).
  const MAX_PACK_BYTES = 4 << 20;
  const STAGE_NAME = /^stage\d\d\.std$/;
  // What a stage may be, and a pack of the most stages a set holds.
  const STAGE_BYTES = Skyframe.names.MAX_STAGE_BYTES;
  const PACK_BYTES = Skyframe.names.MAX_STAGES * STAGE_BYTES;

  function tooLarge(name, limit) {
    return new Error(
        limit < STAGE_BYTES ?
            `${name}: the pack is larger than the ${PACK_BYTES} bytes (${
                Skyframe.names.MAX_STAGES} stages of 4 MB) a pack may be` :
            `${name}: larger than the ${STAGE_BYTES} bytes (4 MB) a stage may be`);
  }

  function stageName(n) {
    return `stage${String(n).padStart(2, "0")}.std`;
  }

  const CRC_TABLE = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // A zip of the files, stored as they are (a stage file is small): [{name, text}] -> Blob.
  function writeZip(files) {
    const parts = [], central = [];
    let offset = 0;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const data = new TextEncoder().encode(file.text);
      const crc = crc32(data);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true); // names in UTF-8
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, data.length, true);
      local.setUint16(26, name.length, true);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, data.length, true);
      entry.setUint32(24, data.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      parts.push(local, name, data);
      central.push(entry, name);
      offset += 30 + name.length + data.length;
    }
    const size = central.reduce((n, part) => n + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], {type: "application/zip"});
  }

  // The .std files of a zip, stored or deflated: [{name, text}] with the names as the zip has
  // them, folders left out. Throws with the reason for what is not a zip this page can read.
  async function readZip(buffer) {
    const view = new DataView(buffer);
    let end = buffer.byteLength - 22;
    while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
    if (end < 0) throw new Error("not a zip file");
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const files = [];
    let left = PACK_BYTES; // what the members may inflate to yet
    for (let i = 0; i < count; ++i) {
      if (at + 46 > buffer.byteLength || view.getUint32(at, true) !== 0x02014b50)
        throw new Error("the zip's list of files is damaged");
      const method = view.getUint16(at + 10, true);
      const packed = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const name = new TextDecoder().decode(new Uint8Array(buffer, at + 46, nameLength));
      at += 46 + skip;
      const base = name.split("/").pop();
      if (!base.toLowerCase().endsWith(".std")) continue;
      if (local + 30 > buffer.byteLength || view.getUint32(local, true) !== 0x04034b50)
        throw new Error(`${name}: damaged in the zip`);
      const start =
          local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (start + packed > buffer.byteLength) throw new Error(`${name}: cut short in the zip`);
      let data = new Uint8Array(buffer, start, packed);
      const limit = Math.min(STAGE_BYTES, left);
      if (method === 8) {
        try {
          data = await Skyframe.inflate(data, "deflate-raw", limit);
        } catch (e) {
          throw e instanceof RangeError ? tooLarge(name, limit) :
                                          new Error(`${name}: damaged in the zip`);
        }
      } else if (method === 0) {
        if (data.length > limit) throw tooLarge(name, limit);
      } else {
        throw new Error(`${name}: packed in a way this page cannot read (method ${method})`);
      }
      left -= data.length;
      files.push({name: base, text: new TextDecoder().decode(data)});
    }
    return files;
  }

  // The stages of the files chosen (one zip, or .std files): files named stageNN.std keep their
  // numbers, any others take the numbers left free in the order of their names; the stages must
  // then follow from stage01.std without a gap, at most MAX_STAGES of them. Throws with the
  // reason for what is not such a pack.
  async function stagesOf(fileList) {
    let files = [];
    for (const file of fileList) {
      if (file.name.toLowerCase().endsWith(".zip"))
        files = files.concat(await readZip(await file.arrayBuffer()));
      else if (file.size > STAGE_BYTES)
        throw tooLarge(file.name, STAGE_BYTES);
      else
        files.push({name: file.name, text: await file.text()});
    }
    files = files.filter((f) => f.name.toLowerCase().endsWith(".std"));
    if (!files.length) throw new Error("no .std stage file among them");
    const last = stageName(Skyframe.names.MAX_STAGES);
    const numbered = new Map();
    for (const f of files.filter((f) => STAGE_NAME.test(f.name))) {
      const n = Number(f.name.slice(5, 7));
      if (n < 1) throw new Error(`${f.name} is not a stage's name (stage01.std to ${last})`);
      if (numbered.has(n)) throw new Error(`${f.name} comes twice`);
      numbered.set(n, f.text);
    }
    let free = 1;
    const others = files.filter((f) => !STAGE_NAME.test(f.name));
    for (const f of others.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name))) {
      while (numbered.has(free)) ++free;
      numbered.set(free, f.text);
    }
    const count = numbered.size;
    if (count > Skyframe.names.MAX_STAGES)
      throw new Error(`${count} stages: a pack holds at most ${Skyframe.names.MAX_STAGES}`);
    for (let n = 1; n <= count; ++n)
      if (!numbered.has(n))
        throw new Error(
            `${stageName(n)} is missing: the stages follow from stage01.std without a gap`);
    return Array.from(
        {length: count}, (_, i) => ({name: stageName(i + 1), text: numbered.get(i + 1)}));
  }

  // The game page: "Your stages" opens a pack, kept for this tab, and the page plays it.
  const Module = window.Module;
  if (Module && document.getElementById(Skyframe.names.SCREEN_ID)) {
    const query = new URLSearchParams(location.search);
    if (query.has("pack") && !Module.arguments) {
      try {
        Module.pageStages = JSON.parse(sessionStorage.getItem(Skyframe.names.PACK_KEY));
        Module.arguments = [Skyframe.names.STAGES_ARG, String(Module.pageStages.length)];
      } catch (e) {
        Module.pageStagesProblem = "the pack is no longer kept by this tab: open it again";
        Module.arguments = [Skyframe.names.STAGES_ARG, "1"];
      }
    }
    const input = document.createElement("input");
    input.type = "file";
    input.multiple = true;
    input.accept = ".zip,.std";
    input.hidden = true;
    input.id = "pack-input";
    const button = document.createElement("button");
    button.type = "button";
    button.id = "open-pack";
    button.textContent = "Your stages…";
    button.title = "Play a pack of your own stages: a zip or several .std files";
    button.addEventListener("click", (e) => {
      e.currentTarget.blur();
      input.click();
    });
    input.addEventListener("change", async () => {
      let stages;
      try {
        stages = await stagesOf(input.files);
      } catch (e) {
        stages = null;
        alert(`These stages could not be opened: ${e.message}`);
      }
      input.value = "";
      if (!stages) return;
      const kept = JSON.stringify(stages);
      if (kept.length > MAX_PACK_BYTES) {
        alert(`This pack is larger than the ${MAX_PACK_BYTES >> 20} MB this page can keep.`);
        return;
      }
      try {
        sessionStorage.setItem(Skyframe.names.PACK_KEY, kept);
      } catch (e) {
        alert(`This browser keeps no pack for the page (${e.message}).`);
        return;
      }
      location.href = "index.html?pack";
    });
    document.getElementById("bar").insertBefore(button, document.getElementById("fullscreen"));
    document.body.append(input);
    Skyframe.page.relayout();
  }

  return {MAX_PACK_BYTES, stageName, writeZip, readZip, stagesOf};
})();
