// The page around the reader, the hub its modules share. The page hands the program its options
// from the query string (query_words.js), loads the program and its data pack (site_files.js,
// program_start.js), draws the frame rows the host sends onto the canvas (screen_canvas.js), fits
// the canvas to the window (page_layout.js), queues the keys the reader's screens act on until the
// program takes them (reader_keys.js), plays the card's clips through WebAudio (sound_clips.js),
// and says when the program has ended (reader_end.js) or a file could not be loaded, in one dialog
// (message_dialog.js). The program reaches the page only through Module.page
// (src/host/browser/browser_page.cpp), the object `pageCalls` here, which the modules fill in.
//
// Every script of the page reaches the others through window.reader: on(name, listener) for
// 'start', 'frame', 'firstframe', 'datapack' (every file of the data pack is in the program's
// files) and 'ended'; leaveKey(test) to keep a key from the program; press(name) to type a key;
// pageCalls, the object the program's own calls reach; stage, the element around the canvas;
// tools, the row of controls. The page's own modules add what they offer each other (dialog,
// sound, files, fit, ...), in the order index.html loads them.
'use strict';

(function () {
  const site = window.vxlSite || null;  // site.js: the build's name and the data pack's files
  const listeners = new Map();
  const reader = {
    firstFrameMs: null, soundsStarted: 0, lastSound: null, ended: null, running: false, loadFailure: null,
    dataPackHere: false, dataPackSettled: false,
    site, build: site ? site.build : null,
    canvas: document.getElementById('screen'),
    stage: document.getElementById('stage'),
    tools: document.getElementById('tools'),
    statusLine: document.getElementById('status'),
    on(name, listener) {
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(listener);
    },
    // Tells every listener of `name`; one that fails is reported and the others still hear it.
    emit(name, detail) {
      for (const listener of listeners.get(name) || []) {
        try {
          listener(detail);
        } catch (error) {
          console.error(error);
        }
      }
    },
    pageCalls: {},
  };
  window.reader = reader;
})();
