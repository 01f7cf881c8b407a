// The page's title says what is read: the entry's name in the viewer, the volume's title in its
// index, then the site's name; the site's name alone on the menu.
'use strict';

(function () {
  const reader = window.reader;
  if (!reader) return;
  const SITE_NAME = 'VEXL Lorva';
  const showTitle = (place) => {
    document.title = place.level > 0 && place.title ? place.title + ' \u2013 ' + SITE_NAME : SITE_NAME;
  };
  reader.on('place', showTitle);
  // Loaded after the first frame, it may come after the first place was told.
  if (reader.links && reader.links.place) showTitle(reader.links.place);
  reader.on('ended', () => { document.title = SITE_NAME; });
})();
