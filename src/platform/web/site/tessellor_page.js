// The page around the editor (put before the module's own script): the
// canvas and its scaling, the mouse and keyboard, the tone, the folder of
// files kept in the browser's storage, the buttons above the canvas, the
// guard against losing a map in a closing tab, and the page's end.
// Runs inside the module's scope, so FS, IDBFS and ENV are at hand.
(function () {
  'use strict';
  const store = '/persist';
  const folder = store + '/files';          // the editor's working folder
  const stateHome = store + '/state';       // recovery files go to stateHome/tessellor
  const recoveryFolder = stateHome + '/tessellor';
  const bundle = '/bundle';
  const samples = ['TILES.SPR', 'TILES.TER', 'OBJECTS.SPR', 'DEMO.ZMP', 'DEMO.TYP'];
  const scalings = ['pixel', 'fit', 'aspect'];
  const scalingKey = 'tessellor.scaling';
  const recoveryKey = 'tessellor.recovery';
  const seenKey = 'tessellor.recovery.seen';
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const started = performance.now();
  const params = new URLSearchParams(location.search);

  // What tests and scripts see of the page.
  const api = {
    firstFrameMs: null, frames: 0, ended: false, exitCode: null, ready: false, startedMs: started,
    screenshot() {
      const pointer = Module['_tess_web_screenshot']();
      const width = Module['_tess_web_screenshot_width']();
      const height = Module['_tess_web_screenshot_height']();
      return { width: width, height: height, rgba: HEAPU8.slice(pointer, pointer + width * height * 4) };
    },
  };
  window.tessellor = api;

  function showMessage(text) {
    const box = $('message');
    box.textContent = text;
    box.classList.toggle('shown', text !== '');
  }
  function syncStorage(done) {
    FS.syncfs(false, (error) => {
      if (error) showMessage('The browser\'s storage refused the files (full?).');
      if (done) done(error);
    });
  }
  function exists(path) { return FS.analyzePath(path).exists; }

  // ---- The command line from the address: ?fast, ?delay=N, ?tiles=…&objects=…&types=…&map=…
  const args = [];
  if (params.has('delay')) args.push(params.get('delay'));
  if (params.has('fast')) args.push('--fast');
  let opensFiles = false;
  for (const option of ['tiles', 'objects', 'types']) {
    if (params.get(option)) { args.push('--' + option, params.get(option)); opensFiles = true; }
  }
  if (params.get('map')) { args.push('--map-follows'); opensFiles = true; }
  if (!opensFiles) args.push('--tiles', 'TILES.SPR', '--objects', 'OBJECTS.SPR', 'DEMO.ZMP');
  const mapAt = args.indexOf('--map-follows');
  if (mapAt >= 0) args.splice(mapAt, 1, params.get('map'));
  Module['arguments'] = args;

  // ---- The canvas: the largest whole multiple of 320 x 200 in device pixels
  // (pixel), as large as fits (fit), or the 4:3 frame of a CRT (aspect).
  let scaling = scalings.includes(params.get('scale')) ? params.get('scale')
    : (scalings.includes(localStorage.getItem(scalingKey)) ? localStorage.getItem(scalingKey) : 'pixel');
  if (params.has('scale') && scalings.includes(params.get('scale'))) localStorage.setItem(scalingKey, scaling);
  function place() {
    const stage = $('stage');
    const ratio = window.devicePixelRatio || 1;
    const freeW = stage.clientWidth * ratio, freeH = stage.clientHeight * ratio;
    let w, h;
    if (scaling === 'pixel') {
      const step = Math.max(1, Math.floor(Math.min(freeW / 320, freeH / 200)));
      w = 320 * step; h = 200 * step;
    } else if (scaling === 'fit') {
      const scale = Math.max(1, Math.min(freeW / 320, freeH / 200));
      w = Math.floor(320 * scale); h = Math.floor(200 * scale);
    } else {
      h = Math.max(240, Math.floor(Math.min(freeH, freeW * 3 / 4)));
      w = Math.floor(h * 4 / 3);
    }
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    $('status').textContent = 'Scaling: ' + scaling + ' (F12)';
  }
  // The free area changes with the window and with the notices above the canvas.
  if (window.ResizeObserver) new ResizeObserver(place).observe($('stage'));
  else window.addEventListener('resize', place);
  place();

  let image = null;
  function show(pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    // performance.now() counts from the navigation's start.
    if (api.firstFrameMs === null) api.firstFrameMs = performance.now();
    ++api.frames;
  }

  // ---- Input: events wait in order for the editor's next poll.
  // An event wakes an editor that sleeps waiting for input.
  const events = [];
  const push = events.push.bind(events);
  events.push = (event) => {
    const length = push(event);
    if (Module['tessPage'].wake) Module['tessPage'].wake();
    return length;
  };
  function pictureXY(event) {
    const rect = canvas.getBoundingClientRect();
    const clamp = (v, most) => Math.min(most, Math.max(0, v));
    const x = Math.floor((event.clientX - rect.left) * 320 / rect.width);
    const y = Math.floor((event.clientY - rect.top) * 200 / rect.height);
    return [clamp(x, 319), clamp(y, 199)];
  }
  const buttonBits = { 0: 1, 1: 4, 2: 2 };
  canvas.addEventListener('mousemove', (event) => {
    const [x, y] = pictureXY(event);
    const last = events[events.length - 1];
    if (last && last[0] === 1) events.pop();  // only the latest position counts
    events.push([1, x, y]);
  });
  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
    startSound();
    const [x, y] = pictureXY(event);
    events.push([2, x, y, buttonBits[event.button] || 0, 1]);
  });
  window.addEventListener('mouseup', (event) => {
    const [x, y] = pictureXY(event);
    events.push([2, x, y, buttonBits[event.button] || 0, 0]);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  const extendedKeys = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
    PageDown: 81, Insert: 82, Delete: 83,
  };
  const plainKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  canvas.addEventListener('keydown', (event) => {
    startSound();
    const key = event.key;
    if (key === 'F11' || (key === 'Enter' && event.altKey)) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (key === 'F12') {
      event.preventDefault();
      if (!event.repeat) setScaling(scalings[(scalings.indexOf(scaling) + 1) % scalings.length]);
      return;
    }
    if (event.ctrlKey) {
      // Ctrl with a letter is the control character of that letter, as on a PC (Ctrl+Z is 26).
      if (/^[a-zA-Z]$/.test(key) && !event.altKey) {
        event.preventDefault();
        events.push([3, key.toLowerCase().charCodeAt(0) - 96, 0]);
      }
      return;
    }
    if (event.altKey || event.metaKey) return;
    if (key in extendedKeys) events.push([3, 0, extendedKeys[key]]);
    else if (key in plainKeys) events.push([3, plainKeys[key], 0]);
    else if (key.length === 1 && key.charCodeAt(0) >= 32 && key.charCodeAt(0) <= 126) events.push([3, key.charCodeAt(0), 0]);
    else return;
    event.preventDefault();
  });

  function setScaling(name) {
    scaling = name;
    localStorage.setItem(scalingKey, name);
    place();
  }
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if ($('stage').requestFullscreen) $('stage').requestFullscreen().catch(() => {});
  }
  document.addEventListener('fullscreenchange', place);

  // ---- The tone: a square wave through Web Audio, once the user has clicked or typed.
  let audio = null, oscillator = null, gain = null;
  function startSound() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
  }
  function tone(on, hertz) {
    if (!audio) return;
    if (on) oscillator.frequency.setValueAtTime(Math.max(1, hertz), audio.currentTime);
    gain.gain.setValueAtTime(on ? 0.08 : 0, audio.currentTime);
  }

  // ---- The end: the page says so and offers to start again.
  function ended(code) {
    api.ended = true;
    api.exitCode = code;
    tone(false, 0);
    $('stage').style.display = 'none';
    $('ended').classList.add('shown');
    $('start-again').focus();
  }
  $('start-again').addEventListener('click', () => location.reload());

  // The editor's sleep while it waits for input: a promise kept after `ms`, or
  // at once when an event comes.
  function wait(ms) {
    return new Promise((resolve) => {
      const page = Module['tessPage'];
      const done = () => {
        clearTimeout(timer);
        page.wake = null;
        resolve();
      };
      const timer = setTimeout(done, ms);
      page.wake = done;
    });
  }

  Module['tessPage'] = { events: events, show: show, tone: tone, ended: ended, wait: wait, wake: null };

  // ---- The folder that stays: IndexedDB under /persist; the samples come on the first visit.
  function copySamples() {
    for (const name of samples) FS.writeFile(folder + '/' + name, FS.readFile(bundle + '/' + name));
  }
  // The stored folder is read before the module starts; the bundle's files
  // are there once every download has ended, just before the editor starts.
  function mountStorage() {
    // Before anything of the module reads its environment, which it reads once.
    ENV['XDG_STATE_HOME'] = stateHome;
    addRunDependency('tessellor-storage');
    FS.mkdir(store);
    FS.mount(IDBFS, {}, store);
    FS.syncfs(true, (error) => {
      if (error) showMessage('The browser\'s storage cannot be read; files will not stay.');
      removeRunDependency('tessellor-storage');
    });
  }
  function prepareFolder() {
    let firstVisit = false;
    if (!exists(folder)) { FS.mkdir(folder); firstVisit = true; }
    if (!exists(stateHome)) FS.mkdir(stateHome);
    if (!exists(recoveryFolder)) FS.mkdir(recoveryFolder);
    if (firstVisit) copySamples();
    takeStashedRecovery();
    FS.chdir(folder);
    showRecoveryNotice();
    api.ready = true;
    syncStorage();
  }
  (Module['preRun'] = Module['preRun'] || []).push(mountStorage);
  Module['onRuntimeInitialized'] = prepareFolder;

  // ---- Never lose a map in a tab.
  window.addEventListener('beforeunload', (event) => {
    if (api.ended || !Module['_tess_web_unsaved'] || !Module['_tess_web_unsaved']()) return;
    event.preventDefault();
    event.returnValue = '';
  });
  // The map and types go to the recovery folder whenever the page is hidden or
  // closed. The editor's loop sleeps meanwhile: the files are written without
  // their flush, a copy is stashed in the synchronous local storage (a closing
  // page may not live to finish the sync), and the sync starts from here.
  function keepWork() {
    if (api.ended || !Module['_tess_web_keep_work']) return;
    Module['tessSyncDeferred'] = true;
    let path = '';
    try { path = UTF8ToString(Module['_tess_web_keep_work']()); } finally { Module['tessSyncDeferred'] = false; }
    if (path) {
      try {
        const typ = path.replace(/\.ZMP$/, '.TYP');
        localStorage.setItem(recoveryKey, JSON.stringify({
          name: path.split('/').pop().replace(/\.ZMP$/, ''),
          zmp: toBase64(FS.readFile(path)), typ: toBase64(FS.readFile(typ)),
        }));
      } catch (e) { /* the storage is full: the files in the folder are all there is */ }
    } else {
      localStorage.removeItem(recoveryKey);
    }
    syncStorage();
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepWork(); });
  window.addEventListener('pagehide', keepWork);

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // A copy stashed by a page that closed before its sync ended goes into the folder.
  function takeStashedRecovery() {
    const text = localStorage.getItem(recoveryKey);
    if (!text) return;
    try {
      const kept = JSON.parse(text);
      const base = recoveryFolder + '/' + kept.name.replace(/[^A-Za-z0-9_-]/g, '');
      FS.writeFile(base + '.ZMP', fromBase64(kept.zmp));
      FS.writeFile(base + '.TYP', fromBase64(kept.typ));
    } catch (e) { /* not ours or damaged */ }
    localStorage.removeItem(recoveryKey);
  }

  // "Unsaved work from DATE was kept", for the newest recovery not yet answered.
  function showRecoveryNotice() {
    let names = [];
    try { names = FS.readdir(recoveryFolder).filter((n) => /^recovered-.*\.ZMP$/.test(n)).sort(); } catch (e) {}
    const seen = JSON.parse(localStorage.getItem(seenKey) || '[]');
    const newest = names.reverse().find((n) => !seen.includes(n));
    if (!newest) return;
    const path = recoveryFolder + '/' + newest;
    const m = /^recovered-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)/.exec(newest);
    const date = m ? `${m[1]}-${m[2]}-${m[3]} ${m[4]}:${m[5]}:${m[6]}` : newest;
    $('notice-text').textContent = 'Unsaved work from ' + date + ' was kept';
    $('notice').classList.add('shown');
    const answer = () => {
      seen.push(newest);
      localStorage.setItem(seenKey, JSON.stringify(seen.slice(-50)));
      $('notice').classList.remove('shown');
    };
    $('notice-open').onclick = () => {
      answer();
      location.search = '?tiles=TILES.SPR&objects=OBJECTS.SPR&types=' + encodeURIComponent(path.replace(/\.ZMP$/, '.TYP')) +
        '&map=' + encodeURIComponent(path);
    };
    $('notice-download').onclick = () => { download(path); };
    $('notice-dismiss').onclick = answer;
  }

  // ---- Open files…, Download…, Reset samples.
  function download(path) {
    const blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = path.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  $('open-files').addEventListener('click', () => $('file-input').click());
  $('file-input').addEventListener('change', async (event) => {
    const refused = [];
    for (const file of event.target.files) {
      if (!/\.(zmp|typ|spr)$/i.test(file.name) || file.name.includes('/')) { refused.push(file.name); continue; }
      FS.writeFile(folder + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
    }
    event.target.value = '';
    showMessage(refused.length ? 'Not a map, type or sprite file: ' + refused.join(', ') : '');
    syncStorage();
    canvas.focus();
  });
  $('download').addEventListener('click', () => {
    const list = $('downloads');
    if (list.classList.toggle('shown') === false) return;
    list.textContent = '';
    const here = FS.cwd();
    const current = Module['_tess_web_map_name'] ? UTF8ToString(Module['_tess_web_map_name']()) : '';
    const entries = FS.readdir(here).filter((n) => n !== '.' && n !== '..' && FS.isFile(FS.stat(here + '/' + n).mode)).sort();
    const add = (label, name) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.onclick = () => { list.classList.remove('shown'); download(here + '/' + name); canvas.focus(); };
      list.appendChild(button);
    };
    const currentName = entries.find((n) => n.toUpperCase() === current.toUpperCase());
    if (currentName) add('The current map: ' + currentName, currentName);
    for (const name of entries) add(name, name);
  });
  $('reset-samples').addEventListener('click', () => {
    if (!confirm('Put the sample files back as they came (' + samples.join(', ') + ')?')) return;
    copySamples();
    syncStorage();
    canvas.focus();
  });

  canvas.focus();
})();
