// The entry in the viewer and "Copy": while the viewer shows an entry, the entry's tools show in
// their place in the row of controls (kept there, unseen, on the other screens, so nothing moves),
// and Copy puts the whole entry (its name, all its lines, not only the page shown, and its
// address) on the clipboard and says so on the button and to a screen reader. The other scripts
// hear of the entry as 'article' ({ text, address }, or null outside the viewer) and read it as
// reader.article.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;

  const tools = document.getElementById('entry-tools');
  const button = document.getElementById('copy-article');
  const SAID_MS = 2000;

  // The address of an entry on this page, as one would give it to someone: the site's own address
  // with the entry's after "#/", without what this visit's query string says (?P=3&nosound).
  reader.entryUrl = (address) => location.origin + location.pathname + '#/' + address;

  function articleText() {
    return reader.article ? reader.article.text + reader.entryUrl(reader.article.address) + '\n' : '';
  }

  // Without the asynchronous clipboard (a page not served securely), a selected text area is copied.
  async function copy(text) {
    if (navigator.clipboard && window.isSecureContext) {
      await navigator.clipboard.writeText(text);
      return;
    }
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    if (!copied) throw new Error('the browser did not copy');
  }

  // The button says for a moment what became of the copy; its width is set for its longest word.
  let sayTimer = null;
  function sayOnButton(word) {
    button.textContent = word;
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => { button.textContent = 'Copy article'; }, SAID_MS);
  }

  button.addEventListener('click', async () => {
    if (!reader.article) return;
    const text = articleText();
    try {
      await copy(text);
      sayOnButton('Copied');
      if (reader.announce) reader.announce('Article copied');
    } catch (error) {
      sayOnButton('Failed');
      if (reader.announce) reader.announce('The article could not be copied: ' + error.message);
    }
    reader.canvas.focus();
  });

  function showArticle(article) {
    reader.article = article;
    tools.classList.toggle('unused', article === null);
    for (const control of tools.querySelectorAll('button')) control.disabled = article === null;
    reader.emit('article', article);
  }
  reader.article = null;
  reader.pageCalls.showArticle = (text, address) => showArticle(address === '' ? null : { text, address });
  reader.articleText = articleText;
  reader.on('ended', () => showArticle(null));
  showArticle(null);
})();
