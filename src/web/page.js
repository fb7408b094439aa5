'use strict';
// The page around the game: loading it, the canvas, keys and touch buttons,
// the help, the bell, the score file's storage and the buttons. The game
// (morvidan.js) calls Module.page from its waits; the page only queues what
// happens meanwhile and wakes the game up.
(function () {
  const tableName = 'MORVIDAN.SCR';
  // The largest recording the page opens: some thousands of hours of play.
  const largestRecording = 16 * 1024 * 1024;
  const storagePrefix = 'morvidan/';
  // How long a status message stands before it clears.
  const messageMilliseconds = 6000;
  const bellHertz = 800;
  const bellSeconds = 0.25;
  const modes = ['startUp', 'text', 'graphics'];
  // A held arrow button repeats as a held key does on the PC's keyboard: after
  // half a second, 10.9 times a second.
  const repeatDelay = 500;
  const repeatInterval = 1000 / 10.9;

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
  const recordingInput = element('recording');
  const replay = element('replay');
  const captions = element('captions');
  const captionsToggle = element('captions-toggle');
  // The player's choice of captions, kept beside the files.
  const captionsSetting = 'captions';
  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const loading = element('loading');
  const help = element('help');
  const helpButton = element('help-button');

  const keys = [];
  let waker = null;
  let timer = 0;
  let resized = false;
  let restart = false;
  let loaded = null;
  // A recording opened in the page, until the game takes it; the lines of the
  // run being played and its file's name.
  let opened = null;
  // The replay program: its code fetched and compiled once, run anew for each
  // recording opened or verified. A checked recording's replay waits for the
  // running program to give way; the game waits while a replay runs.
  let replayCode = null;
  let replayScript = null;
  let waitingReplay = null;
  let replayWaiting = false;
  let gameResumes = null;
  let recordingParts = [];
  let recordingName = '';
  let replayText = '';
  let audio = null;
  let messageTimer = 0;
  // Files kept in the page's memory once the browser refused its storage or
  // the storage was full: the game plays on, its winners go with the page.
  let inMemory = false;
  const memory = new Map();
  // Where the focus was before the help opened.
  let beforeHelp = null;

  function wake() {
    if (!waker) return;
    const resume = waker;
    waker = null;
    page.waiting = false;
    clearTimeout(timer);
    resume();
  }

  function queueKey(key) {
    ++page.keysQueued;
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

  // The desktop's name for a recording: its start's local date and time.
  function recordingFileName(date) {
    const two = (number) => String(number).padStart(2, '0');
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}_`
      + `${two(date.getHours())}-${two(date.getMinutes())}-${two(date.getSeconds())}.mvr`;
  }

  function download(parts, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The game checks the recording and replays it, or says why it cannot.
  function openRecording(file) {
    if (!file) return;
    if (file.size > largestRecording) {
      say(`Refused: ${file.name} is larger than ${largestRecording / 1024 / 1024} MiB, more than any recording.`);
      return;
    }
    file.arrayBuffer().then((buffer) => {
      opened = { name: file.name, bytes: new Uint8Array(buffer) };
      say(`Checking the recording ${file.name} ...`);
      return runReplayProgram();
    }, () => say(`Refused: ${file.name} could not be read.`))
      .catch((error) => say(`The replay could not be loaded (${error.message || error}).`));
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
    canvas.focus();
    wake();
  }

  function showTouch() {
    touch.hidden = false;
    document.body.classList.add('touch');
  }

  // After a button pressed with the mouse or a finger the keys go back to the
  // game; one pressed from the keyboard keeps the focus where the player is.
  function backToGame(event) {
    if (event.detail > 0) canvas.focus();
  }

  // Closing the help puts the focus back where it was when the help was asked for.
  function openHelp(from) {
    if (!help.hidden) return;
    beforeHelp = from;
    help.hidden = false;
    helpButton.setAttribute('aria-expanded', 'true');
    element('stage').inert = true;
    element('controls').inert = true;
    help.focus();
    try {
      localStorage.setItem(storagePrefix + 'help-seen', '1');
    } catch (error) {
      // Then the help shows at every visit.
    }
  }

  function closeHelp() {
    help.hidden = true;
    helpButton.setAttribute('aria-expanded', 'false');
    element('stage').inert = false;
    element('controls').inert = false;
    const back = beforeHelp && beforeHelp !== document.body && document.contains(beforeHelp) ? beforeHelp : canvas;
    back.focus();
  }

  // Keys go to the game only while its screen, the page itself or the name
  // field has the focus; on a button they do what they do there.
  function keyForGame(target) {
    return target === canvas || target === document.body || target === typed;
  }

  function showLoading(text) {
    loading.textContent = text;
    loading.hidden = false;
  }

  function showProgress(share) {
    element('progress').value = share;
    element('percent').textContent = Math.round(100 * share) + ' %';
  }

  // The game's code, with its progress shown as it arrives.
  async function fetchCode(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const total = Number(response.headers.get('Content-Length'));
    if (!response.body || !total) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      showProgress(Math.min(1, received / total));
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const code = document.createElement('script');
      code.src = url;
      code.onload = resolve;
      code.onerror = () => reject(new Error(`${url} did not arrive`));
      document.body.append(code);
    });
  }

  // Runs the replay program once: it replays the opened recording, or
  // verifies page.verifyInput.
  function runReplayProgram() {
    replayScript = replayScript || loadScript('morvidan-replay.js');
    replayCode = replayCode || fetch('morvidan-replay.wasm').then((response) => {
      if (!response.ok) throw new Error(`morvidan-replay.wasm: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    const forget = (error) => {
      replayScript = null;
      replayCode = null;
      throw error;
    };
    return Promise.all([replayScript, replayCode]).catch(forget).then(([, code]) => morvidanReplay({
      page,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(code, imports).then((instance) => receive(instance));
        return {};
      },
      onAbort: stopped,
    }));
  }

  function startWaitingReplay() {
    const start = waitingReplay;
    waitingReplay = null;
    start();
  }

  function failedToLoad(what) {
    showLoading(`The game could not be loaded (${what}). Check the connection and load the page again.`);
  }

  const page = {
    // What the page shows, for tests and diagnostics: the frames drawn, when
    // the first one was, where the picture stands in the canvas, the model's
    // pixels and the glyphs of its screen; whether the game waits for an event;
    // the bell's tones played; the keys queued for the game.
    frames: 0,
    keysQueued: 0,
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
    nextKey() {
      return keys.shift();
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
    takeLoadedTable() {
      const bytes = loaded;
      loaded = null;
      return bytes;
    },
    tableVerdict(verdict) {
      if (verdict === 0) {
        ended.hidden = true;
        say('Table loaded: the game starts again with it.');
      } else {
        say('Refused: that file is not a winners\' table whose check value holds. The stored table is unchanged.');
      }
    },
    outputWidth() {
      return canvas.width;
    },
    outputHeight() {
      return canvas.height;
    },
    // The picture and its characters in the drawing program's memory.
    draw(memory, rgba, width, height, x, y, areaWidth, areaHeight, glyphs, mode) {
      if (source.width !== width || source.height !== height) {
        source.width = width;
        source.height = height;
      }
      const pixels = new Uint8ClampedArray(memory.buffer, rgba, width * height * 4);
      sourceContext.putImageData(new ImageData(pixels, width, height), 0, 0);
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.imageSmoothingEnabled = false;
      context.drawImage(source, x, y, areaWidth, areaHeight);
      const columns = width / 8;
      const rows = [];
      for (let row = 0; row < 25; ++row) {
        const start = glyphs + row * columns;
        rows.push(String.fromCharCode(...memory.subarray(start, start + columns)));
      }
      this.area = { x, y, width: areaWidth, height: areaHeight };
      this.model = { mode: modes[mode], rows };
      ++this.frames;
      if (this.firstFrameAt === null) {
        this.firstFrameAt = performance.now();
        loading.hidden = true;
      }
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
    // During a replay, a screen without a message says it is one.
    caption(status, message) {
      setText('caption-status', status);
      setText('caption-message', message || replayText);
    },
    // Blinking and flashing texts held in their lit half.
    reducedMotion() {
      return reducedMotion.matches;
    },
    showEnded(failure, replayed) {
      element('ended-title').textContent = replayed ? 'The replay has ended.' : 'The game has ended.';
      element('again').textContent = replayed ? 'Play a game' : 'Start again';
      element('failure').textContent = failure;
      ended.hidden = false;
      element('again').focus();
    },
    // The run being played: its recording's lines as they are written.
    recordingStarted() {
      recordingParts = [];
      recordingName = recordingFileName(new Date());
      page.replayStatus('');
    },
    recordText(text) {
      recordingParts.push(text);
    },
    // The last run's recording so far, for tests and diagnostics.
    recordingText() {
      return recordingParts.join('');
    },
    openedRecordingLength() {
      return opened ? opened.bytes.length : -1;
    },
    openedRecordingName() {
      return opened.name;
    },
    takeOpenedRecording() {
      const bytes = opened.bytes;
      opened = null;
      return bytes;
    },
    // A checked recording's replay: it waits until the running program (the
    // game or an earlier replay) has given way.
    takeOver() {
      return new Promise((resolve) => {
        waitingReplay = resolve;
        replayWaiting = true;
        wake();
      });
    },
    takeReplayWaiting() {
      const was = replayWaiting;
      replayWaiting = false;
      return was ? 1 : 0;
    },
    // The game gives way; it goes on once the replays have ended.
    givenWay() {
      return new Promise((resolve) => {
        gameResumes = resolve;
        startWaitingReplay();
      });
    },
    replayEnded() {
      if (waitingReplay) {
        startWaitingReplay();
        return;
      }
      const resume = gameResumes;
      gameResumes = null;
      resume();
    },
    recordingRefused(why) {
      say('Refused, not a recording this page can replay: ' + why);
    },
    // The replay's state beside the picture, and told to a screen reader;
    // empty when no replay runs.
    replayStatus(text) {
      replayText = text;
      setText('replay-status', text);
      replay.hidden = text === '';
      if (text !== '') {
        ended.hidden = true;
        element('message').textContent = '';
        setText('caption-message', text);
      }
    },
    // --verify in the page: the games of a recording (text or bytes) played
    // at full speed, each one's end as the game computed it, and the verdict.
    // It runs the replay program, loaded on the first call.
    async verify(recording) {
      page.verifyInput = typeof recording === 'string' ? new TextEncoder().encode(recording) : recording;
      page.verifyResult = { games: [] };
      try {
        await runReplayProgram();
      } finally {
        page.verifyInput = null;
      }
      return page.verifyResult;
    },
    storedLength(name) {
      const bytes = stored(name);
      return bytes ? bytes.length : -1;
    },
    stored(name) {
      return stored(name);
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
    if (event.ctrlKey || event.metaKey) return;
    if (!help.hidden) {
      if (event.key === 'Escape' || event.key === 'F1') {
        event.preventDefault();
        closeHelp();
      }
      return;
    }
    if (event.key === 'F1' || (event.key === '?' && event.target !== typed)) {
      event.preventDefault();
      openHelp(document.activeElement);
      return;
    }
    // The end page's button takes its keys itself.
    if (!ended.hidden) return;
    if (event.altKey) {
      if (event.key === 'Enter') {
        event.preventDefault();
        if (!event.repeat) toggleFullScreen();
      }
      return;
    }
    // Tab moves through the page's buttons.
    if (event.key === 'Tab' || !keyForGame(event.target)) return;
    const key = keyOf(event.key);
    // In the name field a character arrives as typed text; a virtual keyboard
    // reports its keys as unidentified and must keep them.
    const composing = event.key === 'Unidentified' || event.key === 'Process';
    if (event.target === typed && (key.character !== undefined || composing)) return;
    queueKey(key);
    // The browser keeps its function keys (reload, full screen, tools).
    if (!/^F\d+$/.test(event.key)) event.preventDefault();
  });

  for (const button of document.querySelectorAll('button[data-key]')) {
    const key = keyOf(button.dataset.key);
    const repeats = button.parentElement.id === 'cross';
    let repeat = 0;
    const stop = () => clearTimeout(repeat);
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      queueKey(key);
      stop();
      if (!repeats) return;
      const again = () => {
        queueKey(key);
        repeat = setTimeout(again, repeatInterval);
      };
      repeat = setTimeout(again, repeatDelay);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(end, stop);
    // Pressed from the keyboard (Tab to it, then Enter or Space).
    button.addEventListener('click', (event) => {
      if (event.detail === 0) queueKey(key);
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
  if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) showTouch();
  window.addEventListener('touchstart', showTouch, { once: true, passive: true });

  helpButton.addEventListener('click', (event) => openHelp(event.detail > 0 ? canvas : helpButton));
  element('help-close').addEventListener('click', closeHelp);
  element('fullscreen').addEventListener('click', (event) => {
    backToGame(event);
    toggleFullScreen();
  });
  element('download').addEventListener('click', (event) => {
    backToGame(event);
    const bytes = stored(tableName);
    if (!bytes) {
      say('No table is stored yet.');
      return;
    }
    download([bytes], tableName);
  });
  element('load').addEventListener('click', (event) => {
    backToGame(event);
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
  element('download-recording').addEventListener('click', (event) => {
    backToGame(event);
    if (recordingParts.length === 0) {
      say('No game has been recorded yet.');
      return;
    }
    download(recordingParts, recordingName);
  });
  element('open-recording').addEventListener('click', (event) => {
    backToGame(event);
    recordingInput.click();
  });
  recordingInput.addEventListener('change', () => {
    const file = recordingInput.files[0];
    recordingInput.value = '';
    openRecording(file);
  });
  // A file dropped anywhere on the page is opened as a recording.
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    openRecording(event.dataTransfer.files[0]);
  });

  // The canvas in device pixels, so that the picture stays crisp on high-DPI
  // screens; a zoom changes the ratio and comes as a resize of the window, a
  // move to another screen as a change of the ratio alone.
  const fitCanvas = () =>
    sizeCanvas(Math.round(canvas.clientWidth * devicePixelRatio), Math.round(canvas.clientHeight * devicePixelRatio));
  const watchRatio = () =>
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      fitCanvas();
      watchRatio();
    }, { once: true });
  fitCanvas();
  watchRatio();
  new ResizeObserver(fitCanvas).observe(canvas);
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('visibilitychange', wake);

  let aborted = false;
  function stopped(what) {
    aborted = true;
    page.showEnded('The page stopped: ' + what);
  }
  window.Module = {
    page,
    instantiateWasm(imports, receive) {
      fetchCode('morvidan.wasm')
        .then((code) => WebAssembly.instantiate(code, imports))
        .then((result) => receive(result.instance), (error) => failedToLoad(error.message || String(error)));
      return {};
    },
    onAbort: stopped,
  };

  canvas.focus({ preventScroll: true });
  if (storedText('help-seen') === null) openHelp(canvas);
  if (location.protocol === 'file:') {
    showLoading('Opened as a file, the page may not load the game\'s code. Serve its folder and open the address: '
      + './play --web serves it on http://127.0.0.1:8642/.');
    return;
  }
  const code = document.createElement('script');
  code.src = 'morvidan.js';
  code.onerror = () => failedToLoad('morvidan.js did not arrive');
  document.body.append(code);
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
})();
