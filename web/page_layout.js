// The layout: the frame is shown at 4:3 at the largest whole multiple of 320 x 240 device pixels
// that fits (as large as fits when not even one does), with the words about the page above it or
// beside it, whichever leaves the larger frame, and the on-screen keys below it, or beside it on a
// screen on its side. reader.fit() fits it again (a control that comes or goes calls it).
'use strict';

(function () {
  const reader = window.reader;
  const canvas = reader.canvas;
  const touchKeys = document.getElementById('touch-keys');
  const keysToggle = document.getElementById('show-keys');
  const touchScreen = matchMedia('(pointer: coarse)').matches && !matchMedia('(hover: hover)').matches;
  function showKeys(shown) {
    touchKeys.hidden = !shown;
    keysToggle.setAttribute('aria-pressed', String(shown));
    keysToggle.textContent = shown ? 'Hide keys' : 'Keys';
    keysToggle.title = shown ? 'Hide the on-screen keys' : 'Show the on-screen keys';
    fit();
  }
  keysToggle.addEventListener('click', () => showKeys(touchKeys.hidden));
  // On a phone the words about the page fold away, and the on-screen keys show.
  // Elsewhere they fold when the frame is larger without them, until a person opens or folds them.
  const about = document.getElementById('about');
  let aboutByHand = false;
  let aboutFitted = null;  // what fit() left it at; the toggles it causes come later and are its own
  if (touchScreen && Math.min(screen.width, screen.height) < 600) about.open = false;
  about.addEventListener('toggle', () => {
    if (about.open === aboutFitted) return;
    aboutByHand = true;
    fit();
  });

  const page = document.documentElement;
  const intro = document.getElementById('intro');
  function frameWidthIn(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const multiple = Math.floor(Math.min(width * ratio / 320, height * ratio / 240));
    if (multiple >= 1) return 320 * multiple / ratio;
    return Math.max(64, Math.min(width, height * 4 / 3));
  }
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const keysShown = !touchKeys.hidden;
    const full = document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    page.classList.toggle('sideways', keysShown && width > height);
    const keysBelow = keysShown && width <= height ? touchKeys.offsetHeight : 0;
    const keysBeside = keysShown && width > height ? touchKeys.offsetWidth : 0;
    const wasOpen = about.open;
    const tries = full ? [['full', wasOpen]] : [['above', wasOpen], ['beside', wasOpen]];
    if (!full && wasOpen && !aboutByHand) tries.push(['above', false]);
    let best = null;
    for (const [layout, open] of tries) {
      page.dataset.layout = layout;
      about.open = open;
      const introBelow = layout === 'above' ? intro.offsetHeight : 0;
      const introBeside = layout === 'beside' ? intro.offsetWidth : 0;
      const frame = frameWidthIn(width - keysBeside - introBeside, height - keysBelow - introBelow);
      if (!best || frame > best.frame) best = { layout, open, frame };
    }
    page.dataset.layout = best.layout;
    about.open = best.open;
    aboutFitted = best.open;
    canvas.style.width = best.frame + 'px';
    canvas.style.height = (best.frame * 3 / 4) + 'px';
  }
  // Turning a phone does not always come as a resize; a change of the page's own size always does.
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new ResizeObserver(fit).observe(document.documentElement);
  reader.fit = fit;
  showKeys(touchScreen || reader.query.keys);
})();
