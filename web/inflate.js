"use strict";
// Deflated bytes (a link's zlib stream, a zip member's raw deflate) inflated with a cap: the
// inflating stops as soon as the output passes `limit` bytes, so that a small file that would
// inflate to gigabytes costs no more than the cap. Throws a RangeError past the cap, another
// error for bytes that are not of the format. A plain script that both pages load.
Skyframe.inflate = async (bytes, format, limit) => {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(format));
  const reader = stream.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      throw new RangeError(`it inflates to more than ${limit} bytes`);
    }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
};
