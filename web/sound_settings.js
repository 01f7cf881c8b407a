// The page's sound settings, kept between visits: Mute silences the page's clips whatever the
// reader's own setting says (and makes no audio context), and the menu's "Sound off or on" row is
// remembered (the menu's words, which text_layer.js tells, say the setting): a visit after one that
// switched the sound off starts with /NOSOUND, as if the query string said ?nosound.
'use strict';

(function () {
  const reader = window.reader;
  const button = document.getElementById('mute');
  function mute(muted) {
    reader.sound.muted = muted;
    button.setAttribute('aria-pressed', String(muted));
    button.title = muted ? 'The page is muted: sound on' : 'Mute the page';
    if (muted) reader.sound.stop();
  }
  mute(reader.storage.get('muted', (v) => typeof v === 'boolean', false));
  button.addEventListener('click', () => {
    mute(!reader.sound.muted);
    reader.storage.set('muted', reader.sound.muted);
  });

  // The menu says the program's setting in words ("SOUND IS ON"); a change of them is kept.
  const remembered = reader.storage.get('sound', (v) => v === 'on' || v === 'off', 'on');
  const args = reader.query.args;
  if (remembered === 'off' && !args.includes('/NOSOUND')) args.push('/NOSOUND');
  let told = null;
  reader.on('screentext', (texts) => {
    const said = texts.map((text) => /^SOUND IS (ON|OFF)$/.exec(text)).find(Boolean);
    if (!said) return;
    const setting = said[1].toLowerCase();
    if (told !== null && setting !== told) reader.storage.set('sound', setting);
    told = setting;
  });
})();
