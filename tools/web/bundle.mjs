// The page's ES modules joined into one module script, for the built page: one request and one
// evaluation instead of one per file, so that the WebAssembly, the sheets and the sounds are
// not queued behind them. Each module keeps its own scope (a function whose parameters are
// its imports and whose result is its exports), in an order where every module comes after
// what it imports. Only the forms the page uses are taken: `import { a, b } from './X.js';`
// and `export` before a class, function or const; anything else stops the build.
import fs from 'node:fs';
import path from 'node:path';

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+\.js)';[ \t]*$/gm;
const EXPORT = /^export\s+(?:(?:async\s+)?function\*?|class|const|let)\s+([\w$]+)/gm;

function readModule(file) {
  const text = fs.readFileSync(file, 'utf8');
  const imports = [...text.matchAll(IMPORT)].map((m) => ({
    names: m[1].split(',').map((n) => n.trim()).filter(Boolean),
    from: m[2],
  }));
  const exports = [...text.matchAll(EXPORT)].map((m) => m[1]);
  const body = text.replace(IMPORT, '').replace(/^export\s+/gm, '');
  const left = body.match(/^\s*(import|export)\b.*$/m) || body.match(/\bimport\s*\(|\bimport\.meta\b/);
  if (left)
    throw new Error(`${path.basename(file)}: "${left[0].trim()}" is not a form the page's bundle takes`);
  for (const { names } of imports) {
    const renamed = names.find((n) => !/^[\w$]+$/.test(n));
    if (renamed)
      throw new Error(`${path.basename(file)}: "${renamed}": imports are taken by their own names only`);
  }
  return { imports, exports, body };
}

// entry: the page's main module; returns the text of the one module script.
export function bundle(entry) {
  const folder = path.dirname(entry);
  const modules = new Map();   // file name -> module, in an order that has imports first
  const visiting = new Set();
  const visit = (name) => {
    if (modules.has(name))
      return;
    if (visiting.has(name))
      throw new Error(`${name}: the page's modules import each other in a circle`);
    visiting.add(name);
    const module = readModule(path.join(folder, name));
    for (const { from } of module.imports)
      visit(from);
    for (const { names, from } of module.imports) {
      const missing = names.find((n) => !modules.get(from).exports.includes(n));
      if (missing)
        throw new Error(`${name}: ${from} has no export ${missing}`);
    }
    visiting.delete(name);
    modules.set(name, module);
  };
  visit(path.basename(entry));

  const variable = (name) => `module_${name.replace(/\W/g, '_')}`;
  const parts = [`// The page's modules (${[...modules.keys()].join(', ')}) in one script, made by tools/web/bundle.mjs.\n`];
  for (const [name, { imports, exports, body }] of modules) {
    const params = imports.map(({ names }) => `{ ${names.join(', ')} }`).join(', ');
    const args = imports.map(({ from }) => variable(from)).join(', ');
    parts.push(`// ${name}\nconst ${variable(name)} = ((${params}) => {\n${body.trim()}\nreturn { ${exports.join(', ')} };\n})(${args});\n`);
  }
  return parts.join('\n');
}
