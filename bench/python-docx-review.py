#!/usr/bin/env python3
"""The 词语复习资料 sheet written with python-docx, for a side-by-side timing with lumo-worksheet.

   python3 bench/python-docx-review.py WORDS.txt PINYIN.txt OUT.docx

WORDS.txt holds the comma-separated words, PINYIN.txt one reading per line (made beforehand by lumo-pinyin, so
that only the writing of the document is compared). The document has what Lumo's sheet has: A4 with 40-point
margins, two text columns, a centred title in 黑体 18, and one bordered table (No., word, pinyin) whose header row
repeats, in 宋体 and 微软雅黑 12.
"""
import sys

from docx import Document
from docx.enum.section import WD_SECTION
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt
from docx.table import _Cell


def set_font(run, name, size):
    run.font.name = name
    run.font.size = Pt(size)
    run._element.get_or_add_rPr().get_or_add_rFonts().set(qn("w:eastAsia"), name)


def main(words_path, pinyin_path, out_path):
    words = [w for w in open(words_path, encoding="utf-8").read().strip().split(",") if w]
    readings = open(pinyin_path, encoding="utf-8").read().splitlines()
    doc = Document()
    section = doc.sections[0]
    section.page_width, section.page_height = Pt(595.3), Pt(841.9)
    for side in ("left_margin", "right_margin", "top_margin", "bottom_margin"):
        setattr(section, side, Pt(40))
    cols = section._sectPr.xpath("./w:cols")
    cols = cols[0] if cols else OxmlElement("w:cols")
    cols.set(qn("w:num"), "2")
    cols.set(qn("w:space"), "400")
    section._sectPr.append(cols)
    title = doc.add_paragraph()
    title.alignment = WD_ALIGN_PARAGRAPH.CENTER
    set_font(title.add_run("词语复习资料"), "黑体", 18)
    table = doc.add_table(rows=len(words) + 1, cols=3)
    table.style = "Table Grid"

    # A row's cells straight from its XML: python-docx's own row.cells walks the whole table for every row.
    def cells(row):
        return [_Cell(tc, table) for tc in row._tr.tc_lst]

    rows = table.rows
    header = rows[0]
    header._tr.get_or_add_trPr().append(OxmlElement("w:tblHeader"))
    for cell, text in zip(cells(header), ("序号", "词语", "拼音")):
        set_font(cell.paragraphs[0].add_run(text), "黑体", 12)
    for i, (row, word) in enumerate(zip(list(rows)[1:], words), start=1):
        number, term, reading = cells(row)
        set_font(number.paragraphs[0].add_run(str(i)), "宋体", 12)
        set_font(term.paragraphs[0].add_run(word), "宋体", 12)
        set_font(reading.paragraphs[0].add_run(readings[i - 1] if i - 1 < len(readings) else ""), "微软雅黑", 12)
    doc.save(out_path)


if __name__ == "__main__":
    main(*sys.argv[1:4])
