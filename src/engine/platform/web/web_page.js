// The page's side of the browser backend, run before the game starts.
//
// The data folder /data lives in IndexedDB: it is loaded before main()
// runs and copied back soon after every change (the game asks after each
// store commit) and when the page is hidden or closed. The name field is an
// HTML <input> over the canvas, since a phone shows no keyboard for a canvas.

Module.preRun = [].concat(Module.preRun || [], () => {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    console.warn('Progress cannot be kept in this browser: ' + e);
    return;
  }
  addRunDependency('load /data');
  FS.syncfs(true, (err) => {
    if (err) console.warn('Progress could not be read from this browser\'s storage: ' + err);
    Module.dataLasts = !err;
    removeRunDependency('load /data');
  });
});

// One copy at a time; a change during a copy asks for one more after it.
// `dataCopying` tells the page (and its tests) whether a copy is under way.
let copyAgain = false;
Module.dataCopying = false;
Module.persistData = () => {
  if (!Module.dataLasts) return;
  if (Module.dataCopying) { copyAgain = true; return; }
  Module.dataCopying = true;
  FS.syncfs(false, (err) => {
    Module.dataCopying = false;
    if (err) console.warn('Progress could not be written to this browser\'s storage: ' + err);
    if (copyAgain) { copyAgain = false; Module.persistData(); }
  });
};
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') Module.persistData();
});
window.addEventListener('pagehide', () => Module.persistData());

// The field starts with what the game holds; each edit reaches the game as
// the backspaces and typing that turn the old text into the new.
Module.showNameField = (on, text) => {
  const field = document.getElementById('name');
  if (!field) return;
  if (!on) {
    field.style.display = 'none';
    field.blur();
    return;
  }
  field.value = field.dataset.sent = text;
  field.style.display = 'block';
  field.focus();
};

function codePoints(s) { return Array.from(s); }

function sendEdit(field) {
  const before = codePoints(field.dataset.sent || ''), after = codePoints(field.value);
  let same = 0;
  while (same < before.length && same < after.length && before[same] === after[same]) ++same;
  for (let i = same; i < before.length; ++i) Module._eg_web_backspace();
  const added = after.slice(same).join('');
  if (added) ccall('eg_web_typed', null, ['string'], [added]);
  field.dataset.sent = field.value;
}

function listenToNameField() {
  const field = document.getElementById('name');
  if (!field) return;
  field.addEventListener('input', () => sendEdit(field));
  field.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    sendEdit(field);
    Module._eg_web_submit();
  });
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listenToNameField);
else listenToNameField();
