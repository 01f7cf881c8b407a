// The end of the program (pageCalls.ended): the dialog says with which exit code, shows what the
// program last wrote, and starts the reader again; 'ended' tells the page's other scripts.
'use strict';

(function () {
  const reader = window.reader;
  function ended(code, message) {
    if (reader.ended) return;
    reader.running = false;
    reader.ended = { code, message };
    reader.statusLine.hidden = true;
    reader.sound.stop();
    // An option the program refuses comes with a pointer to the command line's usage; the page's
    // own list is the one that means something here.
    let report = message.replace(/\s+$/, '');
    if (code === 2) {
      const said = report.split('\n').filter((line) => line.startsWith('vxlorva: '));
      report = [...said, '', reader.queryUsage()].join('\n');
    }
    reader.dialog.show({ heading: 'The reader has ended', text: 'The reader has ended with exit code ' + code + '.',
                         report, button: 'Start again', action: () => location.reload() });
    reader.emit('ended', reader.ended);
  }
  reader.pageCalls.ended = ended;
})();
