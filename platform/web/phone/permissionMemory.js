// What the user and the device answered about each permission, kept for the install (localStorage), so a
// refusal is never asked again. Where storage is refused (private mode, quota) the answers are kept for
// this visit only, with one log line.

const KEY = "quelmar.phone.permissions";

export class PermissionMemory {
  // `storage` is a Storage (localStorage) or null; `log(level, text)`.
  constructor(storage, log) {
    this._storage = storage;
    this._log = log;
    this._answers = {};
    this._warned = false;
    try {
      const text = storage?.getItem(KEY);
      const parsed = text ? JSON.parse(text) : {};
      if (parsed && typeof parsed === "object" && !Array.isArray(parsed)) this._answers = parsed;
    } catch (error) {
      this._warn(`permissions: stored answers unreadable (${error.name ?? error}); starting afresh`);
    }
  }

  get(name) {
    const value = this._answers[name];
    return typeof value === "string" ? value : null;
  }

  set(name, value) {
    if (this._answers[name] === value) return;
    this._answers[name] = value;
    try {
      this._storage?.setItem(KEY, JSON.stringify(this._answers));
    } catch (error) {
      this._warn(`permissions: cannot keep answers (${error.name ?? error}); they last for this visit`);
    }
  }

  _warn(text) {
    if (this._warned) return;
    this._warned = true;
    this._log("warning", text);
  }
}
