// Runs before the game's code: the game's files come in two packs, named by their digests in
// Module.tikoPacks (the page sets it). The start pack holds what the start menu needs and is in
// the page's files before main starts; the stream pack (the editor's pictures, the sounds)
// comes while the menu shows, and the game is told when it is in. A pack is a little-endian
// 32-bit length, that many bytes of a JSON index ([[path, size], ...] under /assets), then the
// files one after the other.
var tikoIsPage = typeof document !== 'undefined';

function tikoFetchPack(name) {
  return fetch(name).then(function(response) {
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.arrayBuffer();
  });
}

function tikoUnpack(name, buffer) {
  var bytes = new Uint8Array(buffer);
  var length = new DataView(buffer).getUint32(0, true);
  var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
  var at = 4 + length;
  index.forEach(function(entry) {
    var path = '/assets/' + entry[0];
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, bytes.subarray(at, at + entry[1]));
    at += entry[1];
  });
  if (at !== bytes.length) throw new Error(name + ' is not a whole pack');
}

// A network that drops out half-way only delays the stream: it tries again, more slowly.
function tikoFetchPatiently(name, onDone) {
  var pause = 1000;
  var attempt = function() {
    tikoFetchPack(name).then(function(buffer) {
      tikoUnpack(name, buffer);
      onDone();
    }, function(error) {
      console.warn('tiko: ' + name + ' did not come (' + error + '), trying again');
      setTimeout(attempt, pause);
      pause = Math.min(pause * 2, 30000);
    });
  };
  attempt();
}

Module['tikoStreamArrived'] = false;
if (tikoIsPage && Module['tikoPacks']) {
  var tikoPacks = Module['tikoPacks'];
  // Fetched at once, beside the compiling of the game's code.
  var tikoStartPack = tikoFetchPack(tikoPacks.start);
  // Scripted runs compare their frames with the desktop's: they start with everything in.
  var tikoScripted = /[?&]script(-url)?=/.test(location.search);
  var tikoStreamPack = tikoScripted ? tikoFetchPack(tikoPacks.stream) : null;
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    addRunDependency('tiko-start-pack');
    var packs = [tikoStartPack];
    if (tikoStreamPack) packs.push(tikoStreamPack);
    Promise.all(packs).then(function(buffers) {
      tikoUnpack(tikoPacks.start, buffers[0]);
      if (buffers[1]) {
        tikoUnpack(tikoPacks.stream, buffers[1]);
        Module['tikoStreamArrived'] = true;
        if (Module['tikoOnStreamed']) Module['tikoOnStreamed']();
      }
      removeRunDependency('tiko-start-pack');
    }, function(error) {
      Module['setStatus']('The game could not be loaded: ' + error);
      console.error('tiko: the start pack did not come: ' + error);
    });
  });
  // Called by the game on its first frame, so the stream does not hold the menu up.
  Module['tikoStartStream'] = function() {
    if (Module['tikoStreamArrived'] || Module['tikoStreaming']) return;
    Module['tikoStreaming'] = true;
    tikoFetchPatiently(tikoPacks.stream, function() {
      Module['tikoStreamArrived'] = true;
      _tiko_web_stream_arrived();
      if (Module['tikoOnStreamed']) Module['tikoOnStreamed']();
    });
  };
}
