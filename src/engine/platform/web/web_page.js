// The page's side of the browser backend, run before the game starts.
//
// The data folder /data lives in IndexedDB: it is loaded before main()
// runs and copied back soon after every change (the game asks after each
// store commit) and when the page is hidden or closed. The name field is an
// HTML <input> over the canvas, since a phone shows no keyboard for a canvas.
// The phone's back reaches the game through the page's history. Files the
// game needs only now and then are fetched when it first asks for them.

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

// Files the game reads only once it needs them (the 5 MB fallback font for
// names in other scripts) stay out of the first download: the first ask
// fetches files/NAME from beside the page into the file system at the path
// asked. Answers 0 (read it now), 1 (coming) or 2 (it could not be fetched).
const whenNeeded = new Map();
Module.fileWhenNeeded = (path) => {
  if (whenNeeded.has(path)) return whenNeeded.get(path);
  if (FS.analyzePath(path).exists) return 0;
  const url = 'files/' + path.slice(path.lastIndexOf('/') + 1);
  whenNeeded.set(path, 1);
  fetch(url)
    .then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    })
    .then((bytes) => {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      whenNeeded.set(path, 0);
    })
    .catch((e) => {
      console.warn(url + ' could not be fetched (' + (e.message || e) + '); the game goes on without it');
      whenNeeded.set(path, 2);
    });
  return 1;
};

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

// Back (Android's back button or gesture in the installed app, the
// browser's back in a tab) is the game's back while the game has a use for
// it: a guard entry on top of the page's history stands for it. Back takes
// the guard off and the game gets a back press; the next frames put the
// guard back if the game still has a use for back. With none (the title
// screen, nothing open) no guard stands, and back leaves the game as it
// leaves any app.
const BACK_GUARD = 'edgegunner-back';
let backUsed = false;    // what the game said last
let guarded = false;     // the guard is the page's current entry
let unguarding = false;  // our own history.back() is on its way
function settleBackGuard() {
  if (unguarding || backUsed === guarded) return;
  if (backUsed) {
    history.pushState(BACK_GUARD, '');
    guarded = true;
  } else {
    unguarding = true;
    history.back();
  }
}
Module.setBackUsed = (used) => {
  backUsed = used;
  settleBackGuard();
};
window.addEventListener('popstate', () => {
  if (unguarding) {
    unguarding = guarded = false;
    settleBackGuard();
  } else if (guarded) {
    guarded = false;
    Module._eg_web_back();
  }
});
// Reloaded on a guard of an earlier visit: it is an ordinary entry now.
if (history.state === BACK_GUARD) history.replaceState(null, '');
