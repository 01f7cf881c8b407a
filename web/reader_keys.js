// The keys: the keys one of the reader's screens acts on are queued until the program takes them
// (pageCalls.takeKey, and pageCalls.sleep, which may wait until a key comes); every other key keeps
// its meaning in the browser. The on-screen keys type the same keys; Alt+Enter is full screen.
// Other scripts keep a key from the program with reader.leaveKey(test) and type one with
// reader.press(name).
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
  const queue = [];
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

  function press(code) {
    reader.sound.wake();
    queue.push(code);
    if (wakeOnKey) {
      const wake = wakeOnKey;
      wakeOnKey = null;
      wake();
    }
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

  for (const button of document.querySelectorAll('#touch-keys button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      reader.press(button.dataset.key);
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
        if (queue.length > 0) setTimeout(wakeUp, 0);
        else wakeOnKey = wakeUp;
      } else {
        setTimeout(wakeUp, milliseconds);
      }
    },
    takeKey: () => (queue.length > 0 ? queue.shift() : -1),
  });
  reader.leaveKey = (test) => { keyTests.push(test); };
  reader.press = (name) => {
    const code = keyCodes.get(name);
    if (code !== undefined && reader.running) press(code);
  };
})();
