// The screen's text as real text over the canvas: each run of text the program drew, as the host
// hands it over (src/host/browser/page_reading.h), is a transparent line of text placed and
// stretched over its own pixels, as document viewers lay a text layer over a rendered page. A
// person can select and copy it with the mouse or a long press, and the browser's Find finds and
// marks it on the screen shown. Ctrl+C copies a selection; without one it is the reader's
// Ctrl-Break (page.js decides that). In the viewer each cross-reference is a real link over its
// words (Tab reaches it, Enter or a click opens it by the reader's own keys, and the history keeps
// it), and the words of the search an entry was opened from are marked until the next key.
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

  // A run's text cut at the links and marks on it: each character's link (or none) and mark.
  function decorate(run, decorations) {
    if (decorations.length === 0) return;
    const links = new Array(run.text.length).fill(null);
    const marks = new Array(run.text.length).fill(false);
    for (const d of decorations) {
      for (let i = d.from; i < Math.min(d.from + d.length, run.text.length); ++i) {
        if (d.kind === 'link') links[i] = d.address;
        else marks[i] = true;
      }
    }
    const parts = [];
    for (let at = 0; at < run.text.length;) {
      let end = at + 1;
      while (end < run.text.length && links[end] === links[at] && marks[end] === marks[at]) ++end;
      const text = run.text.slice(at, end);
      let node = document.createTextNode(text);
      if (marks[at]) {
        const mark = document.createElement('mark');
        mark.className = 'query-word';
        mark.append(node);
        node = mark;
      }
      if (links[at] !== null) {
        const link = document.createElement('a');
        const address = links[at];
        link.href = '#/' + address;
        link.className = 'cross-reference';
        link.addEventListener('click', (event) => {
          event.preventDefault();
          if (reader.links) reader.links.open(address);
        });
        link.append(node);
        node = link;
      }
      parts.push(node);
      at = end;
    }
    run.span.replaceChildren(...parts);
  }

  function showText(lines) {
    if (fontFamily === null) fontFamily = getComputedStyle(layer).fontFamily;
    measure.font = MEASURE_PX + 'px ' + fontFamily;
    const fragment = document.createDocumentFragment();
    runs = [];
    const decorations = [];
    const parsed = [];
    for (const line of lines.split('\n')) {
      const decoration = /^(link|mark) (\d+) (\d+) (\d+) ?(.*)$/.exec(line);
      if (decoration) {
        decorations.push({ kind: decoration[1], y: Number(decoration[2]), from: Number(decoration[3]),
                           length: Number(decoration[4]), address: decoration[5] });
        continue;
      }
      const found = /^(\d+) (\d+) (\d+) (.*)$/.exec(line);
      if (found) parsed.push(found);
    }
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
    // The viewer's title and lines start at column 5.
    for (const run of runs) decorate(run, decorations.filter((d) => run.x === 5 && d.y === run.y));
    layer.classList.toggle('marking', decorations.some((d) => d.kind === 'mark'));
    layer.replaceChildren(fragment);
    place();
    reader.screenText = runs.map((run) => run.text);
    if (reader.links) reader.links.onScreen = decorations.filter((d) => d.kind === 'link').map((d) => d.address);
    reader.emit('screentext', reader.screenText);
  }

  // The marks stay until the next key.
  document.addEventListener('keydown', () => layer.classList.remove('marking'), true);

  reader.pageCalls.showText = showText;
  reader.screenText = [];
  new ResizeObserver(place).observe(canvas);
  reader.on('ended', () => layer.replaceChildren());
})();
