#!/usr/bin/env python3
"""Reads an export back with the reader its format usually meets and prints what that
reader sees as JSON: {"title": ..., "sheets": [[row, ...], ...], "names": [...]}, each row
a list of cell texts, names those of a workbook's sheets. Usage: read_export.py txt|xlsx|html FILE"""
import csv
import json
import sys


def read_text(path):
    # newline='' leaves line breaks inside quoted fields to the csv reader.
    with open(path, encoding='utf-8-sig', newline='') as f:
        return {'title': '', 'sheets': [list(csv.reader(f, dialect='excel-tab'))]}


def read_workbook(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
            for cell in row:
                if cell.value is not None and not isinstance(cell.value, str):
                    raise SystemExit('cell %s holds %r, not a text' % (cell.coordinate, cell.value))
            rows.append(['' if cell.value is None else cell.value for cell in row])
        sheets.append(rows)
    return {'title': '', 'sheets': sheets, 'names': book.sheetnames}


def read_page(path):
    # html5lib parses as a browser does: a raw CR LF in a cell comes back as LF.
    import html5lib
    with open(path, 'rb') as f:
        document = html5lib.parse(f, namespaceHTMLElements=False)
    title = document.find('.//title')

    def text(cell):
        parts = [cell.text or '']
        for child in cell:
            parts.append('\n' if child.tag == 'br' else text(child))
            parts.append(child.tail or '')
        return ''.join(parts)

    rows = [[text(cell) for cell in row if cell.tag in ('td', 'th')] for row in document.iter('tr')]
    return {'title': '' if title is None else (title.text or ''), 'sheets': [rows]}


readers = {'txt': read_text, 'xlsx': read_workbook, 'html': read_page}
json.dump(readers[sys.argv[1]](sys.argv[2]), sys.stdout, ensure_ascii=False)
