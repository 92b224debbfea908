// Runs before the game's code: the documents folder is mounted on IndexedDB and read back
// before main starts, and Module.tikoFlush writes it back (one transaction, so a closed tab
// leaves the files as they were before or after it).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/documents');
  FS.mkdir('/pictures');
  FS.mount(IDBFS, {}, '/documents');
  addRunDependency('tiko-documents');
  FS.syncfs(true, function(err) {
    if (err) console.error('tiko: cannot read the saved games from the browser storage: ' + err);
    removeRunDependency('tiko-documents');
  });
});
Module['tikoSyncing'] = false;
Module['tikoSyncAgain'] = false;
Module['tikoSyncFailures'] = 0;
// A write that lands while the folder is being read can make one pass fail (a file renamed
// away between the listing and the reading); the files it did store are whole, and the next
// pass stores the rest. Only repeated failures are reported.
Module['tikoFlush'] = function() {
  if (Module['tikoSyncing']) {
    Module['tikoSyncAgain'] = true;
    return;
  }
  Module['tikoSyncing'] = true;
  FS.syncfs(false, function(err) {
    Module['tikoSyncing'] = false;
    if (err) {
      Module['tikoSyncFailures']++;
      if (Module['tikoSyncFailures'] >= 3)
        console.error('tiko: cannot write the saved games to the browser storage: ' + err);
      if (Module['tikoSyncFailures'] < 10) Module['tikoSyncAgain'] = true;
    } else {
      Module['tikoSyncFailures'] = 0;
    }
    if (Module['tikoSyncAgain']) {
      Module['tikoSyncAgain'] = false;
      Module['tikoSyncing'] = true;  // until the next pass has begun
      setTimeout(function() {
        Module['tikoSyncing'] = false;
        Module['tikoFlush']();
      }, err ? 50 : 0);
    }
  });
};

// A copy of a JavaScript text in the game's memory, for the game to free.
function tikoNewText(text) {
  var size = lengthBytesUTF8(text) + 1;
  var p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
}

// For tests that drive the page: the game's state dump, and a named object's place on the
// canvas in CSS pixels (top-left origin).
Module['tikoDump'] = function() {
  var p = _tiko_web_dump();
  var text = UTF8ToString(p);
  _free(p);
  return JSON.parse(text);
};
Module['tikoPoint'] = function(point) {
  var arg = tikoNewText(JSON.stringify(point));
  var p = _tiko_web_point(arg);
  _free(arg);
  var r = JSON.parse(UTF8ToString(p));
  _free(p);
  if (r.error) return r;
  var rect = Module['canvas'].getBoundingClientRect();
  var s = Math.min(rect.width / r.width, rect.height / r.height);
  var ox = (rect.width - r.width * s) / 2, oy = (rect.height - r.height * s) / 2;
  return {x: rect.left + ox + r.x * s, y: rect.top + oy + (r.height - r.y) * s};
};
Module['tikoSettled'] = function() { return _tiko_web_settled() !== 0; };
