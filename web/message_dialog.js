// One modal dialog for every message of the page (reader.dialog.show, .close, .open): it takes the
// focus on its button, so Enter and Space answer it, and Esc gives its second answer where it has
// one; a long report scrolls inside it and the buttons stay in view.
'use strict';

(function () {
  const reader = window.reader;
  const dialog = document.getElementById('message');
  const dialogButton = document.getElementById('message-button');
  const otherButton = document.getElementById('message-other');
  let dialogAction = null;
  let otherAction = null;
  // `other` ({ button, action }), when given, is a second answer, which Esc gives too.
  function show({ heading, text, report = '', button, action, other = null }) {
    document.getElementById('message-heading').textContent = heading;
    document.getElementById('message-text').textContent = text;
    const pre = document.getElementById('message-report');
    pre.textContent = report;
    pre.hidden = report === '';
    dialogButton.textContent = button;
    dialogAction = action;
    otherButton.hidden = other === null;
    otherButton.textContent = other ? other.button : '';
    otherAction = other ? other.action : null;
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
  otherButton.addEventListener('click', () => {
    const action = otherAction;
    otherAction = null;
    if (action) action();
  });
  // Esc gives the second answer where there is one; else it would close the dialog and leave a page
  // with nothing to do.
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    if (otherAction) otherButton.click();
  });
  reader.dialog = { show, close, get open() { return dialog.open; } };
})();
