#!/usr/bin/env python3
"""Turns one HTML page and the pictures it shows into a single-file web archive (MHTML, RFC 2557).

    make_mhtml.py --base URL [--folder NAME=DIR ...] SOURCE.html OUTPUT.mht

Every relative src="..." of the page (pictures) and href="..." of a <link rel="stylesheet"> is
embedded as its own part; the page keeps its relative references, which the archive resolves
against the page's own location, URL + the output's file name. A reference that begins with NAME/
of a --folder is read from DIR (pictures kept elsewhere in the source tree); any other from the
page's folder. The output is byte-for-byte the same for the same input: fixed boundary, no dates,
parts in the order of their first reference, CR LF line ends throughout.
A reference to a missing file, to a file outside its folder or to a web address is an error: the
pages must show the same thing without any network. So is a link (<a href>) that cannot work
inside an archive: the browser runs no script in it (javascript:), and a relative link to another
file would name a part the archive does not hold. A link may go to an id of the same page ("#id",
which must exist) or to an address (http:, https:, mailto:).
"""

import argparse
import base64
import html
import os
import re
import sys

BOUNDARY = "----=_LumoPage_Boundary_0001"

MIME_TYPES = {
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".gif": "image/gif",
    ".svg": "image/svg+xml",
    ".css": "text/css",
}

REFERENCE = re.compile(
    r"""<(?:img|source)\b[^>]*?\bsrc\s*=\s*"([^"]*)"|<link\b[^>]*?\bhref\s*=\s*"([^"]*)"[^>]*>""",
    re.IGNORECASE,
)
LINK = re.compile(r'<a\b[^>]*?\bhref\s*=\s*"([^"]*)"', re.IGNORECASE)
ID = re.compile(r'(?<![\w-])id\s*=\s*"([^"]*)"', re.IGNORECASE)
ADDRESS_SCHEMES = ("http:", "https:", "mailto:")


class PageError(Exception):
    pass


def quoted_printable(data: bytes) -> str:
    """RFC 2045 quoted-printable with CR LF hard breaks and lines of at most 76 characters."""
    out = []
    for line in data.split(b"\n"):
        if line.endswith(b"\r"):
            line = line[:-1]
        encoded = []
        for i, byte in enumerate(line):
            last = i == len(line) - 1
            if (33 <= byte <= 126 and byte != ord("=")) or (byte in (9, 32) and not last):
                encoded.append(chr(byte))
            else:
                encoded.append("=%02X" % byte)
        current = ""
        for piece in encoded:
            if len(current) + len(piece) > 75:
                out.append(current + "=")
                current = ""
            current += piece
        out.append(current)
    return "\r\n".join(out)


def base64_lines(data: bytes) -> str:
    text = base64.b64encode(data).decode("ascii")
    return "\r\n".join(text[i : i + 76] for i in range(0, len(text), 76))


def encoded_word(text: str) -> str:
    if all(32 <= ord(c) < 127 for c in text):
        return text
    return "=?utf-8?B?" + base64.b64encode(text.encode("utf-8")).decode("ascii") + "?="


def page_title(source: str) -> str:
    match = re.search(r"<title>(.*?)</title>", source, re.IGNORECASE | re.DOTALL)
    return html.unescape(match.group(1).strip()) if match else ""


def check_links(source: str):
    """Every link of the page goes somewhere an archived page can go."""
    ids = {html.unescape(i) for i in ID.findall(source)}
    for match in LINK.finditer(source):
        link = html.unescape(match.group(1))
        if link.startswith("#"):
            if link[1:] not in ids:
                raise PageError("link to a part of the page that does not exist: " + link)
        elif not link.lower().startswith(ADDRESS_SCHEMES):
            raise PageError("link that cannot work inside an archive (only #id or an address): " + link)


def inside(path: str, folder: str) -> bool:
    return os.path.commonpath([os.path.abspath(path), os.path.abspath(folder)]) == os.path.abspath(folder)


def resources(source: str, folder: str, folders: dict):
    """The relative references of the page, first occurrence first, with their files."""
    seen = []
    for match in REFERENCE.finditer(source):
        reference = match.group(1) if match.group(1) is not None else match.group(2)
        if match.group(2) is not None and "stylesheet" not in match.group(0).lower():
            continue
        reference = html.unescape(reference)
        if reference in seen or reference.startswith(("#", "data:")):
            continue
        if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", reference) or reference.startswith(("/", "\\")):
            raise PageError("only relative references can be embedded: " + reference)
        root, rest = folder, reference
        name, _, after = reference.partition("/")
        if after and name in folders:
            root, rest = folders[name], after
        path = os.path.normpath(os.path.join(root, rest))
        if not inside(path, root):
            raise PageError("reference leaves its folder: " + reference)
        if not os.path.isfile(path):
            raise PageError("missing file for reference " + reference)
        extension = os.path.splitext(path)[1].lower()
        if extension not in MIME_TYPES:
            raise PageError("unknown kind of file: " + reference)
        seen.append(reference)
        yield reference, path, MIME_TYPES[extension]


def build(source_path: str, output_name: str, base: str, folders: dict):
    with open(source_path, "rb") as f:
        raw = f.read()
    try:
        source = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise PageError("page is not UTF-8: %s" % e)
    check_links(source)
    folder = os.path.dirname(os.path.abspath(source_path))
    page_location = base + output_name

    lines = [
        "From: <Saved by Lumo>",
        "Snapshot-Content-Location: " + page_location,
        "Subject: " + encoded_word(page_title(source)),
        "MIME-Version: 1.0",
        "Content-Type: multipart/related;",
        '\ttype="text/html";',
        '\tboundary="%s"' % BOUNDARY,
        "",
        "",
        "--" + BOUNDARY,
        'Content-Type: text/html; charset="utf-8"',
        "Content-Transfer-Encoding: quoted-printable",
        "Content-Location: " + page_location,
        "",
        quoted_printable(raw.replace(b"\r\n", b"\n")),
        "",
    ]
    for reference, path, mime in resources(source, folder, folders):
        with open(path, "rb") as f:
            data = f.read()
        lines += [
            "--" + BOUNDARY,
            "Content-Type: " + mime,
            "Content-Transfer-Encoding: base64",
            "Content-Location: " + base + reference.replace("\\", "/"),
            "",
            base64_lines(data),
            "",
        ]
    lines += ["--" + BOUNDARY + "--", ""]
    return "\r\n".join(lines).encode("ascii")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--base", required=True, help="the address of the archive's folder, ending in /")
    parser.add_argument("--folder", action="append", default=[], metavar="NAME=DIR")
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args()
    folders = {}
    for given in args.folder:
        name, sep, path = given.partition("=")
        if not sep or not name or "/" in name:
            parser.error("--folder takes NAME=DIR: " + given)
        folders[name] = path
    if not args.base.endswith("/"):
        parser.error("--base must end in /: " + args.base)
    try:
        archive = build(args.source, os.path.basename(args.output), args.base, folders)
    except (OSError, PageError) as e:
        print("make_mhtml.py: %s: %s" % (args.source, e), file=sys.stderr)
        return 1
    temporary = args.output + ".part"
    with open(temporary, "wb") as f:
        f.write(archive)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
