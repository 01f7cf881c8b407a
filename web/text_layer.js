// The screen's text as real text over the canvas: each run of text the program drew, as the host
// hands it over (src/host/browser/page_reading.h), is a transparent line of text placed and
// stretched over its own pixels, as document viewers lay a text layer over a rendered page. A
// person can select and copy it with the mouse or a long press, and the browser's Find finds and
// marks it on the screen shown. Ctrl+C copies a selection; without one it is the reader's
// Ctrl-Break (page.js decides that).
'use strict';

(function () {
  const reader = window.reader;
  if (!reader || !reader.pageCalls) return;
  const canvas = reader.canvas;

  const layer = document.createElement('div');
  layer.id = 'text-layer';
  layer.setAttribute('role', 'region');
  layer.setAttribute('aria-label', 'The text on the screen');
  reader.stage.appendChild(layer);

  // The natural width of each run's text at this font size, measured once when the run comes.
  const MEASURE_PX = 100;
  const measure = document.createElement('canvas').getContext('2d');
  let fontFamily = null;
  let runs = [];  // { x, y, width, text, span, natural }

  function place() {
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    if (width === 0 || height === 0) return;
    const across = width / 320;  // CSS pixels for one screen pixel across
    const down = height / 200;   // and down (the screen is shown at 4:3)
    const fontSize = 8 * down;
    for (const run of runs) {
      const style = run.span.style;
      style.left = run.x * across + 'px';
      style.top = run.y * down + 'px';
      style.fontSize = fontSize + 'px';
      const natural = run.natural * fontSize / MEASURE_PX;
      style.transform = natural > 0 ? 'scaleX(' + (run.width * across / natural) + ')' : '';
    }
  }

  function showText(lines) {
    if (fontFamily === null) fontFamily = getComputedStyle(layer).fontFamily;
    measure.font = MEASURE_PX + 'px ' + fontFamily;
    const fragment = document.createDocumentFragment();
    runs = [];
    const parsed = lines.split('\n').map((line) => /^(\d+) (\d+) (\d+) (.*)$/.exec(line)).filter(Boolean);
    // The screen's line height: the step down from one run to the next met most often. A blank line
    // between two runs is a line end more, so that a selection over it keeps the paragraph break.
    const steps = new Map();
    for (let i = 1; i < parsed.length; ++i) {
      const step = Number(parsed[i][2]) - Number(parsed[i - 1][2]);
      if (step > 0) steps.set(step, (steps.get(step) || 0) + 1);
    }
    const lineHeight = [...steps].sort((a, b) => b[1] - a[1]).map(([step]) => step)[0] || 0;
    for (const [index, found] of parsed.entries()) {
      if (index > 0 && lineHeight > 0) {
        const skipped = Math.round((Number(found[2]) - Number(parsed[index - 1][2])) / lineHeight) - 1;
        if (skipped > 0) fragment.appendChild(document.createTextNode('\n'.repeat(skipped)));
      }
      const span = document.createElement('span');
      const text = found[4];
      span.textContent = text;
      fragment.appendChild(span);
      // A line end after each run (laid out nowhere to be seen), so that a selection over several
      // rows copies them as lines.
      fragment.appendChild(document.createTextNode('\n'));
      runs.push({ x: Number(found[1]), y: Number(found[2]), width: Number(found[3]), text, span,
                  natural: measure.measureText(text).width });
    }
    layer.replaceChildren(fragment);
    place();
    reader.screenText = runs.map((run) => run.text);
    reader.emit('screentext', reader.screenText);
  }

  reader.pageCalls.showText = showText;
  reader.screenText = [];
  new ResizeObserver(place).observe(canvas);
  reader.on('ended', () => layer.replaceChildren());
})();
