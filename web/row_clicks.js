// A click or a tap on a row of the topic menu or of the subject index selects it, and one on the
// selected row opens it. The page finds the row under the pointer in the list the host told
// (screen_list.js: each row's 8-pixel lines on the 320 x 200 screen) and hands the host its code
// (pageCalls.takeChosenRow); the host types the program's own keys for it once the program has
// read every key before, so the screens are those the keys give when typed. A screen reader's
// click on a row of that list chooses the row too.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;
  const canvas = reader.canvas;
  const stage = reader.stage;
  const ROW_HEIGHT = 8;
  // The rows chosen, until the host takes them: a double click's two, at most; a later click
  // takes the place of the second.
  const CHOICES_KEPT = 2;
  const chosen = [];
  const wake = reader.otherInput(() => chosen.length > 0);
  function choose(code) {
    if (chosen.length === CHOICES_KEPT) chosen.pop();
    chosen.push(code);
    wake();
  }

  // The row under a point of the page, or null: the last one drawn there, as it is the one seen.
  function rowAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    if (box.width === 0 || box.height === 0 || !reader.screenList) return null;
    const x = (clientX - box.left) / box.width * 320;
    const y = (clientY - box.top) / box.height * 200;
    if (x < 0 || x >= 320 || y < 0 || y >= 200) return null;
    let found = null;
    for (const row of reader.screenList.rows) {
      if (row.tops.some((top) => y >= top && y < top + ROW_HEIGHT)) found = row;
    }
    return found;
  }

  // The page's own controls over the canvas keep their clicks, and a drag that selects text is no
  // click on a row.
  function onTheScreen(event) {
    if (!(event.target instanceof Element) || event.target.closest('a, button, #notice, #status')) return false;
    const selection = getSelection();
    return selection === null || selection.isCollapsed;
  }

  // The second click of a double click is on the row of the first, even when the index has moved
  // a row under the pointer meanwhile (it keeps one row below the selection).
  let firstOfDouble = -1;
  stage.addEventListener('click', (event) => {
    if (!reader.running || reader.dialog.open || event.button !== 0) return;
    // The list a screen reader reads (screen_list.js): its click chooses that row.
    const item = event.target instanceof Element ? event.target.closest('#screen-list li[data-code]') : null;
    if (item) {
      choose(Number(item.dataset.code));
      return;
    }
    if (!onTheScreen(event)) return;
    const row = rowAt(event.clientX, event.clientY);
    if (row === null) return;
    choose(event.detail > 1 && firstOfDouble >= 0 ? firstOfDouble : row.code);
    firstOfDouble = event.detail === 1 ? row.code : -1;
  });
  // A double click on a row opens it rather than selecting a word of it.
  stage.addEventListener('mousedown', (event) => {
    if (event.detail > 1 && reader.running && onTheScreen(event) && rowAt(event.clientX, event.clientY) !== null) {
      event.preventDefault();
    }
  });
  // Over a row the pointer says it can be clicked.
  stage.addEventListener('pointermove', (event) => {
    stage.classList.toggle('over-row', event.pointerType === 'mouse' && rowAt(event.clientX, event.clientY) !== null);
  });
  stage.addEventListener('pointerleave', () => stage.classList.remove('over-row'));

  reader.pageCalls.takeChosenRow = () => (chosen.length > 0 ? chosen.shift() : -1);
  reader.on('ended', () => { chosen.length = 0; });
})();
