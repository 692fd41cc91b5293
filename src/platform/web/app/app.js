// Lets the browser keep the lesson for use without a network (sw.js); a page opened from a
// file, or by a browser without service workers, runs as it is.
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch(() => {});
