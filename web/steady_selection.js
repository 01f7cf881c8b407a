// A steady selection: the index's selection colour pulses fifty times a second; with "a steady
// selection" on (by the browser's prefers-reduced-motion, or by hand in the words about the page,
// kept between visits) the host holds the pulse at the colour the index opens with.
'use strict';

(function () {
  const reader = window.reader;
  const button = document.getElementById('steady-selection');
  const reduced = matchMedia('(prefers-reduced-motion: reduce)');
  const byHand = () => reader.storage.get('steady', (v) => typeof v === 'boolean', null);
  function steady(on) {
    button.setAttribute('aria-pressed', String(on));
    reader.pageCalls.steadySelection = on;
  }
  steady(byHand() ?? reduced.matches);
  reduced.addEventListener('change', () => { if (byHand() === null) steady(reduced.matches); });
  button.addEventListener('click', () => {
    const on = button.getAttribute('aria-pressed') !== 'true';
    steady(on);
    reader.storage.set('steady', on);
  });
})();
