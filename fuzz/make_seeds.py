#!/usr/bin/env python3
"""Writes the seed inputs under fuzz/corpus/ (run once by hand; the results are kept in the repository)."""
import io
import os
import sqlite3
import struct
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
STAMP = (2024, 3, 1, 12, 0, 0)


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def u16(text):
    return text.encode("utf-16-le", "surrogatepass")


def counted(text, modulus):
    """A length byte (units) followed by the text, as the targets read it."""
    data = u16(text)
    assert len(data) // 2 < modulus
    return bytes([len(data) // 2]) + data


# Word lists: both models, quotes, full-width separators, all three line ends.
put("fuzz_word_list", "words", u16("学习，读书 写字\u3000画画,\"a,b\",c\"\"d\r\n"))
put("fuzz_word_list", "polyphonic", u16("长,长大,长短\r\n行 行走 银行\n好\r乐,快乐,音乐"))
put("fuzz_word_list", "quotes", u16('"unclosed,"x""y",,"",'))

# Pinyin: separator length, separator, word.
put("fuzz_pinyin", "space", bytes([1]) + u16(" ") + u16("长大一个不是妈妈"))
put("fuzz_pinyin", "empty-separator", bytes([0]) + u16("银行行走了得到"))
put("fuzz_pinyin", "mixed", bytes([2]) + u16("、 ") + u16(" Hello世界\t绿 "))

# Settings files: two length bytes, the file, then writes (kind, section, key, value).
def ini(file_bytes, ops):
    return struct.pack("<H", len(file_bytes)) + file_bytes + ops

def pooled(index):
    return bytes([96 + index])

def op_string(section, key, value):
    return bytes([0]) + section + key + counted(value, 48)

def op_integer(section, key, value):
    return bytes([1]) + section + key + struct.pack("<i", value)

settings = "[System]\r\nSkin=Office2010Silver\r\nApplicationName=Lumo\r\n\r\n[Const]\r\nNianJi=2\r\nXueQi=上\r\n"
put("fuzz_ini_file", "utf8", ini(settings.encode("utf-8"),
                                  op_string(bytes([0]), bytes([0]), "Black") + op_integer(bytes([1]), pooled(4), -7)))
put("fuzz_ini_file", "utf8-bom", ini(b"\xEF\xBB\xBF; comment\n[a]\nk = ' v '\n",
                                      op_string(bytes([0]), bytes([0]), " x ")))
put("fuzz_ini_file", "utf16", ini(b"\xFF\xFE" + u16("[System]\r\nSkin=\"灰\"\r\n"),
                                   op_string(bytes([0]), bytes([0]), "黑") + op_string(pooled(6), pooled(5), "下")))
put("fuzz_ini_file", "gb18030", ini("[Const]\r\nXueQi=下\r\nNote=学期\r\n".encode("gb18030"),
                                     op_string(bytes([0]), bytes([0]), "上学期")))

# Documents: rows, columns, text columns, title, font name, then one text per cell.
def document(rows, columns, text_columns, title, font, cells):
    out = bytes([rows - 1, columns - 1, text_columns - 1]) + counted(title, 32) + counted(font, 16)
    for cell in cells:
        out += counted(cell, 64)
    return out

put("fuzz_docx", "worksheet", document(2, 3, 1, "词语听写", "楷体", ["序号", "拼音", "词语", "1", "xué xí", "学习"]))
put("fuzz_docx", "controls", document(1, 2, 2, "a\rb\tc", " ", ["x\x01\x0by\nz", "\ud83d\ude00\ud83d&<>\"'"]))
put("fuzz_docx", "paragraphs", document(2, 1, 3, "", "Times New Roman", ["one\rtwo\r\rthree", "\t \u3000"]))

# Backup archives: a tiny database, a subfolder entry, a name that climbs out.
def database_bytes():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Pavex_Lumo.db")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=512")
        db.execute("CREATE TABLE lumo (ID TEXT PRIMARY KEY NOT NULL, RiQi TEXT, BiaoTi TEXT, FenLei INTEGER, "
                   "LumoNR TEXT)")
        db.execute("INSERT INTO lumo VALUES ('1', '2024-03-01', '第一课', 0, '学习,读书')")
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()

def archive(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = method
            z.writestr(info, data)
    return buffer.getvalue()

put("fuzz_restore", "database", archive([("Pavex_Lumo.db", database_bytes(), zipfile.ZIP_DEFLATED)]))
put("fuzz_restore", "subfolder", archive([("Custom/", b"", zipfile.ZIP_STORED),
                                           ("Custom/Lumo.ini", b"[System]\r\nSkin=Black\r\n", zipfile.ZIP_STORED)]))
put("fuzz_restore", "climbing", archive([("../x", b"outside", zipfile.ZIP_STORED)]))

# Archives built by the target from entry descriptions (odd first byte): flags, name, content.
POOLED, MAGIC, LINK, STORED, ENTRY_DATABASE = 1, 2, 4, 8, 16

def entry(flags, name, content):
    head = bytes([flags]) + (bytes([name]) if flags & POOLED else bytes([len(name)]) + name)
    return head + bytes([len(content)]) + content

put("fuzz_restore", "built-database-and-folder", bytes([1]) + entry(POOLED | MAGIC, 0, b"\x10\x00\x01\x01")
    + entry(POOLED | STORED, 5, b"") + entry(POOLED, 6, b"[System]\r\n"))
# An entry database (then the offset at which the content overwrites it) beside a program of Lumo's name.
put("fuzz_restore", "built-entry-database-and-program", bytes([1]) + entry(POOLED | ENTRY_DATABASE, 0, b"")
    + bytes([0]) + entry(0, b"lumo-worksheet", b"#!/bin/sh\n"))
put("fuzz_restore", "built-climbing-and-link", bytes([1]) + entry(POOLED, 1, b"x") + entry(LINK, b"link", b"/etc")
    + entry(0, b"a\\b", b"y"))
