// Lets the browser keep the lesson for use without a network (sw.js), and asks at once for a
// newer build, which then serves the next visit; a page opened from a file runs as it is.
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').then((r) => r.update()).catch(() => {});
