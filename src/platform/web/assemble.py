#!/usr/bin/env python3
"""Assembles the lesson's single HTML file: page, styles, glue, program, font subset, icon."""
import argparse
import base64
import io
import logging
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


def font_subset(path, text):
    font = TTFont(path)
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
    notice = ("The controls use a subset of the font Monapo (monapo.ttf).\n"
              + stanza.group(1) + "\n\n" + body)
    return notice.replace("--", "- -")


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # its notes on dropped tables
    ap = argparse.ArgumentParser()
    for name in ("template", "css", "page-js", "program-js", "font-text", "icon", "font",
                 "font-copyright", "out"):
        ap.add_argument("--" + name, required=True)
    a = ap.parse_args()
    read = lambda p: open(p, encoding="utf-8").read()
    template, css, page_js, program_js = map(read, (a.template, a.css, a.page_js, a.program_js))
    # The captions come from the window's design, which the program carries.
    font_url, font_format = font_subset(a.font, used_characters(template, page_js,
                                                                read(a.font_text)))
    parts = {
        "@ICON@": data_url("image/png", open(a.icon, "rb").read()),
        "@FONT_LICENCE@": licence_notice(a.font_copyright),
        "@FONT@": font_url,
        "@FONT_FORMAT@": font_format,
        "@CSS@": css,
        "@PAGE_JS@": page_js,
        "@PROGRAM_JS@": program_js,
    }
    for key, value in parts.items():
        if key.endswith("JS@") and re.search(r"</script", value, re.I):
            value = re.sub(r"</(script)", r"<\\/\1", value, flags=re.I)
        if key not in template:
            sys.exit(f"{a.template}: no {key}")
        template = template.replace(key, value, 1)
    with open(a.out, "w", encoding="utf-8") as f:
        f.write(template)


if __name__ == "__main__":
    main()
