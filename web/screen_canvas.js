// The screen: the frame rows the host sends (pageCalls.drawRows) are put on the canvas, and the
// first of them is the page's first frame ('firstframe'). A hidden tab draws nothing: the rows are
// put on the canvas when it shows again.
'use strict';

(function () {
  const reader = window.reader;
  const context = reader.canvas.getContext('2d', { alpha: false });
  let image = null;
  let missedRows = false;

  function drawRows(heap, pointer, first, count) {
    if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 320 * 200 * 4), 320, 200);
      image.pointer = pointer;
    }
    if (document.hidden) {
      missedRows = true;
      return;
    }
    context.putImageData(image, 0, 0, 0, first, 320, count);
    if (reader.firstFrameMs === null) {
      reader.firstFrameMs = performance.now();  // since the navigation started
      reader.statusLine.textContent = '';
      reader.statusLine.hidden = true;
      reader.emit('firstframe', { ms: reader.firstFrameMs });
    }
    reader.emit('frame', { first, count });
  }
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && missedRows && image && image.data.buffer.byteLength > 0) {
      missedRows = false;
      context.putImageData(image, 0, 0);
    }
  });
  reader.pageCalls.drawRows = drawRows;
})();
