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

  // The interface is laid out for screens from a tall phone's 9:16 to a wide one's 2.2:1; a
  // window beyond those shows the game at the nearest of them, centred.
  var TALLEST = 9 / 16, WIDEST = 2.2;
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight;
    if (w / h < TALLEST) h = Math.round(w / TALLEST);
    else if (w / h > WIDEST) w = Math.round(h * WIDEST);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((window.innerWidth - w) / 2) + 'px';
    canvas.style.top = Math.floor((window.innerHeight - h) / 2) + 'px';
  }
  // Before SDL's own handler, which reads the canvas's size from its style.
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // ?autopilot=1&seed=7 runs as --autopilot=1 --seed=7; a name without a value is a switch.
  function commandLine() {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) return;
      args.push(value === '' ? '--' + name : '--' + name + '=' + value);
    });
    return args;
  }

  // A touch screen as the main pointer: the game plays as on a phone, steered by tilting it.
  var phone = window.matchMedia('(pointer: coarse)').matches && navigator.maxTouchPoints > 0;
  // The device's left-right tilt in g along the screen's x axis, as the screen is turned.
  function onOrientation(e) {
    if (e.beta === null || e.gamma === null) return;
    var angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
    var beta = e.beta * Math.PI / 180, gamma = e.gamma * Math.PI / 180;
    var x = Math.sin(gamma);
    if (angle === 90) x = Math.sin(beta);
    else if (angle === 270 || angle === -90) x = -Math.sin(beta);
    else if (angle === 180) x = -Math.sin(gamma);
    Module.tilt = [x, 0, -1];
  }
  function listenToTilt() {
    window.addEventListener('deviceorientation', onOrientation);
  }
  // iOS shows its permission prompt only when asked from a touch.
  function askForTilt() {
    window.removeEventListener('touchend', askForTilt, true);
    DeviceOrientationEvent.requestPermission().then(function (answer) {
      if (answer === 'granted') listenToTilt();
      else showNotice('Tilt steering is off: the browser was not allowed to read the device\'s tilt. Steer with the on-screen arrows.');
    }).catch(function () {});
  }
  if (phone && window.DeviceOrientationEvent) {
    if (typeof DeviceOrientationEvent.requestPermission === 'function')
      window.addEventListener('touchend', askForTilt, true);
    else
      listenToTilt();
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
    phone: phone,
    tilt: null,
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
    // The game quit (or a run with a frame limit ended): the page says how to play again.
    onGameEnd: function (status) {
      window.gameEnded = status;
      cover.style.display = 'flex';
      fill.parentNode.style.display = 'none';
      statusLine.textContent = status === 0 ? 'The game has ended. Reload the page to play again.'
        : 'The game stopped (status ' + status + '). Reload the page to try again.';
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
