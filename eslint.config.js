import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

// The page's layers, lowest first:
//   model     web/model/: the records, map keys and cell maps every layer
//             speaks in; it imports nothing of the page
//   rules     web/rules/: pure functions of those records
//   texts     web/texts/: every text a user reads, one module per feature;
//             words and the rules that count or date them, nothing else
//   bridge    web/bridge/: the typed calls to the host
//   data      web/data/: SQL, host services, the stores and their failure handling
//   ui        web/ui/: the component kit
//   app       web/app/: what every feature shares (interface state, the dialog
//             slot, platform, colour scheme, the file actions)
//   features  web/grid/, web/organisation/, web/absences/, web/projects/,
//             web/dashboard/, web/files/: one screen each, never importing another
//   shell     web/shell/: the root view, which mounts the features
// A layer imports only from layers below it, and nothing imports in a circle.
const features = [
  './web/absences',
  './web/dashboard',
  './web/files',
  './web/grid',
  './web/organisation',
  './web/projects',
];
const views = [...features, './web/app', './web/shell', './web/ui'];
const pure = 'Rules are pure: they read the model and nothing of data, stores, bridge or views.';

// In a zone, `except` is relative to `from`.
const layerZones = [
  {
    target: './web/model',
    from: './web',
    except: ['./model'],
    message: 'The model imports nothing of the page.',
  },
  { target: './web/rules', from: ['./web/data', './web/bridge', ...views], message: pure },
  {
    target: './web/texts',
    from: './web',
    except: ['./texts', './model', './rules'],
    message: 'Texts read the model and the rules, nothing else of the page.',
  },
  {
    target: './web/bridge',
    from: ['./web/data', './web/rules', './web/texts', ...views],
    message: 'The bridge knows only the host.',
  },
  {
    target: './web/data',
    from: views,
    message: 'The data layer imports nothing of the views.',
  },
  {
    target: './web/ui',
    from: ['./web/data', './web/app', './web/shell', ...features],
    message: 'The component kit knows no stores, features or shell.',
  },
  {
    target: './web/app',
    from: ['./web/shell', ...features],
    message: 'The app layer is shared by the features; it imports none of them.',
  },
  // A feature imports the app layer, the kit, the model, the rules and the data
  // layer; what two features share moves down a layer.
  ...features.map((feature) => ({
    target: feature,
    from: ['./web/shell', ...features.filter((other) => other !== feature)],
    message: 'A feature imports no other feature and not the shell; move what they share down.',
  })),
];

// The view folders' files, .ts as well as .tsx.
const viewFiles = views.map((folder) => `${folder.slice(2)}/**/*.{ts,tsx}`);
const sqlStart =
  '^\\s*(SELECT|INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER|PRAGMA|BEGIN|WITH)\\b';
const noSql = 'Views run no SQL; use a data-access function.';
const noSqlSelectors = [
  { selector: `Literal[value=/${sqlStart}/]`, message: noSql },
  { selector: `TemplateElement[value.raw=/${sqlStart}/]`, message: noSql },
];
// An error toast that vanished after the default 3 s could not be read: they all take their
// duration from one place.
const noBareErrorToast = {
  selector: "CallExpression[callee.object.name='toast'][callee.property.name='error']",
  message: 'Show error toasts with errorToast (data/errors.ts), which keeps them readable.',
};
// A dialog puts the focus on its first field itself and notes who opened it as it does; a field
// that takes the focus first skips that note, and closing the dialog drops the focus to the page.
const noAutoFocus = {
  selector: "JSXAttribute[name.name='autoFocus']",
  message: 'Dialogs focus their first field themselves; autoFocus loses the focus on closing.',
};
// A screen's words live in its feature's module of web/texts/, so that each text is found in
// one place: no words written straight into the markup, its text attributes or its children.
const inlineText = 'Put the words in web/texts/<feature>.ts and use them from there.';
const words = '/[A-Za-z]/';
const textAttribute =
  'JSXAttribute[name.name=/^(title|label|description|placeholder|alt|aria-label|aria-description)$/]';
const jsxChild = ':matches(JSXElement, JSXFragment) > JSXExpressionContainer';
/** A string or template with words, standing right where `place` says. */
const wordsAt = (place) => [
  `${place} > Literal[value=${words}]`,
  `${place} > TemplateLiteral > TemplateElement[value.raw=${words}]`,
];
const noInlineText = [
  `JSXText[value=${words}]`,
  ...wordsAt(textAttribute),
  ...wordsAt(`${textAttribute} > JSXExpressionContainer`),
  ...wordsAt(`${textAttribute} > JSXExpressionContainer > ConditionalExpression`),
  ...wordsAt(jsxChild),
  ...wordsAt(`${jsxChild} > :matches(ConditionalExpression, LogicalExpression)`),
].map((selector) => ({ selector, message: inlineText }));
// The screens whose words are held to web/texts/: the features, the app layer and the shell
// (the kit's components take their words from their callers).
const screenFiles = [...features, './web/app', './web/shell'].map(
  (folder) => `${folder.slice(2)}/**/*.{ts,tsx}`,
);

export default tseslint.config(
  { ignores: ['dist', 'build', 'build-*', 'node_modules', 'host'] },
  js.configs.recommended,
  ...tseslint.configs.recommendedTypeChecked,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-explicit-any': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['web/**/*.{ts,tsx}'],
    plugins: { import: importPlugin },
    settings: {
      'import/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import/resolver': { node: { extensions: ['.ts', '.tsx', '.js'] } },
      // Dependencies are never parsed: a cycle through a package cannot come back.
      'import/ignore': ['node_modules'],
    },
    rules: {
      'import/no-cycle': ['error', { ignoreExternal: true }],
    },
  },
  {
    // Tests and their shared cases may reach across layers to set the scene.
    files: ['web/**/*.{ts,tsx}'],
    ignores: ['web/**/*.test.{ts,tsx}', 'web/rules/calendarCases.ts', 'web/test-support/**'],
    rules: {
      'import/no-restricted-paths': ['error', { zones: layerZones }],
    },
  },
  {
    files: ['web/rules/**/*.ts'],
    ignores: ['web/**/*.test.ts', 'web/rules/calendarCases.ts'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          paths: ['react', 'zustand', 'immer', 'sonner'].map((name) => ({
            name,
            message: 'Rules are pure functions: no stores, views or toasts.',
          })),
        },
      ],
    },
  },
  {
    // One setting of a rule replaces another for the files both match: the view files' block
    // below repeats this selector beside its own.
    files: ['web/**/*.{ts,tsx}'],
    ignores: ['web/data/errors.ts', 'web/**/*.test.{ts,tsx}'],
    rules: { 'no-restricted-syntax': ['error', noBareErrorToast, noAutoFocus] },
  },
  {
    // Views read stores and call data-access functions; SQL and host calls sit behind those.
    files: viewFiles,
    ignores: ['web/**/*.test.{ts,tsx}'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['**/bridge/*'],
              message: 'Views call the host through data-access functions and services.',
            },
            {
              group: ['**/data/database'],
              importNames: ['getDatabase'],
              message: noSql,
            },
          ],
        },
      ],
      'no-restricted-syntax': ['error', ...noSqlSelectors, noBareErrorToast, noAutoFocus],
    },
  },
  {
    // The kit's gallery shows a toast of each kind, outside the app.
    files: ['web/ui/gallery.tsx'],
    rules: { 'no-restricted-syntax': ['error', ...noSqlSelectors, noAutoFocus] },
  },
  {
    files: screenFiles,
    ignores: ['web/**/*.test.{ts,tsx}'],
    rules: {
      'no-restricted-syntax': [
        'error',
        ...noSqlSelectors,
        noBareErrorToast,
        noAutoFocus,
        ...noInlineText,
      ],
    },
  },
  {
    files: ['**/*.js', '**/*.mjs'],
    ...tseslint.configs.disableTypeChecked,
  },
);
