// "Copy article": while the viewer shows an entry, a button among the page's controls copies the
// whole entry (its name, all its lines, not only the page shown, and its address on this page) to
// the clipboard.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;

  const button = document.createElement('button');
  button.id = 'copy-article';
  button.type = 'button';
  button.textContent = 'Copy article';
  button.title = 'Copy the whole entry with its address';
  button.hidden = true;
  reader.tools.appendChild(button);

  // The row of controls may take another line with the button, or give one back without it: the
  // page fits the canvas again to what is left (it does so at every resize).
  function show(shown) {
    if (button.hidden === !shown) return;
    button.hidden = !shown;
    window.dispatchEvent(new Event('resize'));
  }

  let article = null;  // { text, address } of the entry in the viewer

  // The address of the entry on this page: the page's own address with the entry's after "#/".
  function pageAddress(address) {
    return location.href.split('#')[0] + '#/' + address;
  }

  function articleText() {
    return article ? article.text + pageAddress(article.address) + '\n' : '';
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

  button.addEventListener('click', async () => {
    if (!article) return;
    const text = articleText();
    try {
      await copy(text);
      if (reader.announce) reader.announce('Article copied');
    } catch (error) {
      if (reader.announce) reader.announce('The article could not be copied: ' + error.message);
    }
    reader.canvas.focus();
  });

  reader.pageCalls.showArticle = (text, address) => {
    article = address === '' ? null : { text, address };
    show(article !== null);
  };
  reader.articleText = articleText;
  reader.on('ended', () => {
    article = null;
    show(false);
  });
})();
