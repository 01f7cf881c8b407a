// The query string: the page takes the program's own options (?P=3&nosound is the command line
// "/P 3 /NOSOUND"), the host's --heap, and words of its own; anything else is refused with the
// list of what it takes (reader.queryUsage()). What it found is reader.query: the program's
// arguments, whether the on-screen keys are wanted, ?--help, and the words refused.
'use strict';

(function () {
  const reader = window.reader;
  const queryWords = [
    { name: 'P', value: 'N', kind: 'program', what: 'title picture N, 1 to 10 (any other value, or none: one at random)' },
    { name: 'nosound', kind: 'program', what: 'the sound effects off' },
    { name: '--heap', value: 'BYTES', kind: 'host', what: 'the size of the modelled PC\'s heap' },
    { name: 'keys', kind: 'page', what: 'the on-screen keys also beside a keyboard' },
    { name: '--help', kind: 'page', what: 'this list' },
  ];
  function queryUsage() {
    const lines = queryWords.map((word) => {
      const form = '?' + word.name + (word.value ? '=' + word.value : '');
      return form.padEnd(14) + word.what;
    });
    return 'The page takes these words after "?", joined by "&" (?P=3&nosound):\n\n' + lines.join('\n');
  }
  function readQuery() {
    const query = { args: [], keys: false, help: false, refused: [] };
    for (const [name, value] of new URLSearchParams(location.search)) {
      const word = queryWords.find((w) => (w.kind === 'program' ? w.name.toLowerCase() === name.toLowerCase()
                                                                 : w.name === name));
      if (!word || (!word.value && value !== '') || (word.kind === 'host' && value === '')) {
        query.refused.push(value === '' ? name : name + '=' + value);
      } else if (word.name === 'keys') {
        query.keys = true;
      } else if (word.name === '--help') {
        query.help = true;
      } else if (word.kind === 'host') {
        query.args.push(word.name + '=' + value);
      } else {
        query.args.push('/' + word.name.toUpperCase());
        if (value !== '') query.args.push(value);
      }
    }
    return query;
  }
  reader.query = readQuery();
  reader.queryUsage = queryUsage;
})();
