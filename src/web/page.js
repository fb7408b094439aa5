'use strict';
// The page around the game: the canvas, keys and touch buttons, the bell, the
// score file's storage and the buttons. The game (morvidan.js) calls
// Module.page from its waits; the page only queues what happens meanwhile and
// wakes the game up.
(function () {
  const tableName = 'MORVIDAN.SCR';
  const storagePrefix = 'morvidan/';
  // How long a status message stands before it clears.
  const messageMilliseconds = 6000;
  const bellHertz = 800;
  const bellSeconds = 0.25;
  const modes = ['startUp', 'text', 'graphics'];

  const element = (id) => document.getElementById(id);
  const canvas = element('screen');
  const context = canvas.getContext('2d', { alpha: false });
  // The model's own pixels, drawn scaled into the canvas.
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d');
  const ended = element('ended');
  const touch = element('touch');
  const typed = element('typed');
  const tableInput = element('table');
  const captions = element('captions');
  const captionsToggle = element('captions-toggle');
  // The player's choice of captions, kept beside the files.
  const captionsSetting = 'captions';
  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');

  const keys = [];
  let waker = null;
  let timer = 0;
  let resized = false;
  let restart = false;
  let loaded = null;
  let audio = null;
  let messageTimer = 0;
  // Files kept in the page's memory once the browser refused its storage or
  // the storage was full: the game plays on, its winners go with the page.
  let inMemory = false;
  const memory = new Map();

  function wake() {
    if (!waker) return;
    const resume = waker;
    waker = null;
    page.waiting = false;
    clearTimeout(timer);
    resume();
  }

  function queueKey(key) {
    keys.push(key);
    wake();
  }

  // A letter with diacritics types its base letter (Ž as Z, é as E): the
  // game's names are plain capitals. Other characters stay as they are.
  function plainCharacter(character) {
    const base = character.normalize('NFD').replace(/\p{M}+/gu, '');
    return [...base].length === 1 ? base : character;
  }

  // A key value as the game's key event: the one character it types, or its name.
  function keyOf(value) {
    return [...value].length === 1 ? { character: plainCharacter(value).codePointAt(0) } : { name: value };
  }

  // A status message, cleared after a while.
  function say(text) {
    element('message').textContent = text;
    clearTimeout(messageTimer);
    messageTimer = setTimeout(() => { element('message').textContent = ''; }, messageMilliseconds);
  }

  // A line that stays: what the player needs to know for as long as the page is open.
  function notice(text) {
    const line = document.createElement('p');
    line.textContent = text;
    element('notice').append(line);
  }

  function encode(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }

  function decode(text) {
    return Uint8Array.from(atob(text), (character) => character.charCodeAt(0));
  }

  // The stored text of a file; null when none is stored or the page may not read it.
  function storedText(name) {
    try {
      return localStorage.getItem(storagePrefix + name);
    } catch (error) {
      return null;
    }
  }

  // The stored bytes of a file, null when none are stored. Text that is not
  // the page's own encoding is handed over as it is, for the game to judge.
  function stored(name) {
    if (inMemory && memory.has(name)) return memory.get(name);
    const text = storedText(name);
    if (text === null) return null;
    try {
      return decode(text);
    } catch (error) {
      return new TextEncoder().encode(text);
    }
  }

  function keepInMemory(error) {
    if (inMemory) return;
    inMemory = true;
    notice(error && error.name === 'QuotaExceededError'
      ? 'The browser\'s storage for this page is full: the game plays, but its winners will not be kept once the page is closed.'
      : 'This browser does not let the page store anything: the game plays, but its winners will not be kept once the page is closed.');
  }

  // A setting the page may not be able to keep: it then holds for this visit.
  function remember(name, value) {
    try {
      localStorage.setItem(storagePrefix + name, value);
    } catch (error) {
      // Storage refused: nothing to keep it in.
    }
  }

  // The captions under the canvas in sight or not; their messages are a live
  // region either way, so that a screen reader hears them.
  function showCaptions(on) {
    captions.classList.toggle('unseen', !on);
    captionsToggle.checked = on;
  }

  function setText(id, text) {
    const line = element(id);
    if (line.textContent !== text) line.textContent = text;
  }

  function sizeCanvas(width, height) {
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    resized = true;
    wake();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }

  function startAgain() {
    ended.hidden = true;
    restart = true;
    wake();
  }

  const page = {
    // What the page shows, for tests and diagnostics: the frames drawn, when
    // the first one was, where the picture stands in the canvas, the model's
    // pixels and the glyphs of its screen; whether the game waits for an event;
    // the bell's tones played.
    frames: 0,
    tones: 0,
    waiting: false,
    firstFrameAt: null,
    area: null,
    picture: source,
    model: null,
    // Set by the game: how much of a loaded file it reads.
    readLimit: undefined,

    nextEvent(milliseconds) {
      return new Promise((resolve) => {
        waker = resolve;
        page.waiting = true;
        if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
      });
    },
    nextKeyEvent(namePointer, size) {
      const key = keys.shift();
      if (!key) return -1;
      if (key.character !== undefined) return key.character;
      const name = key.name.slice(0, size - 1);
      for (let k = 0; k < name.length; ++k) Module.HEAPU8[namePointer + k] = name.charCodeAt(k) & 0x7f;
      Module.HEAPU8[namePointer + name.length] = 0;
      return 0;
    },
    takeResized() {
      const was = resized;
      resized = false;
      return was ? 1 : 0;
    },
    takeRestart() {
      const was = restart;
      restart = false;
      return was ? 1 : 0;
    },
    loadedTableLength() {
      return loaded ? loaded.length : -1;
    },
    takeLoadedTable(pointer) {
      Module.HEAPU8.set(loaded, pointer);
      loaded = null;
    },
    tableVerdict(verdict) {
      if (verdict === 0) {
        ended.hidden = true;
        say('Table loaded: the game starts again with it.');
      } else {
        say('Refused: that file is not a winners\' table whose check value holds. The stored table is unchanged.');
      }
    },
    outputSize(pointer) {
      Module.HEAP32[pointer >> 2] = canvas.width;
      Module.HEAP32[(pointer >> 2) + 1] = canvas.height;
    },
    draw(rgba, width, height, x, y, areaWidth, areaHeight, glyphs, mode) {
      if (source.width !== width || source.height !== height) {
        source.width = width;
        source.height = height;
      }
      const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, rgba, width * height * 4);
      sourceContext.putImageData(new ImageData(pixels, width, height), 0, 0);
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.imageSmoothingEnabled = false;
      context.drawImage(source, x, y, areaWidth, areaHeight);
      const columns = width / 8;
      const rows = [];
      for (let row = 0; row < 25; ++row) {
        const start = glyphs + row * columns;
        rows.push(String.fromCharCode(...Module.HEAPU8.subarray(start, start + columns)));
      }
      this.area = { x, y, width: areaWidth, height: areaHeight };
      this.model = { mode: modes[mode], rows };
      ++this.frames;
      if (this.firstFrameAt === null) this.firstFrameAt = performance.now();
    },
    // Silent until the page has had a gesture; the sound stops between tones.
    beep() {
      if (!navigator.userActivation || !navigator.userActivation.hasBeenActive || !window.AudioContext) return;
      if (!audio) audio = new AudioContext();
      audio.resume().then(() => {
        const tone = audio.createOscillator();
        const level = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = bellHertz;
        level.gain.value = 0.1;
        tone.connect(level).connect(audio.destination);
        tone.onended = () => audio.suspend();
        tone.start();
        tone.stop(audio.currentTime + bellSeconds);
        ++page.tones;
      }, () => {});
    },
    // The English of what the screen shows: its status and its message.
    caption(status, message) {
      setText('caption-status', status);
      setText('caption-message', message);
    },
    // Blinking and flashing texts held in their lit half.
    reducedMotion() {
      return reducedMotion.matches;
    },
    showEnded(failure) {
      element('failure').textContent = failure;
      ended.hidden = false;
      element('again').focus();
    },
    storedLength(name) {
      const bytes = stored(name);
      return bytes ? bytes.length : -1;
    },
    copyStored(name, pointer) {
      Module.HEAPU8.set(stored(name), pointer);
    },
    // The whole file in one storage write: the old bytes or the new ones, never a mix.
    store(name, bytes) {
      if (!inMemory) {
        try {
          localStorage.setItem(storagePrefix + name, encode(bytes));
          return;
        } catch (error) {
          keepInMemory(error);
        }
      }
      memory.set(name, bytes);
    },
    // A stored file the game could not read, kept as it was stored; the player is told.
    keepDamaged(name) {
      const copy = name + '.damaged';
      const text = inMemory ? null : storedText(name);
      if (text !== null) {
        try {
          localStorage.setItem(storagePrefix + copy, text);
          notice(`The winners' table stored here could not be read: it is kept in the browser's storage as ${copy}, and a new table starts.`);
          return;
        } catch (error) {
          keepInMemory(error);
        }
      }
      const bytes = stored(name);
      if (bytes) memory.set(copy, bytes);
      notice('The winners\' table stored here could not be read; a new table starts.');
    },
    // The stored table's bytes, for tests and diagnostics.
    storedTable() {
      return stored(tableName);
    },
  };

  showCaptions(storedText(captionsSetting) === 'on');
  captionsToggle.addEventListener('change', () => {
    showCaptions(captionsToggle.checked);
    remember(captionsSetting, captionsToggle.checked ? 'on' : 'off');
  });

  document.addEventListener('keydown', (event) => {
    if (!ended.hidden || event.ctrlKey || event.metaKey) return;
    // The page's own controls keep their keys.
    if (event.target === captionsToggle) return;
    if (event.altKey) {
      if (event.key === 'Enter') {
        event.preventDefault();
        if (!event.repeat) toggleFullScreen();
      }
      return;
    }
    const key = keyOf(event.key);
    // In the name field a character arrives as typed text; a virtual keyboard
    // reports its keys as unidentified and must keep them.
    const composing = event.key === 'Unidentified' || event.key === 'Process';
    if (event.target === typed && (key.character !== undefined || composing)) return;
    queueKey(key);
    // The browser keeps its function keys (reload, full screen, tools).
    if (!/^F\d+$/.test(event.key)) event.preventDefault();
  });

  for (const button of touch.querySelectorAll('button[data-key]')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      queueKey(keyOf(button.dataset.key));
    });
  }
  // The device's own keyboard for the name.
  element('typing').addEventListener('click', () => typed.focus());
  typed.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward') queueKey({ name: 'Backspace' });
    else if (event.inputType === 'insertLineBreak') queueKey({ name: 'Enter' });
  });
  typed.addEventListener('input', () => {
    for (const character of typed.value) queueKey(keyOf(character));
    typed.value = '';
  });
  if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) touch.hidden = false;
  window.addEventListener('touchstart', () => { touch.hidden = false; }, { once: true, passive: true });

  element('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullScreen();
  });
  element('download').addEventListener('click', (event) => {
    event.currentTarget.blur();
    const bytes = stored(tableName);
    if (!bytes) {
      say('No table is stored yet.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = tableName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });
  element('load').addEventListener('click', (event) => {
    event.currentTarget.blur();
    tableInput.click();
  });
  tableInput.addEventListener('change', () => {
    const file = tableInput.files[0];
    tableInput.value = '';
    if (!file) return;
    // Only the start of a file, as much as the game reads of one.
    file.slice(0, page.readLimit).arrayBuffer().then((buffer) => {
      loaded = new Uint8Array(buffer);
      say('Checking the table ...');
      wake();
    });
  });
  element('again').addEventListener('click', () => (aborted ? location.reload() : startAgain()));

  // The canvas in device pixels, so that the picture stays crisp on high-DPI
  // screens; a zoom changes the ratio and comes as a resize of the window.
  const fitCanvas = () =>
    sizeCanvas(Math.round(canvas.clientWidth * devicePixelRatio), Math.round(canvas.clientHeight * devicePixelRatio));
  fitCanvas();
  new ResizeObserver(fitCanvas).observe(canvas);
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('visibilitychange', wake);

  let aborted = false;
  window.Module = {
    page,
    onAbort(what) {
      aborted = true;
      page.showEnded('The page stopped: ' + what);
    },
  };
})();
