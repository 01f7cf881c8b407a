// The card's clips through WebAudio (pageCalls.play). The audio context is made at the first clip,
// so a silent reader never has one; a browser lets it sound once a person has pressed something,
// and a key press wakes it (reader.sound.wake) if it waits for that. A muted page plays nothing.
'use strict';

(function () {
  const reader = window.reader;
  let audio = null;
  let playing = null;
  const FADE_SECONDS = 0.004;

  function wake() {
    if (audio && audio.state === 'suspended') audio.resume();
  }

  function play(samples, rate, volume) {
    if (reader.sound.muted) return;
    if (!audio) {
      if (!window.AudioContext) return;
      audio = new AudioContext();
    }
    if (audio.state === 'suspended') audio.resume();
    const frames = samples.length;
    if (frames === 0) return;
    const buffer = audio.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const leftGain = (volume >> 4) / 15;
    const rightGain = (volume & 15) / 15;
    // The last few milliseconds fade out, so that a clip cut short by the 32 KB limit ends at rest.
    const fadeFrames = Math.min(frames, Math.round(rate * FADE_SECONDS));
    for (let i = 0; i < frames; ++i) {
      let v = (samples[i] - 128) / 128;
      if (i >= frames - fadeFrames) v *= (frames - i) / fadeFrames;
      left[i] = v * leftGain;
      right[i] = v * rightGain;
    }
    const now = audio.currentTime;
    if (playing) {
      // The clip still playing is cut off, faded in a few milliseconds rather than with a click.
      playing.gain.gain.setValueAtTime(playing.gain.gain.value, now);
      playing.gain.gain.linearRampToValueAtTime(0, now + FADE_SECONDS);
      playing.source.stop(now + FADE_SECONDS);
    }
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start(now);
    const started = { source, gain };
    source.onended = () => { if (playing === started) playing = null; };
    playing = started;
    reader.soundsStarted += 1;
    reader.lastSound = { rate, frames, volume };
  }

  // The clip that plays ends now (the reader has ended).
  function stop() {
    if (playing) playing.source.stop();
  }

  reader.pageCalls.play = play;
  reader.sound = { wake, stop, muted: false };  // muted: sound_settings.js
})();
