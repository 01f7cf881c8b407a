// Share: where the browser has a share sheet (a phone's, mostly), the entry's tools offer the entry's
// address to it, with the entry's name as the title.
'use strict';

(function () {
  const reader = window.reader;
  const button = document.getElementById('share-entry');
  if (!reader || !button || typeof navigator.share !== 'function') return;
  button.hidden = false;
  let place = null;
  const follow = (p) => { place = p.level === 2 ? p : null; };
  reader.on('place', follow);
  if (reader.links && reader.links.place) follow(reader.links.place);
  button.addEventListener('click', async () => {
    if (!place) return;
    try {
      await navigator.share({ title: place.title, url: reader.entryUrl(place.address) });
    } catch (error) {
      // The person closed the sheet (AbortError), or the browser would not share: nothing to undo.
      if (error.name !== 'AbortError' && reader.announce) reader.announce('The address could not be shared: ' + error.message);
    }
  });
})();
