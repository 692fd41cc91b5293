#!/usr/bin/env python3
"""Assembles the lesson's single HTML file (page, styles, glue, program, font subset, icon,
licences) and, from the same parts, the folder of the lesson as an installable web app."""
import argparse
import base64
import hashlib
import html
import io
import json
import logging
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def data_url(mime, data):
    return f"data:{mime};base64,{base64.b64encode(data).decode('ascii')}"


def used_characters(*texts):
    # Every printable ASCII character stays, since the pupil types into the text boxes.
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in texts:
        chars.update(ch for ch in text if ord(ch) >= 0x80 and not ch.isspace() or ch == "\u3000")
    return "".join(sorted(chars))


# The subset is a font of its own, so it takes none of the original's names.
SUBSET_FAMILY = "Tolvane Controls"
SUBSET_NAMES = {1: SUBSET_FAMILY, 3: SUBSET_FAMILY + " Regular", 4: SUBSET_FAMILY,
                6: SUBSET_FAMILY.replace(" ", "") + "-Regular", 16: SUBSET_FAMILY, 21: SUBSET_FAMILY}


def rename(font, original):
    table = font["name"]
    for record in table.names:
        if record.nameID in SUBSET_NAMES:
            record.string = SUBSET_NAMES[record.nameID]
    left = [r.nameID for r in table.names if original.lower() in r.toUnicode().lower()]
    if left:
        sys.exit(f"the font subset still names {original} in name IDs {left}")


def font_subset(path, text):
    # The original's own time stamp stays: a time of saving would change every build's bytes.
    font = TTFont(path, recalcTimestamp=False)
    original = font["name"].getDebugName(1)
    options = subset.Options()
    options.name_IDs = ["*"]  # keep the copyright and licence names
    options.notdef_outline = True
    try:
        import brotli  # noqa: F401  woff2 needs it
        options.flavor, fmt, mime = "woff2", "woff2", "font/woff2"
    except ImportError:
        options.flavor, fmt, mime = "woff", "woff", "font/woff"
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    rename(font, original)
    out = io.BytesIO()
    font.flavor = options.flavor
    font.save(out)
    return data_url(mime, out.getvalue()), fmt


def licence_notice(copyright_path):
    # The font's copyright lines and its licence, from the Debian copyright file.
    text = open(copyright_path, encoding="utf-8").read()
    stanza = re.search(r"^Files: monapo\.ttf\n(.*?)(?=\n\n)", text, re.M | re.S)
    # The licence's own paragraph: the one whose first line is followed by its indented text.
    licence = re.search(r"^License: IPA-1\n( .*?)(?=\n\n|\Z)", text, re.M | re.S)
    if not stanza or not licence:
        sys.exit(f"{copyright_path}: no Monapo copyright or IPA licence found")
    body = "\n".join(line[1:] if line.startswith(" ") else line
                     for line in licence.group(1).splitlines())
    body = body.replace("\n.\n", "\n\n").replace("\n.", "\n")
    return (f"The controls use \u201c{SUBSET_FAMILY}\u201d, a subset of the font Monapo"
            " (monapo.ttf) made with fontTools: the characters the page shows, under a name of"
            " its own. To use the original font instead, put a URL of monapo.ttf in place of the"
            " data URL of the page's @font-face rule.\n\n" + stanza.group(1) + "\n\n" + body)


def one_file(template, parts):
    for key, value in parts.items():
        if key.endswith("JS@") and re.search(r"</script", value, re.I):
            value = re.sub(r"</(script)", r"<\\/\1", value, flags=re.I)
        if key not in template:
            sys.exit(f"template: no {key}")
        template = template.replace(key, value, 1)
    return template


def tagged(name, data):
    # A file's address carries its content's hash, so no cache ever pairs pages of two builds.
    return f"{name}?v={hashlib.sha256(data).hexdigest()[:16]}"


def cut(page, pattern, replacement):
    found = re.search(pattern, page, re.S)
    if not found:
        sys.exit(f"page template: no {pattern}")
    return page[:found.start()] + replacement + page[found.end():], found.group(1)


def web_app(template, parts, a):
    """The lesson as files a web server serves under a Content-Security-Policy that allows no
    inline script or style; a service worker keeps them for use without a network."""
    read = lambda p: open(p, "rb").read()
    files = {"icon-48.png": read(a.icon), "icon-256.png": read(a.icon_large),
             "icon.svg": read(a.icon_svg), "app.js": read(a.app_js),
             "page.js": parts["@PAGE_JS@"].encode(), "lesson.js": parts["@PROGRAM_JS@"].encode()}
    page, style = cut(template, r"<style>\n?(.*?)</style>\n?", "@STYLE@")
    files["lesson.css"] = one_file(style, {k: parts[k] for k in ("@FONT@", "@FONT_FORMAT@",
                                                                  "@CSS@")}).encode()
    manifest = json.loads(read(a.manifest))
    for icon in manifest["icons"]:
        icon["src"] = tagged(icon["src"], files[icon["src"]])
    files["manifest.webmanifest"] = (json.dumps(manifest, ensure_ascii=False, indent=2)
                                     + "\n").encode()
    address = lambda name: tagged(name, files[name])
    for name, key in (("page.js", "@PAGE_JS@"), ("lesson.js", "@PROGRAM_JS@")):
        page, _ = cut(page, rf"<script>\s*({key})\s*</script>",
                      f'<script src="{address(name)}"></script>')
    page = page.replace("</body>", f'<script src="{address("app.js")}"></script>\n</body>', 1)
    page = one_file(page, {
        "@ICON@": address("icon-48.png"),
        "@STYLE@": f'<link rel="stylesheet" href="{address("lesson.css")}">\n'
                   f'<link rel="manifest" href="{address("manifest.webmanifest")}">\n',
        "@LICENCES@": parts["@LICENCES@"]})
    if re.search(r"<script(?![^>]*\ssrc=)[^>]*>|<style|\sstyle=|\son[a-z]+=", page, re.I):
        sys.exit("the web app's page holds inline script or style, which its policy refuses")
    files["index.html"] = page.encode()
    cache = f"tolvane-kansu-{a.version}-{hashlib.sha256(files['index.html']).hexdigest()[:16]}"
    addresses = ["./"] + sorted(address(n) for n in files if n != "index.html")
    worker = one_file(read(a.worker).decode(), {"@CACHE@": json.dumps(cache),
                                                "@FILES@": json.dumps(addresses)})
    files["sw.js"] = worker.encode()
    os.makedirs(a.web_dir, exist_ok=True)
    for old in os.listdir(a.web_dir):
        if old not in files:
            os.remove(os.path.join(a.web_dir, old))
    for name, data in files.items():
        with open(os.path.join(a.web_dir, name), "wb") as f:
            f.write(data)


def licences(licence_path, font_copyright, version):
    own = open(licence_path, encoding="utf-8").read().strip()
    return html.escape(f"Tolvane {version}\n" + own + "\n\n" + licence_notice(font_copyright), quote=False)


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # its notes on dropped tables
    ap = argparse.ArgumentParser()
    for name in ("template", "css", "page-js", "program-js", "font-text", "icon",
                 "font", "font-copyright", "licence", "version", "out"):
        ap.add_argument("--" + name, required=True)
    # The web app's folder and what only it holds.
    for name in ("web-dir", "icon-large", "icon-svg", "manifest", "worker", "app-js"):
        ap.add_argument("--" + name)
    a = ap.parse_args()
    read = lambda p: open(p, encoding="utf-8").read()
    template, css, page_js, program_js = map(read, (a.template, a.css, a.page_js, a.program_js))
    # The captions come from the window's design, which the program carries.
    font_url, font_format = font_subset(a.font, used_characters(template, page_js,
                                                                read(a.font_text)))
    parts = {
        "@LICENCES@": licences(a.licence, a.font_copyright, a.version),
        "@FONT@": font_url,
        "@FONT_FORMAT@": font_format,
        "@CSS@": css,
        "@PAGE_JS@": page_js,
        "@PROGRAM_JS@": program_js,
    }
    icon = data_url("image/png", open(a.icon, "rb").read())
    with open(a.out, "w", encoding="utf-8") as f:
        f.write(one_file(template, {"@ICON@": icon, **parts}))
    if a.web_dir:
        web_app(template, parts, a)


if __name__ == "__main__":
    main()
