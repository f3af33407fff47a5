"use strict";
// A file handed to the browser's downloads: a stage, a pack, a proof or a replay. `data` is text
// or a Blob.
Skyframe.download = (name, data) => {
  const link = document.createElement("a");
  link.href =
      URL.createObjectURL(data instanceof Blob ? data : new Blob([data], {type: "text/plain"}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
};
