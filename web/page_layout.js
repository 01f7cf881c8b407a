// The layout: the frame is shown at 4:3, as large as fits: at a whole multiple of 320 x 240
// device pixels when one comes within a tenth of that size, else at the largest size that fits,
// without smoothing either way, and a phone's width is used. The words about the page go above it
// or beside it, whichever leaves the larger frame (or only the row of controls, in a window too
// small for them), and the on-screen keys below it, or beside it on a screen on its side. Zooming
// in never makes the frame smaller: once the zoomed words and controls would take room from it,
// they go below it. The page shows once it is laid out, and nothing of the row of controls comes
// or goes later, so nothing moves when a screen changes.
// reader.fit() fits it again (a control that comes or goes calls it).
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
  // The frame's width in CSS pixels for a space of `width` x `height` CSS pixels.
  const WHOLE_MULTIPLE_WITHIN = 0.9;
  const SMALLEST_WIDTH = 64;
  const READING_AREA_GAP = 4;  // page.css: the reading area's padding under the words about the page
  function frameWidthIn(width, height) {
    const ratio = window.devicePixelRatio || 1;
    // The largest 4:3 size that fits, in whole device pixels, 4 across for every 3 down.
    const largest = Math.floor(Math.min(width, height * 4 / 3) * ratio / 4) * 4;
    const multiple = Math.floor(largest / 320);
    if (multiple >= 1 && 320 * multiple >= WHOLE_MULTIPLE_WITHIN * largest) return 320 * multiple / ratio;
    return Math.max(SMALLEST_WIDTH, largest / ratio);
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
    if (!full) tries.push(['compact', wasOpen]);
    // No layout gives the frame more than the whole window less the keys: once one does, the later
    // tries (each a layout of the page) cannot do better, and the first of equals is taken anyway.
    const most = frameWidthIn(width - keysBeside, height - keysBelow);
    let best = null;
    for (const [layout, open] of tries) {
      if (best && best.frame >= most) break;
      page.dataset.layout = layout;
      about.open = open;
      const introBelow = layout === 'above' || layout === 'compact' ? intro.offsetHeight : 0;
      const introBeside = layout === 'beside' ? intro.offsetWidth : 0;
      const gap = layout === 'above' || layout === 'compact' ? READING_AREA_GAP : 0;
      const frame = frameWidthIn(width - keysBeside - introBeside, height - keysBelow - introBelow - gap);
      if (!best || frame > best.frame) best = { layout, open, frame };
    }
    // Zooming in: the window's device pixels are the same and more of them make a CSS pixel, so the
    // controls take more of it; once they would take room from the frame, they go below it (the
    // page scrolls to them) and the frame stays as large as it was. Zooming out lays it out anew.
    const ratio = window.devicePixelRatio || 1;
    // The same window within the CSS pixel its sizes are rounded to.
    const sameWindow = largest !== null && Math.abs(width * ratio - largest.width) <= ratio &&
                       Math.abs(height * ratio - largest.height) <= ratio;
    const held = !full && sameWindow && ratio > largest.ratio && best.frame * ratio < largest.device;
    if (held) {
      const whole = frameWidthIn(width - keysBeside, height - keysBelow);
      best = { layout: 'below', open: aboutByHand && wasOpen, frame: Math.min(largest.device / ratio, whole) };
    } else {
      largest = { width: width * ratio, height: height * ratio, ratio, device: best.frame * ratio };
    }
    page.dataset.layout = best.layout;
    about.open = best.open;
    aboutFitted = best.open;
    canvas.style.width = best.frame + 'px';
    canvas.style.height = (best.frame * 3 / 4) + 'px';
  }
  let largest = null;  // the frame laid out last at the window's device size before zooming in
  // Turning a phone does not always come as a resize; a change of the page's own size always does.
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new ResizeObserver(fit).observe(document.documentElement);
  reader.fit = fit;
  showKeys(touchScreen || reader.query.keys);
})();
