// Undo and redo over whole copies of the stage: an edit is recorded once, before it changes
// anything, however many tiles a stroke of the brush paints.
export class History {
  constructor(limit = 200) {
    this.limit = limit;
    this.past = [];
    this.future = [];
  }
  // Call before an edit, with the stage as it stands.
  record(stage) {
    this.past.push(JSON.stringify(stage));
    if (this.past.length > this.limit) this.past.shift();
    this.future = [];
  }
  undo(stage) {
    if (!this.past.length) return null;
    this.future.push(JSON.stringify(stage));
    return JSON.parse(this.past.pop());
  }
  redo(stage) {
    if (!this.future.length) return null;
    this.past.push(JSON.stringify(stage));
    return JSON.parse(this.future.pop());
  }
  clear() {
    this.past = [];
    this.future = [];
  }
}
