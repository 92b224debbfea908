// The page as a tablet app: the offline copy kept by sw.js, the browser's own gestures kept off
// the game, the saves kept from eviction. Loaded after the page's Module; it loads tiko.js.
(function() {
  'use strict';
  var sw = navigator.serviceWorker;

  // The game must not start on a page whose files came from two versions. Before any of the
  // game's files is asked for, the page asks the browser (locally) whether a version finished
  // installing while an older one served the last start: if so, that one takes over and the
  // page starts again from it, whole (the old worker has nothing in flight then, so the swap is
  // quick). Otherwise the game's code loads at once while the browser looks on the network for
  // a newer version; the start waits for that look, but not for long, so a network that never
  // answers does not keep the child from the game: the older copy plays on (offline too) and a
  // newer one found meanwhile takes over at the next start.
  var started = false;
  var swapping = false;
  var loadGame = function() {
    var script = document.createElement('script');
    script.src = 'tiko.js';
    document.body.appendChild(script);
  };
  var settled = new Promise(function(go) {
    var resolve = function() {
      if (started || swapping) return;
      started = true;
      go();
      // Another tab may let a new version take over while this one plays. With all of the game
      // in, nothing more is asked for; on the menu, before the rest has come, the page starts
      // again from the new version rather than ask it for this one's files.
      if (sw && sw.controller) sw.addEventListener('controllerchange', function() {
        console.log('tiko: the offline copy was replaced while playing');
        if (!Module.tikoStreamArrived) location.reload();
      });
    };
    if (!sw || !sw.controller) {
      loadGame();
      resolve();
      return;
    }
    var takeOver = function(worker) {
      if (started || swapping) return;
      swapping = true;
      console.log('tiko: the version installed meanwhile takes over');
      // Once the new worker is activating the reload's requests wait for it and go to it; the
      // old one serves nothing more to this page.
      var again = function() { location.reload(); };
      sw.addEventListener('controllerchange', again);
      worker.addEventListener('statechange', function() {
        if (worker.state === 'activating' || worker.state === 'activated') again();
      });
      worker.postMessage({type: 'take-over'});
    };
    sw.getRegistration().then(function(reg) {
      if (reg && reg.waiting) return takeOver(reg.waiting);
      loadGame();
      if (!reg) return resolve();
      var done = function() {
        if (reg.waiting) takeOver(reg.waiting);
        else resolve();
      };
      setTimeout(resolve, 5000);
      reg.update().then(done, function(e) {
        console.log('tiko: no newer version looked for: ' + e);
        done();
      });
    }, function() {
      loadGame();
      resolve();
    });
  });

  if (sw) {
    sw.addEventListener('message', function(e) {
      if (!e.data) return;
      if (e.data.type === 'install-failed')
        console.warn('tiko: version ' + e.data.version + ' was not kept: ' + e.data.error);
      else if (e.data.type === 'log')
        console.log('tiko: offline copy ' + e.data.version + ': ' + e.data.text);
    });
    // The offline copy is made once the whole game is in: its worker then finds every file in
    // the browser's own cache (an unchanged file costs a question and a "not modified"),
    // rather than fetching them all a second time beside the page's own start.
    Module.tikoOnStreamed = function() {
      sw.register('sw.js').catch(function(e) {
        if (!sw.controller) console.warn('tiko: no offline copy: ' + e);
      });
    };
  }
  // Saved characters must outlive the browser's clean-ups of "site data" under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    addRunDependency('tiko-version');
    settled.then(function() { removeRunDependency('tiko-version'); });
  });

  // The version this page plays, as the offline copy names it (tests and the settings read it).
  Module.tikoAppVersion = function() {
    return new Promise(function(resolve) {
      if (!sw || !sw.controller) return resolve(null);
      var channel = new MessageChannel();
      channel.port1.onmessage = function(e) { resolve(e.data); };
      setTimeout(function() { resolve(null); }, 2000);  // a worker being replaced never answers
      sw.controller.postMessage({type: 'version'}, [channel.port2]);
    });
  };

  // The browser's gestures would take the child's: pinch and double-tap zoom, pull-to-refresh,
  // the long-press menu, text selection, the magnifier.
  var stop = function(e) { e.preventDefault(); };
  document.addEventListener('gesturestart', stop, {passive: false});
  document.addEventListener('dblclick', stop, {passive: false});
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('touchmove', function(e) {
    if (e.touches.length > 1 || e.target === Module.canvas) e.preventDefault();
  }, {passive: false});
  document.addEventListener('touchstart', function(e) {
    if (e.touches.length > 1) e.preventDefault();
  }, {passive: false});

  // The canvas's resolution follows the measured frame time: a tablet whose frames take longer
  // than a 30th of a second draws fewer pixels (down to half of its own ratio), one with room to
  // spare climbs back, never past a scale that was once too slow. The median interval between
  // the browser's frames is the frame time: a scene's loading hitch does not count. Scripted
  // runs keep their size.
  var scripted = /[?&]script(-url)?=/.test(location.search);
  var clamp = function(s) { return Math.min(1, Math.max(0.5, s)); };
  var scale = 1;
  try { scale = clamp(Number(localStorage.getItem('tiko-render-scale')) || 1); } catch (e) {}
  Module.tikoRenderScale = scale;
  var ceiling = 1.01;
  var floor = 0.5;
  var trial = null;  // the last step down and the frame rate before it
  var slow = 0;  // slow rounds in a row: one may be a scene loading
  var intervals = [];
  var previous = 0;
  var sample = function(now) {
    if (previous && !document.hidden) intervals.push(now - previous);
    previous = document.hidden ? 0 : now;
    requestAnimationFrame(sample);
  };
  if (!scripted) requestAnimationFrame(sample);
  // A new size never lands under a finger: a stroke must not change its canvas half-way.
  var fingers = 0;
  var lastTouch = 0;
  var count = function(e) {
    fingers = e.touches.length;
    lastTouch = performance.now();
  };
  ['touchstart', 'touchend', 'touchcancel'].forEach(function(kind) {
    document.addEventListener(kind, count, {capture: true, passive: true});
  });
  setInterval(function() {
    if (!Module.tikoFrames || intervals.length < 8) {
      intervals = [];
      return;
    }
    intervals.sort(function(a, b) { return a - b; });
    var fps = 1000 / intervals[intervals.length >> 1];
    intervals = [];
    Module.tikoMeasuredFps = fps;
    if (fps >= 28) slow = 0;
    var next = scale;
    if (trial && fps < trial.fps * 1.15) {
      // Fewer pixels bought no frames: the time goes elsewhere (the CPU, a software
      // rasteriser's fixed costs), so the sharper picture comes back and stays.
      next = trial.scale;
      ceiling = 0.5;
      floor = trial.scale;
    } else if (fps < 28 && scale > floor && ++slow >= 2) {
      ceiling = scale;
      next = Math.max(floor, clamp(scale * 0.8));
    } else if (fps > 50 && scale < 1 && scale / 0.8 < ceiling) {
      next = clamp(scale / 0.8);
    }
    if (next === scale) {
      trial = null;
      return;
    }
    // Between a child's touches only; the next round tries again.
    if (fingers > 0 || performance.now() - lastTouch < 3000) return;
    slow = 0;
    trial = next < scale ? {scale: scale, fps: fps} : null;
    scale = next;
    Module.tikoRenderScale = scale;
    try { localStorage.setItem('tiko-render-scale', String(scale)); } catch (e) {}
    window.dispatchEvent(new Event('resize'));  // the game follows the canvas's new size
  }, 2000);

  // Anything the page's policy stops is a fault of ours, shown where the tests look.
  document.addEventListener('securitypolicyviolation', function(e) {
    console.error('tiko: the page policy stopped ' + e.violatedDirective + ' ' + e.blockedURI);
  });
})();
