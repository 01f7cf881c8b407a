// One modal dialog for every message of the page (reader.dialog.show, .close, .open): it takes the
// focus on its button, so Enter and Space answer it; a long report scrolls inside it and the button
// stays in view.
'use strict';

(function () {
  const reader = window.reader;
  const dialog = document.getElementById('message');
  const dialogButton = document.getElementById('message-button');
  let dialogAction = null;
  function show({ heading, text, report = '', button, action }) {
    document.getElementById('message-heading').textContent = heading;
    document.getElementById('message-text').textContent = text;
    const pre = document.getElementById('message-report');
    pre.textContent = report;
    pre.hidden = report === '';
    dialogButton.textContent = button;
    dialogAction = action;
    document.body.classList.add('with-dialog');
    if (!dialog.open) dialog.showModal();
    pre.scrollTop = 0;
    dialogButton.focus();
  }
  function close() {
    if (dialog.open) dialog.close();
    document.body.classList.remove('with-dialog');
  }
  dialogButton.addEventListener('click', () => {
    const action = dialogAction;
    dialogAction = null;
    if (action) action();
  });
  // Esc would close the dialog and leave a page with nothing to do.
  dialog.addEventListener('cancel', (event) => event.preventDefault());
  reader.dialog = { show, close, get open() { return dialog.open; } };
})();
