// The game under node sees the host's file system under /host, so a run
// recorded by the native game can be handed to it by path.
Module.preRun = (Module.preRun || []).concat(() => {
  FS.mkdir('/host');
  FS.mount(NODEFS, { root: '/' }, '/host');
});
