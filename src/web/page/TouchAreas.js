// Where a finger reaches a key: a key's picture can be a few screen millimetres wide on a
// phone, so each key answers a touch in an area of at least minSize (device pixels of the
// face) around its picture. The areas stay inside the face and never cover another key's
// picture nor each other; where there is not room for minSize, they share what there is.
// Rectangles are {left, top, width, height}.

// Places each key's interval [start, start + size) along one axis around its picture
// [lo, hi), inside [min, max), after every earlier key that it meets (meets(i, j)), as
// centred on the picture as the others allow. Keys are taken in the order of their pictures.
function place(pics, size, min, max, meets) {
  const order = pics.map((_, i) => i).sort((i, j) => pics[i].lo - pics[j].lo);
  const attempt = (s) => {
    // The earliest and the latest start of each interval; both are valid placements.
    const first = new Array(pics.length);
    const last = new Array(pics.length);
    const len = pics.map((p) => Math.max(s, p.hi - p.lo));
    for (const i of order) {
      let start = Math.max(min, pics[i].hi - len[i]);
      for (const j of order) {
        if (j === i) break;
        if (meets(i, j)) start = Math.max(start, first[j] + len[j]);
      }
      if (start > pics[i].lo) return null;
      first[i] = start;
    }
    for (const i of [...order].reverse()) {
      let start = Math.min(max - len[i], pics[i].lo);
      for (const j of [...order].reverse()) {
        if (j === i) break;
        if (meets(i, j)) start = Math.min(start, last[j] - len[i]);
      }
      if (start < pics[i].hi - len[i] || start < first[i]) return null;
      last[i] = start;
    }
    const at = new Array(pics.length);
    for (const i of order) {
      let lowest = first[i];
      for (const j of order) {
        if (j === i) break;
        if (meets(i, j)) lowest = Math.max(lowest, at[j] + len[j]);
      }
      const centred = Math.round((pics[i].lo + pics[i].hi - len[i]) / 2);
      at[i] = Math.min(last[i], Math.max(lowest, centred));
    }
    return at.map((a, i) => [a, a + len[i]]);
  };
  for (let s = size; s > 0; --s) {
    const done = attempt(s);
    if (done) return done;
  }
  return pics.map((p) => [p.lo, p.hi]);
}

// keys: [{name, rect}] the pictures that take touches; bounds: the face's rectangle.
export function touchAreas(keys, bounds, minSize) {
  const size = Math.ceil(minSize);
  const xs = keys.map((k) => ({ lo: k.rect.left, hi: k.rect.left + k.rect.width }));
  const ys = keys.map((k) => ({ lo: k.rect.top, hi: k.rect.top + k.rect.height }));
  const apart = (a, b) => a[1] <= b[0] || b[1] <= a[0];
  // Sideways first, against the keys beside this one...
  const across = place(xs, size, bounds.left, bounds.left + bounds.width, (i, j) => !apart([ys[i].lo, ys[i].hi], [ys[j].lo, ys[j].hi]));
  // ...then up and down, against the keys whose areas share a column with it.
  const down = place(ys, size, bounds.top, bounds.top + bounds.height, (i, j) => !apart(across[i], across[j]));
  return keys.map((k, i) => ({
    name: k.name,
    rect: { left: across[i][0], top: down[i][0], width: across[i][1] - across[i][0], height: down[i][1] - down[i][0] },
  }));
}

// The key whose area holds a device point, or null.
export function keyAt(areas, x, y) {
  for (const a of areas) {
    const r = a.rect;
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
      return a.name;
  }
  return null;
}
