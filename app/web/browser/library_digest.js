// The page's side of the browser build: the canvas that replays a frame's drawing list, the
// browser's local storage, and the console. Linked with --js-library; C++ declares these extern "C".

mergeInto(LibraryManager.library, {
  $digestCanvas: {
    context: null,
    colors: null,  // packed colour -> CSS text; made on first use (library objects are copied as source)
    fontSize: -1,
    align: -1,
  },

  $digestString__deps: ['malloc'],
  // A JavaScript string as a UTF-8 copy on the heap, which the caller frees.
  $digestString: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    if (pointer) stringToUTF8(text, pointer, size);
    return pointer;
  },

  digest_canvas_draw__deps: ['$digestCanvas'],
  digest_canvas_draw: function (wordsPointer, wordCount, textsPointer) {
    var state = digestCanvas;
    var canvas = Module['canvas'];
    if (!state.context || state.context.canvas !== canvas) {
      state.context = canvas.getContext('2d', { alpha: false });
      state.fontSize = -1;
      state.align = -1;
    }
    var ctx = state.context;
    // A resized canvas forgets its context's settings.
    if (ctx.lineJoin !== 'round') {
      state.fontSize = -1;
      state.align = -1;
    }
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.textBaseline = 'middle';
    if (!state.colors) state.colors = new Map();
    var colors = state.colors;
    function color(packed) {
      var css = colors.get(packed);
      if (css === undefined) {
        css = 'rgba(' + (packed >>> 24) + ',' + ((packed >>> 16) & 255) + ',' + ((packed >>> 8) & 255) + ',' +
              ((packed & 255) / 255) + ')';
        colors.set(packed, css);
      }
      return css;
    }
    var u32 = HEAPU32, f32 = HEAPF32;
    var i = wordsPointer >> 2, end = i + wordCount;
    while (i < end) {
      var op = u32[i], packed = u32[i + 1] >>> 0;
      i += 2;
      switch (op) {
        case 1:  // Clear: every pixel becomes the colour. The canvas is opaque, so an opaque colour
                 // simply covers it (a 'copy' fill would cost several times more); a translucent one
                 // is shown over black, as the opaque canvas would show it anyway.
          if ((packed & 255) !== 255) ctx.clearRect(0, 0, canvas.width, canvas.height);
          ctx.fillStyle = color(packed);
          ctx.fillRect(0, 0, canvas.width, canvas.height);
          break;
        case 2:  // FillRect
          ctx.fillStyle = color(packed);
          ctx.fillRect(f32[i], f32[i + 1], f32[i + 2], f32[i + 3]);
          i += 4;
          break;
        case 3:  // FillCircle
          ctx.fillStyle = color(packed);
          ctx.beginPath();
          ctx.arc(f32[i], f32[i + 1], f32[i + 2], 0, 2 * Math.PI);
          ctx.fill();
          i += 3;
          break;
        case 4: {  // Polyline: one path, so a translucent tube is blended once where it overlaps
          ctx.strokeStyle = color(packed);
          ctx.lineWidth = f32[i];
          var closed = u32[i + 1] !== 0, count = u32[i + 2];
          i += 3;
          ctx.beginPath();
          ctx.moveTo(f32[i], f32[i + 1]);
          for (var p = 1; p < count; ++p) ctx.lineTo(f32[i + 2 * p], f32[i + 2 * p + 1]);
          if (closed && count > 2) ctx.closePath();
          ctx.stroke();
          i += 2 * count;
          break;
        }
        case 5: {  // Text, centred vertically on y
          var size = f32[i + 2], align = u32[i + 3];
          if (size !== state.fontSize) {
            ctx.font = size + 'px "DejaVu Sans", "Helvetica Neue", Arial, sans-serif';
            state.fontSize = size;
          }
          if (align !== state.align) {
            ctx.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
            state.align = align;
          }
          ctx.fillStyle = color(packed);
          ctx.fillText(UTF8ArrayToString(HEAPU8, textsPointer + u32[i + 4], u32[i + 5]), f32[i], f32[i + 1]);
          i += 6;
          break;
        }
        default:
          throw new Error('digest: unknown drawing command ' + op + ' at word ' + (i - 2 - (wordsPointer >> 2)));
      }
    }
  },

  // ---- the browser's local storage ----
  digest_storage_probe: function (errorPointer, errorSize) {
    try {
      var storage = window.localStorage;
      if (!storage) throw new Error('this browser has no local storage');
      var probe = '\u0000digest-probe';
      storage.setItem(probe, '1');
      storage.removeItem(probe);
      return 1;
    } catch (e) {
      stringToUTF8(String(e), errorPointer, errorSize);
      return 0;
    }
  },
  digest_storage_length: function () {
    return window.localStorage.length;
  },
  digest_storage_key__deps: ['$digestString'],
  digest_storage_key: function (index) {
    var key = window.localStorage.key(index);
    return key === null ? 0 : digestString(key);
  },
  digest_storage_get__deps: ['$digestString'],
  digest_storage_get: function (keyPointer, keyLength) {
    var value = window.localStorage.getItem(UTF8ToString(keyPointer, keyLength));
    return value === null ? 0 : digestString(value);
  },
  digest_storage_set: function (keyPointer, keyLength, valuePointer, valueLength, errorPointer, errorSize) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPointer, keyLength), UTF8ToString(valuePointer, valueLength));
      return 1;
    } catch (e) {
      stringToUTF8(String(e), errorPointer, errorSize);
      return 0;
    }
  },
  digest_storage_remove: function (keyPointer, keyLength) {
    window.localStorage.removeItem(UTF8ToString(keyPointer, keyLength));
  },

  // ---- the page ----
  digest_console: function (severity, textPointer) {
    var text = UTF8ToString(textPointer);
    if (severity >= 2) console.error(text);
    else if (severity === 1) console.warn(text);
    else console.log(text);
  },
  // ---- sound: the engine's mixer output, played through Web Audio a frame's worth at a time ----
  $digestAudio: {
    context: null,
    next: 0,  // the context time at which the sound queued so far ends
  },

  digest_audio_open__deps: ['$digestAudio'],
  // A context at `sampleRate` (the browser's own rate if it refuses that one); its rate, or 0 when the
  // page has no Web Audio. It starts suspended until the page is touched (digest_audio_resume).
  digest_audio_open: function (sampleRate) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      digestAudio.context = new Context({ sampleRate: sampleRate });
    } catch (e) {
      try {
        digestAudio.context = new Context();
      } catch (e2) {
        return 0;
      }
    }
    Module['audio'] = digestAudio;  // for the browser test
    return digestAudio.context.sampleRate | 0;
  },

  digest_audio_resume__deps: ['$digestAudio'],
  // Browsers let sound start only from a touch, a click or a key: called from those handlers.
  digest_audio_resume: function () {
    var c = digestAudio.context;
    if (c && c.state === 'suspended') c.resume();
  },

  digest_audio_ahead__deps: ['$digestAudio'],
  // Seconds of sound queued beyond what plays now; -1 while the context does not run.
  digest_audio_ahead: function () {
    var c = digestAudio.context;
    if (!c || c.state !== 'running') return -1;
    return Math.max(0, digestAudio.next - c.currentTime);
  },

  digest_audio_push__deps: ['$digestAudio'],
  // Plays `count` mono samples (32-bit floats at `samplesPointer`) right after what is queued.
  digest_audio_push: function (samplesPointer, count) {
    var c = digestAudio.context;
    if (!c || c.state !== 'running' || count <= 0) return;
    var buffer = c.createBuffer(1, count, c.sampleRate);
    var from = samplesPointer >> 2;
    buffer.getChannelData(0).set(HEAPF32.subarray(from, from + count));
    var source = c.createBufferSource();
    source.buffer = buffer;
    source.connect(c.destination);
    var at = Math.max(digestAudio.next, c.currentTime + 0.01);
    source.start(at);
    digestAudio.next = at + count / c.sampleRate;
  },

  digest_page_failed: function (textPointer) {
    var text = UTF8ToString(textPointer);
    if (Module['onDigestFailure']) Module['onDigestFailure'](text);
  },
});
