// The linter for the page's scripts (src/web/page) and the tests and tools that drive it.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['**/*.js', '**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2024,
      sourceType: 'module',
      globals: { ...globals.browser },
    },
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // The service worker.
  { files: ['**/sw.js'], languageOptions: { globals: { ...globals.serviceworker } } },
  // Node: the tests and the tools (whose functions for the page run in it, too).
  { files: ['**/*.mjs'], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
  // The emscripten core's loader, put in the page by its own script.
  { files: ['**/*.js', '**/*.mjs'], languageOptions: { globals: { createQuillfinCore: 'readonly' } } },
];
