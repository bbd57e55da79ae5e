// PNG files read into and written from plain RGBA pixels, for the page's build: what the
// picture generator writes (8-bit grey, RGB, RGBA and palettes of 1 to 8 bits, not interlaced)
// is what it reads. Pixels are {width, height, data: Uint8Array of width * height * 4}.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

// The CRC-32 of PNG chunks (ISO 3309).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes)
    c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A PNG row filter's guess at a byte from its left (a), upper (b) and upper-left (c)
// neighbours: none, left, up, average or Paeth.
function predict(filter, a, b, c) {
  if (filter === 1)
    return a;
  if (filter === 2)
    return b;
  if (filter === 3)
    return (a + b) >> 1;
  if (filter === 4) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  }
  return 0;
}

// Channels per pixel of each colour type: grey, RGB, palette, grey + alpha, RGBA.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

export function readPng(bytes, name = 'picture') {
  const fail = (why) => { throw new Error(`${name}: ${why}`); };
  if (bytes.length < 8 || !SIGNATURE.equals(bytes.subarray(0, 8)))
    fail('not a PNG file');
  let header = null;
  let palette = null;
  let transparency = null;
  const compressed = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length)
      fail('cut short');
    if (type === 'IHDR')
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    else if (type === 'PLTE')
      palette = body;
    else if (type === 'tRNS')
      transparency = body;
    else if (type === 'IDAT')
      compressed.push(body);
    else if (type === 'IEND')
      break;
    at += 12 + length;
  }
  if (!header || compressed.length === 0)
    fail('no picture in it');
  const { width, height, depth, colour, interlace } = header;
  const channels = CHANNELS[colour];
  if (!channels || interlace !== 0 || (colour === 3 ? ![1, 2, 4, 8].includes(depth) : depth !== 8) || (colour === 3 && !palette))
    fail(`colour type ${colour} at ${depth} bits${interlace ? ', interlaced' : ''} is not read here`);
  const bitsPerPixel = channels * depth;
  const stride = Math.ceil((width * bitsPerPixel) / 8);
  const step = Math.max(1, bitsPerPixel / 8);   // the filters' byte distance
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  if (raw.length < (stride + 1) * height)
    fail('its pixels are cut short');
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    if (filter > 4)
      fail(`unknown row filter ${filter}`);
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      out[i] = (line[i] + predict(filter, i >= step ? out[i - step] : 0, above[i], i >= step ? above[i - step] : 0)) & 0xff;
    }
  }
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = rows.subarray(y * stride, (y + 1) * stride);
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      if (colour === 3) {
        const bit = x * depth;
        const index = (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        if (index * 3 + 2 >= palette.length)
          fail(`palette index ${index} out of its palette`);
        data.set(palette.subarray(index * 3, index * 3 + 3), o);
        data[o + 3] = transparency && index < transparency.length ? transparency[index] : 255;
      } else {
        const p = row.subarray(x * channels, (x + 1) * channels);
        if (colour === 0 || colour === 4)
          data.fill(p[0], o, o + 3);
        else
          data.set(p.subarray(0, 3), o);
        data[o + 3] = colour === 4 ? p[1] : colour === 6 ? p[3] : 255;
      }
    }
  }
  return { width, height, data };
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An 8-bit RGB file, or RGBA when a pixel is not wholly opaque; each row with the filter
// that leaves the smallest sum of its bytes (the usual guess at what compresses best).
export function writePng({ width, height, data }) {
  let opaque = true;
  for (let i = 3; i < data.length; i += 4)
    opaque &&= data[i] === 255;
  const channels = opaque ? 3 : 4;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let p = 0, o = 0; p < width * height; ++p) {
    for (let k = 0; k < channels; ++k)
      rows[o++] = data[p * 4 + k];
  }
  const raw = Buffer.alloc((stride + 1) * height);
  const candidate = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const line = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    let bestSum = Infinity;
    for (let filter = 0; filter <= 4; ++filter) {
      let sum = 0;
      for (let i = 0; i < stride; ++i) {
        const predicted = predict(filter, i >= channels ? line[i - channels] : 0, above[i], i >= channels ? above[i - channels] : 0);
        const v = (line[i] - predicted) & 0xff;
        candidate[i] = v;
        sum += v < 128 ? v : 256 - v;
      }
      if (sum < bestSum) {
        bestSum = sum;
        raw[y * (stride + 1)] = filter;
        candidate.copy(raw, y * (stride + 1) + 1);
      }
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = opaque ? 2 : 6;
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
