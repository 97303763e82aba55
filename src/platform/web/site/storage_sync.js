// The flush of a saved file reaches the browser's storage. An fsync waits
// until the persistent folder has been written to IndexedDB, and fails with
// EIO when that write fails (storage full, over the quota), so the save fails
// and the old file stays. A second sync follows at once to carry what the save
// does right after its flush (the rename over the old file).
// While the page's own handlers write (the tab is being hidden or closed) no
// wait is possible: the flush returns at once and the page starts the sync.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    var mount = stream.node.mount;
    if (!mount.type.syncfs || Module['tessSyncDeferred']) return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      mount.type.syncfs(mount, false, function(error) {
        setTimeout(function() { mount.type.syncfs(mount, false, function() {}); }, 0);
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});
