// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles the one offline file: the page's HTML with its CSS, the fonts and
// pictures as data: URIs, the core (WebAssembly inside its ES module glue)
// and the page's modules in one inline module script. From file:// a page
// may load nothing else, so everything is inside.
//
// node assemble.mjs --page DIR --core rvweb.mjs --pictures DIR --fonts DIR
//                   --notices FILE,FILE,... --out FILE
//
// The notices (the licence and those of every part the file embeds) open
// the file as a comment, so that they travel with it wherever it is copied.

import { readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { join, basename } from 'node:path';

function options(argv) {
    const o = {};
    for (let i = 2; i < argv.length; i += 2) {
        if (!argv[i].startsWith('--') || i + 1 >= argv.length) {
            throw new Error(`assemble.mjs: unexpected argument ${argv[i]}`);
        }
        o[argv[i].slice(2)] = argv[i + 1];
    }
    for (const required of ['page', 'core', 'pictures', 'languages', 'fonts', 'notices', 'out']) {
        if (!o[required]) {
            throw new Error(`assemble.mjs: --${required} is missing`);
        }
    }
    return o;
}

const dataUri = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString('base64')}`;

// The page's modules in dependency order. Each keeps its own scope (a
// function around it); an import becomes a read of the module it names.
const Modules = ['slider.js', 'window.js', 'results.js', 'chart.js', 'massview.js', 'main.js'];

const moduleVariable = (file) => `module_${file.replace(/\W/g, '_')}`;

function scopedModule(source, name) {
    const exported = [];
    const lines = source.split('\n').map((line) => {
        let m = /^import \{([^}]*)\} from '\.\/([\w.]+)';$/.exec(line);
        if (m) {
            return `const {${m[1]}} = ${moduleVariable(m[2])};`;
        }
        m = /^import (\w+) from '\.\/([\w.]+)';$/.exec(line);
        if (m) {
            return `const ${m[1]} = ${moduleVariable(m[2])}.default;`;
        }
        m = /^export (?:async )?(?:function|class|const|let) (\w+)/.exec(line);
        if (m) {
            exported.push(m[1]);
            return line.replace(/^export /, '');
        }
        return line;
    });
    const text = lines.join('\n');
    if (/^\s*(import|export)\b/m.test(text)) {
        throw new Error(`assemble.mjs: ${name} has an import or export it cannot resolve`);
    }
    return `const ${moduleVariable(name)} = (() => {\n${text}\nreturn { ${exported.join(', ')} };\n})();`;
}

// The emscripten glue ends with its default export.
function coreModule(source) {
    const text = source.replace(/^export default createCore;\s*$/m, '');
    if (/^export\b/m.test(text) || !text.includes('createCore')) {
        throw new Error('assemble.mjs: the core glue does not look as expected');
    }
    return text;
}

// Every picture once, by language (the list the build gives, the source
// language first); a language without its own picture of a name takes the
// source language's.
function picturesModule(dir, languages) {
    const [source] = languages;
    const uris = [];
    const index = new Map();
    const table = {};
    for (const language of languages) {
        const folder = join(dir, language);
        table[language] = {};
        const files = existsSync(folder) ? readdirSync(folder).filter((f) => f.endsWith('.png')) : [];
        for (const file of files.sort()) {
            const uri = dataUri('image/png', readFileSync(join(folder, file)));
            if (!index.has(uri)) {
                index.set(uri, uris.length);
                uris.push(uri);
            }
            table[language][basename(file, '.png')] = index.get(uri);
        }
    }
    for (const language of languages.slice(1)) {
        for (const [name, i] of Object.entries(table[source])) {
            if (!(name in table[language])) {
                table[language][name] = i;
            }
        }
    }
    for (const required of ['intro_page', 'data_page']) {
        if (!(required in table[source])) {
            throw new Error(`assemble.mjs: ${required}.png is missing in ${dir}/${source}`);
        }
    }
    const lines = ['const PictureData = ['];
    for (const uri of uris) {
        lines.push(`    ${JSON.stringify(uri)},`);
    }
    lines.push('];');
    lines.push('const Pictures = {};');
    for (const language of languages) {
        const entries = Object.entries(table[language])
            .map(([name, i]) => `${JSON.stringify(name)}: PictureData[${i}]`)
            .join(', ');
        lines.push(`Pictures.${language} = { ${entries} };`);
    }
    return lines.join('\n');
}

function fontFaces(dir) {
    const faces = [
        ['LiberationSans-Regular.woff2', 'normal'],
        ['LiberationSans-Bold.woff2', 'bold'],
    ];
    return faces
        .map(([file, weight]) => `@font-face {\n    font-family: "Liberation Sans";\n` +
            `    font-weight: ${weight};\n    font-style: normal;\n` +
            `    src: url("${dataUri('font/woff2', readFileSync(join(dir, file)))}") format("woff2");\n}`)
        .join('\n');
}

// One HTML comment of the notice files; a run of dashes would end it early.
function noticesComment(files) {
    const text = files.split(',').map((f) => readFileSync(f, 'utf8').trimEnd()).join('\n\n');
    return `<!--\n${text.replace(/-{2,}/g, (d) => '='.repeat(d.length))}\n-->\n`;
}

function main() {
    const o = options(process.argv);
    const html = readFileSync(join(o.page, 'index.html'), 'utf8');
    const css = `${fontFaces(o.fonts)}\n${readFileSync(join(o.page, 'style.css'), 'utf8')}`;
    const scriptText = [
        '// The core: WebAssembly and its glue (emscripten).',
        coreModule(readFileSync(o.core, 'utf8')),
        `const ${moduleVariable('core.mjs')} = { default: createCore };`,
        '// The pictures, rendered by the desktop renderer at build time.',
        picturesModule(o.pictures, o.languages.split(',')),
        `const ${moduleVariable('pictures.js')} = { Pictures };`,
        ...Modules.map((m) => `// --- ${m}\n${scopedModule(readFileSync(join(o.page, m), 'utf8'), m)}`),
    ].join('\n');
    // Every character beyond ASCII as a \u escape: one such character (an
    // ellipsis, say) makes the browser hold the whole script, megabytes of
    // it, as two-byte text, which it reads slower at every opening.
    const script = scriptText.replace(/[^\x00-\x7f]/g,
        (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
    if (/<\/script/i.test(script) || /<\/style/i.test(css)) {
        throw new Error('assemble.mjs: a closing tag inside the inline script or style');
    }
    const filled = html.replace('/*STYLE*/', () => css).replace('/*SCRIPT*/', () => script);
    if (filled === html || filled.includes('/*SCRIPT*/') || filled.includes('/*STYLE*/')) {
        throw new Error('assemble.mjs: index.html lacks its placeholders');
    }
    // After the doctype, which must come first.
    const doctype = '<!DOCTYPE html>\n';
    if (!filled.startsWith(doctype)) {
        throw new Error('assemble.mjs: index.html does not start with its doctype');
    }
    const page = doctype + noticesComment(o.notices) + filled.slice(doctype.length);
    writeFileSync(o.out, page);
    console.log(`${o.out}: ${(Buffer.byteLength(page) / 1e6).toFixed(2)} MB`);
}

main();
