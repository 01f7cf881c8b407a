// The keys: the keys one of the reader's screens acts on are queued until the program takes them
// (pageCalls.takeKey, and pageCalls.sleep, which may wait until a key comes); every other key keeps
// its meaning in the browser. The on-screen keys type the same keys; Alt+Enter is full screen.
// Other scripts keep a key from the program with reader.leaveKey(test), type one with
// reader.press(name), and wake the program for input of their own with reader.otherInput.
'use strict';

(function () {
  const reader = window.reader;
  const canvas = reader.canvas;
  const keyCodes = new Map(); // page key name -> character | scan << 8
  const keyTests = [];
  const CTRL_BREAK = 0x10000;
  // The keys one of the reader's screens acts on; every other key keeps its meaning in the browser.
  const readerKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End',
                              'Enter', 'Escape']);
  // The modelled PC's type-ahead buffer holds 15 keys, and the host moves the page's keys into it
  // at each wait point, dropping what does not fit, as the window does: more than 15 keys waiting
  // here could never all be kept, so a key beyond them is dropped at once. Ctrl-Break is not a key
  // of the buffer: it waits beside it and reaches the program before any key.
  const KEYS_KEPT = 15;
  const queue = [];
  let breakPressed = false;
  let wakeOnKey = null;

  // A key aimed at a control of the page is that control's: every key of a field, Enter (and
  // Space) of a button or a link. The arrows and Esc still reach the reader from a button.
  const fields = 'input, textarea, select, [contenteditable], [data-own-keys]';
  const pressables = 'button, a[href], summary';
  function aimedAtAControl(event) {
    if (!(event.target instanceof Element) || event.target === canvas) return false;
    if (event.target.closest(fields)) return true;
    return (event.key === 'Enter' || event.key === ' ') && event.target.closest(pressables) !== null;
  }
  function keyCode(event) {
    if (aimedAtAControl(event)) return null;
    if (keyTests.some((test) => test(event))) return null;
    if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
      if (event.key === 'Pause' || event.key === 'Cancel') return CTRL_BREAK;
      // Ctrl+C copies selected text; without a selection it is the reader's Ctrl-Break.
      if (event.key === 'c' || event.key === 'C') return String(getSelection()) === '' ? CTRL_BREAK : null;
      return null;
    }
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return null;
    return readerKeys.has(event.key) && keyCodes.has(event.key) ? keyCodes.get(event.key) : null;
  }

  // Input other than keys that the program takes at its wait points (a row clicked): a sleep until
  // a key comes ends for it too.
  const otherInput = [];  // tests: is some waiting?
  function wakeProgram() {
    if (wakeOnKey) {
      const wake = wakeOnKey;
      wakeOnKey = null;
      wake();
    }
  }
  function press(code) {
    reader.sound.wake();
    if (code === CTRL_BREAK) breakPressed = true;
    else if (queue.length < KEYS_KEPT) queue.push(code);
    else return;
    wakeProgram();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }

  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (!reader.running || reader.dialog.open) return;
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    press(code);
  });

  // An on-screen key types its key when pressed by a finger or a mouse, and again and again while
  // held, as a keyboard's key repeats; a click that comes without a press (Enter or Space on the
  // focused key, a screen reader's activation) types it once.
  const REPEAT_DELAY_MS = 500;
  const REPEAT_EVERY_MS = 100;
  for (const button of document.querySelectorAll('#touch-keys button')) {
    let repeat = null;
    const release = () => {
      clearTimeout(repeat);
      repeat = null;
    };
    const again = (after) => {
      repeat = setTimeout(() => {
        reader.press(button.dataset.key);
        again(REPEAT_EVERY_MS);
      }, after);
    };
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();  // the focus stays where it was: on the reader
      release();
      reader.press(button.dataset.key);
      again(REPEAT_DELAY_MS);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(end, release);
    // A pointer's click (detail 1 or more) has typed its key at the press already.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) reader.press(button.dataset.key);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  Object.assign(reader.pageCalls, {
    setKeys(keyLines) {
      for (const line of keyLines.split('\n')) {
        const [name, character, scan] = line.split(' ');
        if (name) keyCodes.set(name, Number(character) | Number(scan) << 8);
      }
    },
    sleep(milliseconds, wakeUp) {
      if (milliseconds < 0) {
        if (breakPressed || queue.length > 0 || otherInput.some((waiting) => waiting())) setTimeout(wakeUp, 0);
        else wakeOnKey = wakeUp;
      } else {
        setTimeout(wakeUp, milliseconds);
      }
    },
    takeKey() {
      if (breakPressed) {
        breakPressed = false;
        return CTRL_BREAK;
      }
      return queue.length > 0 ? queue.shift() : -1;
    },
  });
  reader.leaveKey = (test) => { keyTests.push(test); };
  // Other input for the program: `waiting()` says whether some is there; the function returned
  // wakes the program when it sleeps until a key comes.
  reader.otherInput = (waiting) => {
    otherInput.push(waiting);
    return () => {
      reader.sound.wake();
      wakeProgram();
    };
  };
  reader.press = (name) => {
    const code = keyCodes.get(name);
    if (code !== undefined && reader.running) press(code);
  };
})();
