// The page around the reader: it hands the program its options from the query string, draws the
// frame rows the host sends onto the canvas, queues keys from the keyboard and the on-screen keys
// until the program takes them, plays the card's clips through WebAudio, and says when the
// program has ended. The program reaches it only through Module.page (src/host/browser/browser_page.cpp).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const touchKeys = document.getElementById('touch-keys');
  const statusLine = document.getElementById('status');
  const startedAt = performance.now();

  // ?P=3&nosound becomes the command line "/P 3 /NOSOUND": every name as a DOS-style option,
  // followed by its value when it has one. A name with two dashes in front is a host option, as
  // on the command line: ?--heap=100000 is "--heap=100000". The page's own "keys" is neither.
  function programArguments() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      if (name === 'keys') continue;
      if (name.startsWith('--')) {
        args.push(value === '' ? name : name + '=' + value);
        continue;
      }
      args.push('/' + name.toUpperCase());
      if (value !== '') args.push(value);
    }
    return args;
  }

  // What the tests and a curious reader can see of a run.
  const reader = { firstFrameMs: null, soundsStarted: 0, lastSound: null, ended: null };
  window.reader = reader;

  // --- keys ---------------------------------------------------------------------------------
  const keyCodes = new Map(); // page key name -> character | scan << 8
  let characters = '';        // code page 437's characters 32 to 255
  const CTRL_BREAK = 0x10000;
  const queue = [];
  let wakeOnKey = null;

  function keyCode(event) {
    if (event.ctrlKey && !event.altKey && (event.key === 'c' || event.key === 'C' || event.key === 'Pause' ||
                                           event.key === 'Cancel')) {
      return CTRL_BREAK;
    }
    if (event.altKey || event.metaKey) return null;
    if (event.shiftKey && keyCodes.has('Shift+' + event.key)) return keyCodes.get('Shift+' + event.key);
    if (keyCodes.has(event.key)) return keyCodes.get(event.key);
    // Ctrl with a letter types the control characters 1 to 26.
    if (event.ctrlKey) return /^[a-z]$/i.test(event.key) ? event.key.toLowerCase().charCodeAt(0) - 96 : null;
    if ([...event.key].length !== 1) return null;
    const place = characters.indexOf(event.key);
    return place < 0 ? null : place + 32;
  }

  function press(code) {
    startAudio();
    queue.push(code);
    if (wakeOnKey) {
      const wake = wakeOnKey;
      wakeOnKey = null;
      wake();
    }
  }

  document.addEventListener('keydown', (event) => {
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    press(code);
  });

  for (const button of touchKeys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      const code = keyCodes.get(button.dataset.key);
      if (code !== undefined) press(code);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // --- sound --------------------------------------------------------------------------------
  // Browsers let a page start audio only after a person has pressed something.
  let audio = null;
  let playing = null;
  const FADE_SECONDS = 0.004;

  function startAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
  }

  function play(samples, rate, volume) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const frames = samples.length;
    if (frames === 0) return;
    const buffer = audio.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const leftGain = (volume >> 4) / 15;
    const rightGain = (volume & 15) / 15;
    // The last few milliseconds fade out, so that a clip cut short by the 32 KB limit ends at rest.
    const fadeFrames = Math.min(frames, Math.round(rate * FADE_SECONDS));
    for (let i = 0; i < frames; ++i) {
      let v = (samples[i] - 128) / 128;
      if (i >= frames - fadeFrames) v *= (frames - i) / fadeFrames;
      left[i] = v * leftGain;
      right[i] = v * rightGain;
    }
    const now = audio.currentTime;
    if (playing) {
      // The clip still playing is cut off, faded in a few milliseconds rather than with a click.
      playing.gain.gain.setValueAtTime(playing.gain.gain.value, now);
      playing.gain.gain.linearRampToValueAtTime(0, now + FADE_SECONDS);
      playing.source.stop(now + FADE_SECONDS);
    }
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start(now);
    const started = { source, gain };
    source.onended = () => { if (playing === started) playing = null; };
    playing = started;
    reader.soundsStarted += 1;
    reader.lastSound = { rate, frames, volume };
  }

  // --- the screen ---------------------------------------------------------------------------
  let image = null;

  function drawRows(heap, pointer, first, count) {
    if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 320 * 200 * 4), 320, 200);
      image.pointer = pointer;
    }
    context.putImageData(image, 0, 0, 0, first, 320, count);
    if (reader.firstFrameMs === null) {
      reader.firstFrameMs = performance.now() - startedAt;
      statusLine.textContent = '';
    }
  }

  const touchScreen = matchMedia('(pointer: coarse)').matches && !matchMedia('(hover: hover)').matches;
  touchKeys.hidden = !touchScreen && !new URLSearchParams(location.search).has('keys');
  document.getElementById('show-keys').addEventListener('click', (event) => {
    touchKeys.hidden = !touchKeys.hidden;
    event.currentTarget.blur();
    fit();
  });

  // The frame is shown at 4:3. With a keyboard at the largest whole multiple of 320 x 240 screen
  // pixels that fits the page; on a touch screen as large as fits: the screen's width when upright,
  // and its height beside a column of keys when turned on its side.
  const page = document.getElementById('reader');
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const sideways = touchScreen && !touchKeys.hidden && window.innerWidth > window.innerHeight;
    page.classList.toggle('sideways', sideways);
    const keysBelow = touchKeys.hidden || sideways ? 0 : touchKeys.offsetHeight;
    const keysBeside = sideways ? touchKeys.offsetWidth : 0;
    const width = window.innerWidth - keysBeside;
    const height = Math.max(120, window.innerHeight - keysBelow - (sideways ? 0 : statusLine.offsetHeight + 8));
    let cssWidth;
    if (touchScreen) {
      cssWidth = Math.min(width, height * 4 / 3);
    } else {
      const multiple = Math.max(1, Math.floor(Math.min(width * ratio / 320, height * ratio / 240)));
      cssWidth = 320 * multiple / ratio;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = (cssWidth * 3 / 4) + 'px';
  }
  // Turning a phone does not always come as a resize; a change of the page's own size always does.
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(document.documentElement);
  fit();

  // --- the end ------------------------------------------------------------------------------
  let errorText = '';
  function ended(code, message) {
    if (reader.ended) return;
    reader.ended = { code, message };
    document.getElementById('ended-text').textContent = 'The reader has ended with exit code ' + code + '.';
    document.getElementById('ended-message').textContent = message.trim();
    document.getElementById('ended').hidden = false;
    statusLine.textContent = '';
    if (playing) playing.source.stop();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // --- the program's side -------------------------------------------------------------------
  window.Module = {
    arguments: programArguments(),
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => { errorText += text + '\n'; console.warn(text); },
    // The program's own end comes through the host with what it wrote; an end before the host
    // is up (a host option it does not know, say) comes here with what went to stderr.
    onExit: (code) => ended(code, errorText),
    onAbort: (what) => ended('none', 'The reader stopped: ' + what),
    page: {
      setKeys(keyLines, characterText) {
        for (const line of keyLines.split('\n')) {
          const [name, character, scan] = line.split(' ');
          if (name) keyCodes.set(name, Number(character) | Number(scan) << 8);
        }
        characters = characterText;
      },
      drawRows,
      sleep(milliseconds, wakeUp) {
        if (milliseconds < 0) {
          if (queue.length > 0) setTimeout(wakeUp, 0);
          else wakeOnKey = wakeUp;
        } else {
          setTimeout(wakeUp, milliseconds);
        }
      },
      takeKey: () => (queue.length > 0 ? queue.shift() : -1),
      play,
      ended,
    },
  };
  canvas.focus();
})();
