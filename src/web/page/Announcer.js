// Tells a screen reader what the LCD shows, as text: the time of day with A.M. or P.M., or the
// number (a score) while a game runs. Only a change is announced.

export class Announcer {
  constructor(region, core, elements) {
    this.region = region;
    this.core = core;
    const index = new Map(elements.map((e, i) => [e.name, i]));
    this.places = [1, 2, 3, 4].map((p) => index.get(`Im_NumPos${p}`));
    this.am = index.get('Im_TimeAM');
    this.pm = index.get('Im_TimePM');
    this.text = '';
  }

  text_() {
    const digits = this.places
      .map((i) => (this.core.lit(i) ? this.core.glyph(i) : -1))
      .map((g) => (g >= 0 ? String(g) : ' '))
      .join('');
    if (!digits.trim()) return '';
    const am = this.core.lit(this.am);
    const pm = this.core.lit(this.pm);
    if (am !== pm) return `Time ${digits.slice(0, 2).trim()}:${digits.slice(2)} ${am ? 'A.M.' : 'P.M.'}`;
    return `Shows ${Number(digits.replace(/ /g, '')) || 0}`;
  }

  update() {
    const text = this.text_();
    if (text !== this.text) {
      this.text = text;
      this.region.textContent = text;
    }
  }
}
