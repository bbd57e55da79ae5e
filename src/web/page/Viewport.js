// The room the page has on the screen, in CSS pixels: the visual viewport (what the user
// sees), never innerWidth, which grows with whatever sticks out of the page and on a phone also
// counts the part of the page zoomed away. The zoom shown in it is the core's
// (qf_shown_zoom, from the room in screen pixels).

export function room() {
  const vv = window.visualViewport;
  const root = document.documentElement;
  const width = Math.min(root.clientWidth || Infinity, vv ? vv.width * vv.scale : Infinity, window.innerWidth);
  const height = Math.min(root.clientHeight || Infinity, vv ? vv.height * vv.scale : Infinity, window.innerHeight);
  return { width, height };
}

// Calls fn after the room changes: a resize, a rotation, the on-screen keyboard, fullscreen.
export function onRoomChange(fn) {
  let queued = false;
  const later = () => {
    if (queued) return;
    queued = true;
    requestAnimationFrame(() => {
      queued = false;
      fn();
    });
  };
  window.addEventListener('resize', later);
  window.visualViewport?.addEventListener('resize', later);
  window.addEventListener('orientationchange', later);
  document.addEventListener('fullscreenchange', later);
}
