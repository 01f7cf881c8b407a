// What a screen reader hears: a polite live region that the host fills after each key with what
// changed, briefly (the selected menu row; the selected entry and its place, "Leda Marchetti, 17
// of 24"; in the viewer the entry's name and the lines that came into view), and never the whole
// screen again. The canvas is the reading surface (an application: its keys are the reader's), named
// with how to use it and described by the page's words about itself.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;

  const canvas = reader.canvas;
  const about = document.querySelector('#about p');
  if (about) {
    if (!about.id) about.id = 'about-text';
    canvas.setAttribute('aria-describedby', about.id);
  }

  const region = document.createElement('div');
  region.id = 'reader-news';
  region.className = 'visually-hidden';
  region.setAttribute('role', 'status');
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'true');
  reader.stage.appendChild(region);

  function announce(news) {
    region.textContent = news;
  }
  reader.pageCalls.announce = announce;
  reader.announce = announce;  // for the page's other features (Copy article says it has copied)
  reader.on('ended', () => { region.textContent = ''; });
})();
