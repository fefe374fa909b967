// The page's side of the browser build: checks what the game needs, shows the download, turns
// the page's address into the game's command line, keeps the saved progress in the browser's
// persistent storage and reports problems. (SDL starts the sound on the first key, click or
// touch, as browsers require.)
(function () {
  'use strict';
  var SAVE_FOLDER = '/home/web_user/.local/share/throttle-rush';
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var notice = document.getElementById('notice');

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
  }
  function stop(text) {
    statusLine.textContent = text;
    fill.parentNode.style.display = 'none';
    window.gameProblem = text;
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    stop('This browser cannot show the game: it needs WebGL 2, which is missing or turned off.');
    return;
  }
  if (!window.crossOriginIsolated) {
    stop('The game needs a cross-origin isolated page (served with scripts/serve-web.sh).');
    return;
  }

  // ?autopilot=1&seed=7 runs as --autopilot=1 --seed=7; a name without a value is a switch.
  function commandLine() {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) return;
      args.push(value === '' ? '--' + name : '--' + name + '=' + value);
    });
    return args;
  }

  // Copies the files to IndexedDB; a copy asked for while one runs follows it.
  var syncing = false, syncAgain = false;
  function persistFiles() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Saving to the browser storage failed: ' + error);
      if (syncAgain) { syncAgain = false; persistFiles(); }
    });
  }

  function mountSaves() {
    FS.mkdirTree(SAVE_FOLDER);
    try {
      FS.mount(IDBFS, {}, SAVE_FOLDER);
    } catch (e) {
      showNotice('Progress cannot be kept in this browser (' + e + '); this visit plays from memory.');
      return;
    }
    Module.addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) {
        showNotice('Saved progress could not be read from this browser\'s storage; this visit plays from memory.');
      }
      Module.removeRunDependency('saves');
    });
  }

  var downloads = {};
  function showDownload(name, loaded, total) {
    downloads[name] = { loaded: loaded, total: total };
    var sumLoaded = 0, sumTotal = 0;
    Object.keys(downloads).forEach(function (key) {
      sumLoaded += downloads[key].loaded;
      sumTotal += downloads[key].total;
    });
    if (sumTotal > 0) fill.style.width = Math.min(100, 100 * sumLoaded / sumTotal) + '%';
    statusLine.textContent = 'Loading… ' + (sumLoaded / 1048576).toFixed(1) + ' of ' +
      (sumTotal / 1048576).toFixed(1) + ' MB';
  }

  // The code is fetched here rather than by the runtime, so its bytes show on the bar.
  function instantiateWasm(imports, receive) {
    fetch('throttle-rush.wasm').then(function (response) {
      if (!response.ok) throw new Error('throttle-rush.wasm: ' + response.status);
      var total = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var chunks = [], loaded = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          loaded += step.value.length;
          showDownload('wasm', loaded, Math.max(total, loaded));
          return pump();
        });
      }
      return pump().then(function () {
        var bytes = new Uint8Array(loaded), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (e) {
      stop('The game could not be loaded: ' + e);
    });
    return {};
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    instantiateWasm: instantiateWasm,
    preRun: [mountSaves],
    persistFiles: persistFiles,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The packed files report "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m) showDownload('data', Number(m[1]), Number(m[2]));
    },
    onRuntimeInitialized: function () {
      cover.style.display = 'none';
      canvas.focus();
    },
    onGameEnd: function (status) {
      window.gameEnded = status;
    },
    onAbort: function (what) {
      cover.style.display = 'flex';
      stop('The game stopped: ' + what);
    }
  };
  var game = document.createElement('script');
  game.src = 'throttle-rush.js';
  game.onerror = function () { stop('The game could not be loaded (throttle-rush.js).'); };
  document.body.appendChild(game);
})();
