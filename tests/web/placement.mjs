// Where the page places the device: centred on the page, or, with the menu button shown, in the
// room the button leaves below it or beside it.

// Whether a device box ({x, y} or {left, top}, width, height) is centred so, within tolerance px.
export async function centredOnPage(page, box, tolerance = 1.5) {
  const v = await page.evaluate(() => ({ width: visualViewport.width, height: visualViewport.height }));
  const b = await page.evaluate(() => {
    const button = document.getElementById('MenuButton');
    return button && getComputedStyle(button).display !== 'none' ? button.getBoundingClientRect().toJSON() : null;
  });
  const areas = [{ left: 0, top: 0, width: v.width, height: v.height }];
  if (b) {
    areas.push({ left: 0, top: b.bottom + 4, width: v.width, height: v.height - b.bottom - 4 });
    areas.push({ left: 0, top: 0, width: b.left - 4, height: v.height });
  }
  const x = box.x ?? box.left;
  const y = box.y ?? box.top;
  return areas.some(
    (a) =>
      Math.abs(x + box.width / 2 - (a.left + a.width / 2)) <= tolerance &&
      Math.abs(y + box.height / 2 - (a.top + a.height / 2)) <= tolerance,
  );
}
