"""Build steps of the page's folder that need the sources' text.

    site.py help README PAGE OUT
        The page with the README's tables of the game's keys and of what its
        texts mean put into its help, so that both always say the same.
    site.py worker TEMPLATE OUT SITE FILE...
        The service worker with the list of files to keep offline and a
        version drawn from their bytes: a new build replaces the old cache.
    site.py png IN OUT
        The icon's PNG with its pixels compressed (the game's own encoder
        stores them as they are): the same image in a few hundred bytes.
"""

import hashlib
import html
import json
import os
import re
import struct
import sys
import zlib

# Where each table goes in the page, and the README heading it stands under.
TABLES = {"<!-- the game's keys -->": "Keys", "<!-- what the texts mean -->": "What the texts mean"}


def table_under(lines, heading):
    starts = [k for k, line in enumerate(lines) if re.fullmatch(r"#+ " + re.escape(heading), line.strip())]
    if not starts:
        sys.exit(f"site.py: the README has no heading {heading!r}")
    rows = []
    for line in lines[starts[0] + 1:]:
        if line.startswith("|"):
            rows.append(line)
        elif rows or line.startswith("#"):
            break
    if len(rows) < 3:
        sys.exit(f"site.py: the README has no table under {heading!r}")
    return rows


def cells(row):
    return [cell.strip().replace("\\|", "|") for cell in re.split(r"(?<!\\)\|", row.strip())[1:-1]]


def inline(text):
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    return re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", text)


def cell(tag, text):
    # The game's own texts are quoted, and Czech.
    language = ' lang="cs"' if text.startswith('"') else ""
    return f"<{tag}{language}>{inline(text)}</{tag}>"


def table_html(rows):
    head = "".join(cell("th", text) for text in cells(rows[0]))
    body = "\n".join("<tr>" + "".join(cell("td", text) for text in cells(row)) + "</tr>" for row in rows[2:])
    return f"<table>\n<thead><tr>{head}</tr></thead>\n<tbody>\n{body}\n</tbody>\n</table>"


def help_page(readme, page, out):
    with open(readme, encoding="utf-8") as file:
        lines = file.read().splitlines()
    with open(page, encoding="utf-8") as file:
        text = file.read()
    for marker, heading in TABLES.items():
        if marker not in text:
            sys.exit(f"site.py: {page} has no place {marker}")
        text = text.replace(marker, table_html(table_under(lines, heading)))
    with open(out, "w", encoding="utf-8") as file:
        file.write(text)


def worker(template, out, site, files):
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as file:
            digest.update(name.encode() + b"\0" + file.read())
    with open(template, encoding="utf-8") as file:
        text = file.read()
    text = text.replace("'@VERSION@'", json.dumps(digest.hexdigest()[:16]))
    text = text.replace("['@FILES@']", json.dumps(["./", *files]))
    with open(out, "w", encoding="utf-8") as file:
        file.write(text)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def compressed_png(source, out):
    with open(source, "rb") as file:
        data = file.read()
    signature, at, kept, pixels = data[:8], 8, [], b""
    while at < len(data):
        (length,), kind = struct.unpack(">I", data[at:at + 4]), data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            pixels += body
        elif kind != b"IEND":
            kept.append(chunk(kind, body))
    image = zlib.compress(zlib.decompress(pixels), 9)
    with open(out, "wb") as file:
        file.write(signature + b"".join(kept) + chunk(b"IDAT", image) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if sys.argv[1:2] == ["help"] and len(sys.argv) == 5:
        help_page(*sys.argv[2:])
    elif sys.argv[1:2] == ["png"] and len(sys.argv) == 4:
        compressed_png(*sys.argv[2:])
    elif sys.argv[1:2] == ["worker"] and len(sys.argv) >= 5:
        worker(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    else:
        sys.exit(__doc__)
