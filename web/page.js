// The page around the program: it compiles vok.wasm once and runs the program in a new module
// instance for each Start or Settings, as a process runs it once. The module's web host calls
// back through `page` (put, show, cursor, keep, wait, ended); input goes in through the
// module's exports. Settings files live in localStorage under "vok/<name>", byte for byte.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const status = $('status');
  const kStorage = 'vok/';

  // What tests and measurements read.
  const stats = (window.vokStats = {
    firstFrame: null, runs: 0, puts: 0, windows: [], lastExitCode: null,
  });

  let compiled = null;  // a promise of the WebAssembly.Module
  let run = null;       // the run in progress
  let desktop = null;   // {width, height, rgba}: a picture the visitor gave
  let pointer = null;   // the pointer's last place on the page, in CSS pixels
  let audio = null;     // {context, node}, made at the first gesture

  function wasmBytes() {
    // fetch() does not read file:// pages; XMLHttpRequest does where the browser allows it.
    return fetch('vok.wasm').then((r) => {
      if (!r.ok) throw new Error('vok.wasm: ' + r.status);
      return r.arrayBuffer();
    }).catch(() => new Promise((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', 'vok.wasm');
      xhr.responseType = 'arraybuffer';
      xhr.onload = () => (xhr.response ? resolve(xhr.response) : reject(new Error('vok.wasm')));
      xhr.onerror = () => reject(new Error('vok.wasm cannot be read here'));
      xhr.send();
    }));
  }

  function compile() {
    if (!compiled) compiled = wasmBytes().then((bytes) => WebAssembly.compile(bytes));
    return compiled;
  }

  // ---- settings, kept as their bytes

  function storedFiles() {
    const files = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(kStorage)) continue;
      const text = localStorage.getItem(key);
      const bytes = new Uint8Array(text.length);
      for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xff;
      files.push([key.slice(kStorage.length), bytes]);
    }
    return files;
  }

  function keep(name, bytes) {
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    try {
      localStorage.setItem(kStorage + name, text);
    } catch (e) {
      console.warn('the settings cannot be kept: ' + e);
    }
  }

  // ---- the module's memory

  function copyIn(mod, bytes) {
    const at = mod._malloc(Math.max(bytes.length, 1));
    mod.HEAPU8.set(bytes, at);
    return at;
  }

  const encoder = new TextEncoder();
  function text(mod, at, value) {
    const bytes = encoder.encode(value);
    const n = Math.min(bytes.length, 63);
    mod.HEAPU8.set(bytes.subarray(0, n), at);
    mod.HEAPU8[at + n] = 0;
    return at;
  }

  // ---- sound: the page's audio pulls the program's mixer, once a gesture has allowed it

  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      const context = new Context();
      const node = context.createScriptProcessor(1024, 0, 1);
      node.onaudioprocess = (e) => pull(e.outputBuffer.getChannelData(0), context.sampleRate);
      node.connect(context.destination);
      audio = { context, node };
      window.vokAudioRate = context.sampleRate;
    }
    if (audio.context.state !== 'running') audio.context.resume().catch(() => {});
  }

  function pull(out, rate) {
    if (!run || !run.mod) {
      out.fill(0);
      return;
    }
    const mod = run.mod;
    if (!run.sound || run.soundFrames < out.length) {
      if (run.sound) mod._free(run.sound);
      run.sound = mod._malloc(out.length * 2);
      run.soundFrames = out.length;
    }
    mod._vok_audio(run.sound, out.length, rate);
    const samples = new Int16Array(mod.HEAPU8.buffer, run.sound, out.length);
    for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
    // A test hook: what was pulled, with the page's clock at the pull.
    if (window.vokAudioTap) {
      window.vokAudioTap.push({ time: performance.now(), samples: Int16Array.from(samples) });
    }
  }

  // ---- what the web host calls

  function makePage(r) {
    return {
      put(pixels, x, y, w, h) {
        context.putImageData(new ImageData(pixels, w, h), x, y);
        if (stats.firstFrame === null) stats.firstFrame = performance.now();
        stats.puts += 1;
      },
      show(left, top, right, bottom) {
        const scale = r.pixelSize / r.ratio;
        if (right <= left || bottom <= top) {
          canvas.hidden = true;
          return;
        }
        canvas.width = right - left;
        canvas.height = bottom - top;
        canvas.style.left = left * scale + 'px';
        canvas.style.top = top * scale + 'px';
        canvas.style.width = (right - left) * scale + 'px';
        canvas.style.height = (bottom - top) * scale + 'px';
        canvas.hidden = false;
      },
      cursor(visible) {
        const value = visible ? '' : 'none';
        canvas.style.cursor = value;
        document.body.style.cursor = r.commandLine === '/s' ? value : '';
      },
      keep,
      windows(list) {
        stats.windows = list;
      },
      wait(ms) {
        return new Promise((resolve) => {
          r.wake = resolve;
          if (ms >= 0) r.timer = setTimeout(resolve, ms);
        });
      },
      ended(code) {
        finish(r, code);
      },
    };
  }

  function wake(r) {
    const resolve = r.wake;
    if (!resolve) return;
    r.wake = null;
    clearTimeout(r.timer);
    resolve();
  }

  // ---- runs

  function screenSize(pixelSize, ratio) {
    return {
      width: Math.max(1, Math.floor((window.innerWidth * ratio) / pixelSize)),
      height: Math.max(1, Math.floor((window.innerHeight * ratio) / pixelSize)),
    };
  }

  function toScreen(r, e) {
    const scale = r.ratio / r.pixelSize;
    return [Math.floor(e.clientX * scale), Math.floor(e.clientY * scale)];
  }

  async function start(commandLine) {
    if (run) return;
    const r = (run = { commandLine, mod: null, ready: false, pending: [], wake: null, timer: 0 });
    setButtons(false);
    status.textContent = '';
    try {
      if (commandLine === '/s') {
        document.body.classList.add('saver');
        try {
          await document.documentElement.requestFullscreen();
        } catch (e) {
          // Not allowed here: the saver covers the page instead.
        }
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
      const wasm = await compile();
      r.pixelSize = Number($('pixel-size').value) || 1;
      r.ratio = window.devicePixelRatio || 1;
      const size = screenSize(r.pixelSize, r.ratio);
      const mod = await VokModule({
        page: makePage(r),
        noInitialRun: true,
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
          return {};
        },
        print: (t) => console.log(t),
        printErr: (t) => console.warn(t),
        onAbort: (what) => finish(r, -1, String(what)),
      });
      r.mod = mod;
      r.scratch = mod._malloc(256);
      for (const [name, bytes] of storedFiles()) {
        const at = copyIn(mod, bytes);
        mod._vok_keep_file(text(mod, r.scratch, name), at, bytes.length);
        mod._free(at);
      }
      const own = $('picture-own').checked && desktop;
      const picture = own ? copyIn(mod, desktop.rgba) : 0;
      const at = pointer ? toScreen(r, pointer) : [0, 0];
      stats.runs += 1;
      mod._vok_run(text(mod, r.scratch + 128, commandLine), size.width, size.height, picture,
                   own ? desktop.width : 0, own ? desktop.height : 0, pointer ? 1 : 0, at[0], at[1]);
      // The program waits now (or has ended): what came meanwhile goes to its host.
      if (run === r) {
        r.ready = true;
        for (const send of r.pending.splice(0)) send();
        wake(r);
      }
    } catch (e) {
      finish(r, -1, String(e));
    }
  }

  function finish(r, code, problem) {
    if (run !== r) return;
    run = null;
    canvas.hidden = true;
    canvas.style.cursor = '';
    document.body.style.cursor = '';
    document.body.classList.remove('saver');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    stats.lastExitCode = code;
    stats.windows = [];
    status.textContent = problem
      ? 'Vok could not run: ' + problem
      : 'Vok ended with exit code ' + code + '.';
    $('start').textContent = 'Start again';
    setButtons(true);
  }

  function setButtons(enabled) {
    for (const id of ['start', 'settings', 'cut-screen', 'picture-file', 'pixel-size']) {
      $(id).disabled = !enabled;
    }
  }

  // ---- input while a run is on

  // Input that comes while the run starts waits for its host, as the platform's queue would keep
  // it: a key pressed at once still reaches the saver.
  function deliver(r, e, send) {
    if (r.ready) {
      send();
      wake(r);
    } else {
      e.preventDefault();
      r.pending.push(send);
    }
  }

  function mouse(kind) {
    return (e) => {
      pointer = { clientX: e.clientX, clientY: e.clientY };
      const r = run;
      if (!r) return;
      if (kind !== 0) e.preventDefault();
      const at = { clientX: e.clientX, clientY: e.clientY };
      deliver(r, e, () => {
        const [x, y] = toScreen(r, at);
        r.mod._vok_mouse(kind, x, y, e.button);
      });
    };
  }
  window.addEventListener('mousemove', mouse(0), true);
  window.addEventListener('mousedown', mouse(1), true);
  window.addEventListener('mouseup', mouse(2), true);
  window.addEventListener('contextmenu', (e) => run && e.preventDefault(), true);

  function key(down) {
    return (e) => {
      const r = run;
      if (!r) return;
      const { code, key: name, altKey, shiftKey, ctrlKey } = e;
      deliver(r, e, () => {
        const mod = r.mod;
        const handled = mod._vok_key(text(mod, r.scratch, code), text(mod, r.scratch + 64, name),
                                     down ? 1 : 0, altKey ? 1 : 0, shiftKey ? 1 : 0,
                                     ctrlKey ? 1 : 0);
        if (handled) {
          e.preventDefault();
          e.stopPropagation();
        }
      });
    };
  }
  window.addEventListener('keydown', key(true), true);
  window.addEventListener('keyup', key(false), true);
  window.addEventListener('pagehide', () => {
    if (run && run.ready) {
      run.mod._vok_close();
      wake(run);
    }
  });

  // ---- the picture

  async function usePicture(source, name) {
    const bitmap = await createImageBitmap(source);
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height);
    desktop = { width: c.width, height: c.height, rgba: new Uint8Array(data.data.buffer) };
    $('picture-own').disabled = false;
    $('picture-own').checked = true;
    $('picture-name').textContent = name;
  }

  $('picture-file').addEventListener('change', (e) => {
    const file = e.target.files[0];
    if (file) usePicture(file, file.name).catch((err) => (status.textContent = String(err)));
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    const file = e.dataTransfer.files[0];
    if (file) usePicture(file, file.name).catch((err) => (status.textContent = String(err)));
  });

  // "Cut my screen": one frame of what the visitor lets the page see.
  $('cut-screen').addEventListener('click', async () => {
    try {
      const stream = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false });
      const video = document.createElement('video');
      video.muted = true;
      video.srcObject = stream;
      await video.play();
      await new Promise((resolve) =>
        video.requestVideoFrameCallback ? video.requestVideoFrameCallback(resolve)
                                        : setTimeout(resolve, 200));
      const c = document.createElement('canvas');
      c.width = video.videoWidth;
      c.height = video.videoHeight;
      c.getContext('2d').drawImage(video, 0, 0);
      for (const track of stream.getTracks()) track.stop();
      await usePicture(c, 'your screen');
      status.textContent = 'Your screen is the desktop picture now: press Start.';
    } catch (e) {
      status.textContent = 'No picture of the screen: ' + e.message;
    }
  });

  // ---- the buttons

  $('start').addEventListener('click', () => {
    startAudio();
    start('/s');
  });
  $('settings').addEventListener('click', () => {
    startAudio();
    start('/c');
  });
  $('reset').addEventListener('click', (e) => {
    e.preventDefault();
    for (const [name] of storedFiles()) localStorage.removeItem(kStorage + name);
    status.textContent = 'The settings are reset.';
  });

  compile().catch((e) => (status.textContent = 'Vok cannot load: ' + e.message));
})();
