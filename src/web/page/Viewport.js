// The room the page has on the screen and the zoom the device is shown at. The room is the
// visual viewport (what the user sees), never innerWidth: that one grows with whatever sticks
// out of the page, and on a phone it also counts the part of the page zoomed away.
// Zooms are in device pixels (screen pixels) per pixel of the device's own 611 x 319.

export function room() {
  const vv = window.visualViewport;
  const root = document.documentElement;
  const width = Math.min(root.clientWidth || Infinity, vv ? vv.width * vv.scale : Infinity, window.innerWidth);
  const height = Math.min(root.clientHeight || Infinity, vv ? vv.height * vv.scale : Infinity, window.innerHeight);
  return { width, height };
}

// A whole zoom keeps every pixel of the device on whole screen pixels, so it is taken whenever
// it fills most of the room; on a dense phone screen the next whole zoom down may be little
// more than half the room, and then the device fills the room at the zoom that fits.
const WHOLE_ZOOM_SHARE = 0.75;

export function chooseZoom(space, dpr, width, height) {
  const fits = Math.min(space.width * dpr / width, space.height * dpr / height);
  const whole = Math.floor(fits);
  if (whole >= 1 && whole >= fits * WHOLE_ZOOM_SHARE)
    return whole;
  // Kept on whole screen pixels of width, so the canvas maps one to one onto the screen.
  return Math.max(1, Math.floor(width * fits)) / width;
}

// The whole zoom whose pictures suit a zoom: the nearest, within what the build draws.
export function pictureZoom(zoom, max) {
  return Math.min(max, Math.max(1, Math.round(zoom)));
}

// Calls fn after the room changes: a resize, a rotation, the on-screen keyboard, fullscreen.
export function onRoomChange(fn) {
  let queued = false;
  const later = () => {
    if (queued)
      return;
    queued = true;
    requestAnimationFrame(() => { queued = false; fn(); });
  };
  window.addEventListener('resize', later);
  window.visualViewport?.addEventListener('resize', later);
  window.addEventListener('orientationchange', later);
  document.addEventListener('fullscreenchange', later);
}
